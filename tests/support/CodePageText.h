#pragma once
// Whole texts between UTF-16 and the 8-bit code pages, for tests and benchmarks that write
// their texts as UTF-16 literals.

#include "platform/core/CodePages.h"

#include <string>
#include <string_view>

// One UTF-16 unit per byte.
std::u16string BytesToUtf16(CodePage Page, std::string_view Bytes);

// One byte per character: a surrogate pair is one character and gives one SubstituteByte, as
// does an unpaired surrogate.
AnsiString Utf16ToBytes(CodePage Page, std::u16string_view Text);

// Code page 1251 bytes of a text written as UTF-16.
inline AnsiString Cp1251(std::u16string_view Text) {
    return Utf16ToBytes(CodePage::Ansi1251, Text);
}
