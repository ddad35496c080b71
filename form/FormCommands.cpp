// The conversion commands on the window or the clipboard target, and the window's keys:
// their Ctrl+1 ... Ctrl+8 and F1 for the help.
#include "convert/Commands.h"
#include "form/ClipboardTarget.h"
#include "form/ConversionState.h"
#include "form/EditorText.h"
#include "form/Form.h"

#include <utility>

namespace {

// Fills the working state with a target's whole text and runs one conversion. The text is moved
// in: the editor's text of many megabytes is not held once more.
void Convert(AnsiString Text, void (*Conversion)()) {
    SourceLength = static_cast<std::int32_t>(Text.size());
    SourceText = std::move(Text);
    ResultText.clear();
    Conversion();
}

} // namespace

void TFMain::RunConversion(void (*Conversion)()) {
    if (RadioButton1->Checked()) {
        // The editor lets its document go before the result is made: the result and the new
        // document take the old one's memory instead of adding to it.
        AnsiString Text = Memo1->Lines()->GetText();
        Memo1->Clear();
        try {
            Convert(std::move(Text), Conversion);
        } catch (...) {
            Memo1->Lines()->SetText(SourceText);
            throw;
        }
        WriteResultOrRestore(Memo1, ResultText, SourceText);
    } else {
        // Each run of the clipboard's text that code page 1251 holds converts as the whole
        // text of a command would.
        ConvertClipboardText(Memo2, [Conversion](std::string_view Run, std::string& Result) {
            Convert(AnsiString(Run), Conversion);
            Result += ResultText;
        });
        Memo2->SelectAll();
        Memo2->CutToClipboard();
    }
}

void TFMain::EngClick(TObject*) {
    RunConversion(SwapLayouts);
}

void TFMain::SpeedButton9Click(TObject*) {
    RunConversion(RusLayoutToEng);
}

void TFMain::SpeedButton10Click(TObject*) {
    RunConversion(EngLayoutToRus);
}

void TFMain::ZaglClick(TObject*) {
    RunConversion(SwapCase);
}

void TFMain::TransClick(TObject*) {
    RunConversion(Transliterate);
}

void TFMain::RusClick(TObject*) {
    RunConversion(LookalikeLatin);
}

void TFMain::FormKeyDown(TObject*, std::uint16_t& Key, TShiftState Shift) {
    if (Key == VK_F1 && Shift == 0)
        SpeedButton8Click(this);
    // Command N answers Ctrl with digit N of the main keyboard row, for the commands that
    // have a digit.
    for (const convert::Command& Command : convert::Commands())
        if ((Shift & ssCtrl) && Command.number <= 9 && Key == '0' + Command.number)
            ButtonOf(Command.number)->OnClick(this);
}
