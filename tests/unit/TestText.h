/*
 * Gives the conversion tests a shared function type and helpers for running a conversion and
 * writing UTF-8 text.
 */
#pragma once

#include "tests/support/TestSupport.h"

#include <string>
#include <string_view>

using Conversion = void (*)(std::string_view source, std::string& result);

inline std::string Converted(Conversion conversion, std::string_view text) {
    std::string result;
    conversion(text, result);
    return result;
}

// The bytes of a UTF-8 literal.
inline std::string Utf8(std::u8string_view text) {
    // The size is passed along, so zero bytes inside the literal are kept.
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}
