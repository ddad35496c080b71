/*
 * Answers the click by creating FOprog's form before showing it.
 */
#include "form/Form.h"
#include "oprog/Oprog.h"
#include "platform/vcl/Application.h"

void TFMain::OProgClick(TObject*) {
    Application->CreateForm(FOprog);
    FOprog->Show();
}
