// The DOS/WIN indicator and the two recoding commands.
#include "form/ClipboardTarget.h"
#include "form/EditorText.h"
#include "form/Form.h"
#include "platform/core/OemConversion.h"

void TFMain::CkDosClick(TObject*) {
    Memo1->Font()->SetCharset(OEM_CHARSET);
}

void TFMain::CkWinClick(TObject*) {
    Memo1->Font()->SetCharset(RUSSIAN_CHARSET);
}

void TFMain::SpeedButton1Click(TObject*) {
    Recode(CkDos, CkWin, OemToCharA, RUSSIAN_CHARSET);
}

void TFMain::SpeedButton2Click(TObject*) {
    Recode(CkWin, CkDos, CharToOemA, OEM_CHARSET);
}

// Runs only when the indicator says the text is in the source code page; the
// recoding is byte for byte into a second copy of the same length.
void TFMain::Recode(TSpeedButton* SourceState, TSpeedButton* ResultState, Recoder Recoding,
                    std::uint8_t ResultCharset) {
    if (!SourceState->Down())
        return;
    if (RadioButton1->Checked()) {
        const AnsiString Source = Memo1->Lines()->GetText();
        AnsiString Destination = Source;
        Memo1->Clear();
        Recoding(Source.c_str(), Destination.data());
        WriteResultOrRestore(Memo1, Destination, Source);
        ResultState->SetDown(true);
        Memo1->Font()->SetCharset(ResultCharset);
    } else {
        // Each run of the clipboard's text that code page 1251 holds is recoded into a second
        // copy of the same length.
        ConvertClipboardText(Memo2, [Recoding](std::string_view Run, std::string& Result) {
            const AnsiString Source(Run);
            AnsiString Destination = Source;
            Recoding(Source.c_str(), Destination.data());
            Result += Destination;
        });
        ResultState->SetDown(true);
        Memo2->SelectAll();
        Memo2->CutToClipboard();
        Memo1->Font()->SetCharset(ResultCharset);
    }
}
