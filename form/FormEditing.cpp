// The editing toolbar, help and quitting.
#include "form/Form.h"
#include "platform/vcl/Shell.h"

void TFMain::SpeedButton3Click(TObject*) {
    // Focus goes to the editor first, so that the next key acts on the text selected here.
    Memo1->SetFocus();
    Memo1->SelectAll();
}

void TFMain::SpeedButton4Click(TObject*) {
    Memo1->CutToClipboard();
}

void TFMain::SpeedButton5Click(TObject*) {
    Memo1->CopyToClipboard();
}

void TFMain::SpeedButton6Click(TObject*) {
    Memo1->PasteFromClipboard();
}

void TFMain::SpeedButton7Click(TObject*) {
    // Acts on the selection itself and does not go through the clipboard, unlike the cut.
    Memo1->SetSelTextBuf("");
}

void TFMain::SpeedButton8Click(TObject*) {
    ShellExecuteA(nullptr, "open", "help.htm", nullptr, nullptr, SW_SHOW);
}

void TFMain::Button1Click(TObject*) {
    Close();
}

void TFMain::PMQuitClick(TObject*) {
    Close();
}
