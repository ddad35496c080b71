// The commands from outside the window: on the text selected in any application, through global
// shortcuts read from the user's own settings file, and on the clipboard when another start of
// the program asks for it.
#include "convert/Commands.h"
#include "convert/UnicodeText.h"
#include "form/Form.h"
#include "platform/desktop/GlobalShortcuts.h"
#include "platform/desktop/SelectionCommand.h"
#include "platform/desktop/UserSettings.h"
#include "platform/desktop/UserSettingsWatch.h"

#include <string>
#include <utility>

void TFMain::BuildGlobalShortcuts() {
    GrabGlobalShortcuts();
    // The user's keys take effect as soon as the file is saved, without a restart.
    auto* Watch = new TUserSettingsWatch(this, "Morvelt", "Tesvar-shortcuts");
    Watch->OnChange = [this] { GrabGlobalShortcuts(); };
}

// The keys grabbed before are let go first: a key moved to another command is free for it.
void TFMain::GrabGlobalShortcuts() {
    delete GlobalShortcuts;
    GlobalShortcuts = new TGlobalShortcuts(this);
    GlobalShortcuts->OnPress = Bind(this, &TFMain::GlobalShortcutPress);
    AnsiString Taken;
    int TakenCount = 0;
    // Command N is the window's Ctrl+N.
    for (const convert::Command& Command : convert::Commands()) {
        const AnsiString Key = ReadUserSetting("Morvelt", "Tesvar-shortcuts",
                                               "Command" + std::to_string(Command.number),
                                               AnsiString(Command.globalKey));
        if (GlobalShortcuts->Grab(Command.number, Key, AnsiString(Command.caption)) == grTaken) {
            Taken += (Taken.empty() ? "" : ", ") + Key + " (" + AnsiString(Command.caption) + ")";
            ++TakenCount;
        }
    }
    if (TakenCount > 0)
        TrayIcon1->ShowMessage("Tesvar", AnsiString("Другая программа уже заняла ") +
                                             (TakenCount == 1 ? "клавишу " : "клавиши ") + Taken);
}

namespace {

const char* WhySelectionUnchanged(TSelectionFailure Failure) {
    switch (Failure) {
    case sfSelectionSilent:
        return "Программа, в которой выделен текст, не отвечает";
    case sfClipboardSilent:
        return "Буфер обмена не отвечает";
    case sfWindowSystemError:
        break;
    }
    return "Оконная система отказала в операции";
}

} // namespace

// The recodings do not consult or switch the DOS/WIN indicator: it describes the editor's text,
// not the selection's.
void TFMain::GlobalShortcutPress(int Command) {
    ConvertSelection(
        Command,
        [Command](const std::u16string& Text) {
            return convert::ConvertUtf16(Text, convert::Commands()[Command - 1].conversion);
        },
        [this] {
            // Where no window can be reached the keys work on the clipboard: said once.
            static bool Told = false;
            if (!std::exchange(Told, true))
                TrayIcon1->ShowMessage(
                    "Tesvar", "В этом окне выделенный текст заменить нельзя. Скопируйте текст, "
                              "нажмите клавишу и вставьте результат из буфера обмена.");
        },
        [this](TSelectionFailure Failure) {
            TrayIcon1->ShowMessage("Tesvar", AnsiString(WhySelectionUnchanged(Failure)) +
                                                 ": выделенный текст не изменён.");
        });
}

namespace {

// The target the user chose, put back when a command ends, also with an error.
class TargetKept {
  public:
    TargetKept(TRadioButton* WindowTarget)
        : WindowTarget(WindowTarget), WasChecked(WindowTarget->Checked()) {}
    ~TargetKept() {
        if (WasChecked)
            WindowTarget->SetChecked(true);
    }

  private:
    TRadioButton* WindowTarget;
    bool WasChecked;
};

} // namespace

// As the tray menu runs a command while the window is in the tray: the command's own handler on
// the clipboard target, the DOS/WIN indicator included.
void TFMain::ClipboardCommand(int Command) {
    const TargetKept Kept(RadioButton1);
    RadioButton2->SetChecked(true);
    ButtonOf(Command)->OnClick(this);
}
