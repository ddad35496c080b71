// The conversion commands on the window or the clipboard target, and their
// Ctrl+1 ... Ctrl+8 shortcuts.
#include "convert/UnicodeText.h"
#include "form/ConversionState.h"
#include "form/EditorText.h"
#include "form/Form.h"

namespace {

// Fills the working state with a target's whole text and runs one conversion.
void Convert(std::string_view Text, void (*Conversion)()) {
    SourceLength = static_cast<std::int32_t>(Text.size());
    SourceText.assign(Text);
    ResultText.clear();
    Conversion();
}

// The conversion of the running command on the clipboard target.
void (*ClipboardConversion)();

// One run of the clipboard's text that code page 1251 holds, converted as the
// whole text of a command would be.
void ConvertRun(std::string_view Run, std::string& Result) {
    Convert(Run, ClipboardConversion);
    Result += ResultText;
}

} // namespace

void TFMain::RunConversion(void (*Conversion)()) {
    if (RadioButton1->Checked()) {
        Convert(Memo1->Lines()->GetText(), Conversion);
        Memo1->Clear();
        WriteResultOrRestore(Memo1, ResultText, SourceText);
    } else {
        Memo2->PasteFromClipboard();
        // Characters that code page 1251 cannot hold stay as they are.
        ClipboardConversion = Conversion;
        AnsiString Result;
        convert::ConvertUtf8(Memo2->Text(), ConvertRun, Result);
        Memo2->Clear();
        Memo2->SetText(std::move(Result));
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
    if (!(Shift & ssCtrl))
        return;
    // Command N answers Ctrl with digit N of the main keyboard row. A switch
    // rather than a table of member pointers: GCC 12 at -O0 with bounds
    // checking calls a table's entry on the wrong object.
    switch (Key) {
    case '1':
        EngClick(this);
        break;
    case '2':
        SpeedButton9Click(this);
        break;
    case '3':
        SpeedButton10Click(this);
        break;
    case '4':
        ZaglClick(this);
        break;
    case '5':
        SpeedButton1Click(this);
        break;
    case '6':
        SpeedButton2Click(this);
        break;
    case '7':
        TransClick(this);
        break;
    case '8':
        RusClick(this);
        break;
    }
}
