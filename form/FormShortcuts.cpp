// The commands on the text selected in any application, through global shortcuts read from the
// user's own settings file.
#include "convert/Commands.h"
#include "convert/UnicodeText.h"
#include "form/Form.h"
#include "platform/desktop/GlobalShortcuts.h"
#include "platform/desktop/SelectionCommand.h"
#include "platform/desktop/UserSettings.h"

#include <string>

void TFMain::BuildGlobalShortcuts() {
    auto* Shortcuts = new TGlobalShortcuts(this);
    Shortcuts->OnPress = Bind(this, &TFMain::GlobalShortcutPress);
    AnsiString Taken;
    int TakenCount = 0;
    // Command N is the window's Ctrl+N.
    for (const convert::Command& Command : convert::Commands()) {
        const AnsiString Key = ReadUserSetting("Morvelt", "Tesvar-shortcuts",
                                               "Command" + std::to_string(Command.number),
                                               AnsiString(Command.globalKey));
        if (Shortcuts->Grab(Command.number, Key, AnsiString(Command.caption)) == grTaken) {
            Taken += (Taken.empty() ? "" : ", ") + Key + " (" + AnsiString(Command.caption) + ")";
            ++TakenCount;
        }
    }
    if (TakenCount > 0)
        TrayIcon1->ShowMessage("Tesvar", AnsiString("Другая программа уже заняла ") +
                                             (TakenCount == 1 ? "клавишу " : "клавиши ") + Taken);
}

// The recodings do not consult or switch the DOS/WIN indicator: it describes the editor's text,
// not the selection's.
void TFMain::GlobalShortcutPress(int Command) {
    ConvertSelection(Command, [Command](const std::u16string& Text) {
        return convert::ConvertUtf16(Text, convert::Commands()[Command - 1].conversion);
    });
}
