#pragma once

#include "platform/core/AnsiString.h"

#include <cstdint>

// Signed decimal text, or hexadecimal after "$", "0x" or "0X", to a 32-bit integer.
// Raises EConvertError "'<text>' is not a valid integer value" for anything else.
int32_t StrToInt(const AnsiString& text);

// Signed decimal text, a minus sign for negative values.
AnsiString IntToStr(int32_t value);
