#pragma once
// File dialogs and the plain message box.

#include "platform/vcl/Classes.h"

using TOpenOptions = std::uint32_t;
constexpr TOpenOptions ofHideReadOnly = 1u << 0;
constexpr TOpenOptions ofNoValidate = 1u << 1;
constexpr TOpenOptions ofPathMustExist = 1u << 2;
constexpr TOpenOptions ofFileMustExist = 1u << 3;
constexpr TOpenOptions ofNoDereferenceLinks = 1u << 4;
constexpr TOpenOptions ofOverwritePrompt = 1u << 5;
constexpr TOpenOptions ofCreatePrompt = 1u << 6;
constexpr TOpenOptions ofNoReadOnlyReturn = 1u << 7;
constexpr TOpenOptions ofNoTestFileCreate = 1u << 8;
constexpr TOpenOptions ofEnableSizing = 1u << 9;

// Each dialog remembers the file chosen last in it and offers it again.
class TOpenDialog : public TComponent {
  public:
    explicit TOpenDialog(TComponent* AOwner);
    // "Description|pattern" pairs, e.g. "Все файлы|*.*".
    void SetFilter(const AnsiString& Value);
    const AnsiString& Filter() const { return FFilter; }
    void SetOptions(TOpenOptions Value);
    TOpenOptions Options() const { return FOptions; }
    // The chosen file's full path.
    const AnsiString& FileName() const { return FFileName; }
    void SetFileName(const AnsiString& Value);
    // True when the user confirms a file, false when the user cancels.
    virtual bool Execute();
    virtual bool IsSaveDialog() const { return false; }

  protected:
    AnsiString FFilter;
    TOpenOptions FOptions = 0;
    AnsiString FFileName;
};

class TSaveDialog : public TOpenDialog {
  public:
    explicit TSaveDialog(TComponent* AOwner);
    bool IsSaveDialog() const override { return true; }
};

// The plain message box: centred, the text, one OK button, no icon,
// captioned with the application's title.
void ShowMessage(const AnsiString& Msg);
