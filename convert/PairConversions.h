#pragma once

#include "convert/ByteMap.h"

#include <string>
#include <string_view>

// One-for-one conversions: each appends exactly one byte to `result` for every byte of `source`.
namespace convert {

void SubstituteByTable(std::string_view source, std::string& result, const ByteMap& map);

// Latin-layout characters to Russian-layout ones and back, in one pass.
void SwapLayouts(std::string_view source, std::string& result);
void RusLayoutToEng(std::string_view source, std::string& result);
void EngLayoutToRus(std::string_view source, std::string& result);
// Latin and Russian letters to the other case.
void SwapCase(std::string_view source, std::string& result);

} // namespace convert
