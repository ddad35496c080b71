// Loading, saving and clearing the editor's text, and the window caption.
#include "form/ConversionState.h"
#include "form/Form.h"
#include "form/FormState.h"

void TFMain::LoadClick(TObject*) {
    // Cancelling leaves the text, the file name and the caption alone.
    if (!OpenDialog1->Execute())
        return;
    CurrentFileName = OpenDialog1->FileName();
    Memo1->Clear();
    Memo1->Lines()->LoadFromFile(OpenDialog1->FileName());
    SetCaption(CaptionBase + CurrentFileName);
}

void TFMain::SaveClick(TObject*) {
    if (SaveDialog1->Execute()) {
        Memo1->Lines()->SaveToFile(SaveDialog1->FileName());
        // Taken over only once the write has returned, so an exception from it keeps the old name.
        CurrentFileName = SaveDialog1->FileName();
    }
    // Also runs after a cancel, when the caption is rebuilt from the unchanged name.
    SetCaption(CaptionBase + CurrentFileName);
}

void TFMain::ClearClick(TObject*) {
    Memo1->Clear();
    ReleaseWorkingState();
    SetCaption(CaptionBase);
    CurrentFileName.clear();
}
