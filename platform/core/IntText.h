#pragma once

#include "platform/core/AnsiString.h"

#include <cstdint>

// Signed decimal text, or hexadecimal after "$", "0x" or "0X", to a 32-bit integer.
// Raises EConvertError "'<text>' is not a valid integer value" for anything else; a text
// longer than 200 characters shows cut, its last shown character "…", since it may be a
// whole settings value that nobody could read in a message.
int32_t StrToInt(const AnsiString& text);

// Signed decimal text, a minus sign for negative values.
AnsiString IntToStr(int32_t value);
