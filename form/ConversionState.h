#pragma once

#include "platform/core/AnsiString.h"

#include <cstdint>

// The conversion working state of the main window unit. A command sets SourceLength and
// SourceText, empties ResultText and runs one conversion, which reads positions
// 1 ... SourceLength of SourceText and appends to ResultText.
extern AnsiString SourceText;
extern int32_t SourceLength;
extern AnsiString ResultText;

// Empties SourceText and ResultText and frees their memory, for when the user clears the
// editor: the last command's two copies of a big text would otherwise stay until the next one.
void ReleaseWorkingState();

// A SourceLength beyond the end of SourceText converts the bytes up to the end and then raises
// ERangeError, as reading past the end of the text would; a SourceLength of 0 or less
// converts nothing.
void SwapLayouts();
void RusLayoutToEng();
void EngLayoutToRus();
void SwapCase();
void Transliterate();
void LookalikeLatin();
