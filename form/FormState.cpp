/*
 * Defines the main window's module-level variables and returns the file name, clipboard mode and
 * conversion state to their start values.
 */
#include "form/FormState.h"

#include "form/ConversionState.h"

AnsiString CurrentFileName;
AnsiString CaptionBase = "Tesvar v1.06  ";
std::int32_t AutoClipboardMode = 0;

void ResetModuleState() {
    CurrentFileName.clear();
    AutoClipboardMode = 0;
    ReleaseWorkingState();
}
