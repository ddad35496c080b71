// The commands from outside the window: on the text selected in any application, through global
// shortcuts read from the user's own settings file, and on the clipboard when another start of
// the program asks for it.
#include "convert/Commands.h"
#include "convert/UnicodeText.h"
#include "form/ClipboardTarget.h"
#include "form/Form.h"
#include "platform/desktop/GlobalShortcuts.h"
#include "platform/desktop/KeyboardGroups.h"
#include "platform/desktop/SelectionCommand.h"
#include "platform/desktop/UserSettings.h"
#include "platform/desktop/UserSettingsWatch.h"

#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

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
    GlobalShortcuts->OnTaken = Bind(this, &TFMain::GlobalShortcutsTaken);
    std::vector<TGlobalShortcut> Keys;
    const std::map<AnsiString, AnsiString> Chosen = ReadUserSettings("Morvelt", "Tesvar-shortcuts");
    for (const convert::Command& Command : convert::AllCommands()) {
        // The commands without a button are known by their names in the filter.
        const AnsiString Title(Command.caption.empty() ? Command.name : Command.caption);
        const auto Own = Chosen.find(AnsiString(Command.setting));
        Keys.push_back({convert::PlaceOf(Command),
                        Own == Chosen.end() ? AnsiString(Command.globalKey) : Own->second, Title});
    }
    GlobalShortcuts->Grab(Keys);
}

// Told together, however late the desktop answers.
void TFMain::GlobalShortcutsTaken(const std::vector<TGlobalShortcut>& Taken) {
    AnsiString Keys;
    for (const TGlobalShortcut& Shortcut : Taken)
        Keys += (Keys.empty() ? "" : ", ") + Shortcut.Key + " (" + Shortcut.Description + ")";
    TrayIcon1->ShowMessage("Tesvar", AnsiString("Другая программа уже заняла ") +
                                         (Taken.size() == 1 ? "клавишу " : "клавиши ") + Keys);
}

namespace {

const char* WhySelectionUnchanged(TSelectionFailure Failure) {
    switch (Failure) {
    case sfSelectionSilent:
        return "Программа, в которой выделен текст, не отвечает";
    case sfClipboardSilent:
        return "Буфер обмена не отвечает";
    case sfSeveralLinesInTerminal:
        return "Результат из нескольких строк терминал выполнил бы как команды";
    case sfWindowSystemError:
        break;
    }
    return "Оконная система отказала в операции";
}

} // namespace

// The recodings do not consult or switch the DOS/WIN indicator: it describes the editor's text,
// not the selection's. The layout commands take the Cyrillic layout among the user's keyboard
// groups, as they are at the press.
void TFMain::GlobalShortcutPress(int Command) {
    const convert::Command* Chosen = &convert::InLayout(
        convert::AllCommands()[Command - 1], convert::CyrillicLayoutOf(KeyboardGroups()));
    ConvertSelection(
        Command,
        [Chosen](const std::u16string& Text) { return convert::ConvertUtf16(Text, *Chosen); },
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
// the clipboard target, the DOS/WIN indicator included. A command without a button converts the
// clipboard's text as the buttons do.
void TFMain::ClipboardCommand(int Command) {
    if (Command > std::ssize(convert::Commands())) {
        ConvertClipboardText(Memo2, convert::AllCommands()[Command - 1]);
        Memo2->SelectAll();
        Memo2->CutToClipboard();
        return;
    }
    const TargetKept Kept(RadioButton1);
    RadioButton2->SetChecked(true);
    ButtonOf(Command)->OnClick(this);
}
