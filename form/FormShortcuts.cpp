// The eight commands on the text selected in any application, through global shortcuts read
// from the user's own settings file.
#include "convert/LetterConversions.h"
#include "convert/PairConversions.h"
#include "convert/Recodings.h"
#include "convert/UnicodeText.h"
#include "form/Form.h"
#include "platform/qt/GlobalShortcuts.h"
#include "platform/qt/Selection.h"
#include "platform/qt/UserSettings.h"

#include <string>

namespace {

// Command N is the window's Ctrl+N. The recodings do not consult or switch the DOS/WIN
// indicator: it describes the editor's text, not the selection's.
constexpr convert::ByteConversion SelectionConversions[] = {
    convert::SwapLayouts,   convert::RusLayoutToEng, convert::EngLayoutToRus,
    convert::SwapCase,      convert::RecodeDosToWin, convert::RecodeWinToDos,
    convert::Transliterate, convert::LookalikeLatin,
};

// Pause repairs the layout, Shift+Pause the case; the others are unbound until the user
// binds them.
const char* const DefaultKeys[] = {"Pause", "", "", "Shift+Pause", "", "", "", ""};

} // namespace

void TFMain::BuildGlobalShortcuts() {
    auto* Shortcuts = new TGlobalShortcuts(this);
    Shortcuts->OnPress = Bind(this, &TFMain::GlobalShortcutPress);
    const TSpeedButton* const Buttons[] = {Eng,          SpeedButton9, SpeedButton10, Zagl,
                                           SpeedButton1, SpeedButton2, Trans,         Rus};
    AnsiString Taken;
    int TakenCount = 0;
    for (int N = 1; N <= 8; ++N) {
        const AnsiString Key = ReadUserSetting("Morvelt", "Tesvar-shortcuts",
                                               "Command" + std::to_string(N), DefaultKeys[N - 1]);
        if (Shortcuts->Grab(N, Key) == grTaken) {
            Taken += (Taken.empty() ? "" : ", ") + Key + " (" + Buttons[N - 1]->Caption() + ")";
            ++TakenCount;
        }
    }
    if (TakenCount > 0)
        TrayIcon1->ShowMessage("Tesvar", AnsiString("Другая программа уже заняла ") +
                                             (TakenCount == 1 ? "клавишу " : "клавиши ") + Taken);
}

void TFMain::GlobalShortcutPress(int Command) {
    const std::optional<std::u16string> Text = SelectedText();
    if (!Text)
        return;
    ReplaceSelection(convert::ConvertUtf16(*Text, SelectionConversions[Command - 1]));
}
