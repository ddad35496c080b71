#include "form/FormState.h"

AnsiString CurrentFileName;
AnsiString CaptionBase = "Tesvar v1.06  ";
std::int32_t AutoClipboardMode = 0;
