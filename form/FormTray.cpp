// Minimising into the tray with the switch to the clipboard target, and back.
#include "form/Form.h"
#include "form/FormState.h"

void TFMain::ExitClick(TObject*) {
    Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    if (RadioButton1->Checked()) {
        RadioButton2->SetChecked(true);
        AutoClipboardMode = 1;
    }
}

void TFMain::TrayIcon1Restore(TObject*) {
    if (AutoClipboardMode == 1) {
        RadioButton1->SetChecked(true);
        AutoClipboardMode = 0;
    }
}
