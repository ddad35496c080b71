#pragma once

#include "platform/core/CodePages.h"

#include <string>
#include <string_view>

// Test texts are written as UTF-16 literals and used as the code page 1251 bytes the
// editor holds.
inline AnsiString Ansi(std::u16string_view text) {
    return Utf16ToBytes(CodePage::Ansi1251, text);
}

// Bytes 0 to 255 in order.
inline std::string AllBytes() {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) {
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

using Conversion = void (*)(std::string_view source, std::string& result);

inline std::string Converted(Conversion conversion, std::string_view text) {
    std::string result;
    conversion(text, result);
    return result;
}
