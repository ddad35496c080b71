#pragma once
// The hidden work buffer of the clipboard target. It is used only through the
// clipboard, so it keeps its text as plain Unicode (UTF-8) without a widget or
// a laid-out document, and nothing the clipboard holds is lost on the way in.
// Its operations behave as those of a hidden editor: line breaks become CR LF
// and the text ends at its first NUL, and the editor's capacity applies.

#include "platform/vcl/Classes.h"

class TClipboardBuffer : public TComponent {
  public:
    explicit TClipboardBuffer(TComponent* AOwner) : TComponent(AOwner) {}

    // Inserts the clipboard's plain text, whatever text format it is offered
    // in, replacing the selection; nothing when the clipboard holds no text.
    // Raises EInvalidOperation "Text exceeds memo capacity" for a text over
    // the capacity, and EClipboardException when the clipboard's owner does
    // not answer.
    void PasteFromClipboard();

    // The whole text, UTF-8.
    const AnsiString& Text() const { return FText; }
    // Normalised as described above; a text over the capacity raises
    // EInvalidOperation "Text exceeds memo capacity" and keeps the old text.
    void SetText(AnsiString Value);
    void Clear();

    void SelectAll();
    // Puts the selected text on the clipboard as plain text and deletes it;
    // with nothing selected the clipboard keeps its content. A text made
    // from a pasted password is marked for clipboard managers as it was.
    void CutToClipboard();

  private:
    AnsiString FText;
    bool FAllSelected = false;
};
