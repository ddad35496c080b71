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
