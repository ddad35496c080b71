#pragma once
// The modal message box, or the test seam's answer when one is set.

#include "platform/core/AnsiString.h"

void ShowMessageBox(const AnsiString& Caption, const AnsiString& Text, bool ErrorIcon);
