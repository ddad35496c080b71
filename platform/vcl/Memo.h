#pragma once
// The multi-line editor. It keeps its text as 8-bit bytes and shows them
// through its font's character set: OEM_CHARSET draws code page 866, any
// other code page 1251. Line breaks are CR LF in everything read and written.

#include "platform/vcl/Controls.h"

#include <cstddef>

class TMemo;

// The editor's lines, read and written as one text.
class TStrings {
  public:
    explicit TStrings(TMemo& AMemo) : FMemo(AMemo) {}

    // The whole text: lines joined by CR LF; empty for an empty editor.
    AnsiString GetText() const;
    // Normalises line breaks (a CR without LF and an LF without CR become
    // CR LF), takes the text up to its first NUL, and sets nothing when the
    // result equals the current text. A text over the editor's capacity
    // raises EInvalidOperation "Text exceeds memo capacity".
    void SetText(const AnsiString& Value);
    void Clear();

    // The whole file as raw bytes (at most one byte beyond the capacity is
    // read), set as by SetText. Raises EFOpenError "Cannot open file %s".
    void LoadFromFile(const AnsiString& FileName);
    // The whole text as raw bytes; an existing file is replaced only once the
    // new text is written in full. Raises EFCreateError "Cannot create file %s"
    // or EWriteError "Stream write error".
    void SaveToFile(const AnsiString& FileName);

  private:
    TMemo& FMemo;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TWinControl {
  public:
    explicit TMemo(TComponent* AOwner);
    ~TMemo() override;

    TStrings* Lines() { return &FLines; }

    void Clear();
    void SelectAll();
    // Clipboard operations on the selection, through the clipboard's plain
    // text read and written as code page 1251 bytes. An empty selection
    // leaves the clipboard alone; a clipboard without text pastes nothing.
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    // Replaces the selection without an undo record.
    void SetSelTextBuf(const char* Buf);

    int SelStart() const;
    int SelLength() const;
    void SetSelStart(int Value);
    void SetSelLength(int Value);
    AnsiString SelText() const;

    void SetScrollBars(TScrollStyle Value);
    void SetWordWrap(bool Value);
    void SetWantReturns(bool Value);
    void SetWantTabs(bool Value);

    // The largest text in bytes the editor takes.
    static std::size_t Capacity();

  protected:
    void FontChanged() override;

  private:
    friend class TStrings;
    friend class MemoEdit;
    AnsiString Text() const;
    void SetText(const AnsiString& Value);
    // Length of the text in bytes, CR LF counting 2.
    std::size_t ByteLength() const;
    // Character position in Qt's document to byte offset, and back.
    int ByteOffset(int Position) const;
    int PositionOf(int ByteOffset) const;
    // Replaces the selection by bytes with their line breaks normalised.
    void ReplaceSelection(AnsiString Bytes, bool Undoable);
    TStrings FLines{*this};
    // OEM_CHARSET shows code page 866, the rest 1251.
    bool FOemShown = false;
    bool FWantReturns = true;
};
