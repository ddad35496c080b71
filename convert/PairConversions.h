#pragma once

#include "convert/ByteMap.h"

#include <cstddef>
#include <string>
#include <string_view>

// One-for-one conversions: each appends exactly one byte to `result` for every byte of `source`.
namespace convert {

inline constexpr ByteMap LayoutSwapMap = MakeByteMap(LayoutSwapFrom, LayoutSwapTo);
inline constexpr ByteMap RusToEngMap = MakeByteMap(CyrillicKeys, LatinKeys);
inline constexpr ByteMap EngToRusMap = MakeByteMap(LatinKeys, CyrillicKeys);
inline constexpr ByteMap CaseMap = MakeByteMap(CaseFrom, CaseTo);

void SubstituteByTable(std::string_view source, std::string& result, const ByteMap& map);
// destination[i] = map[source[i]] for every i < length; `destination` may be `source`.
void SubstituteBytes(const ByteMap& map, const char* source, std::size_t length, char* destination);

// Latin-layout characters to Russian-layout ones and back, in one pass.
void SwapLayouts(std::string_view source, std::string& result);
void RusLayoutToEng(std::string_view source, std::string& result);
void EngLayoutToRus(std::string_view source, std::string& result);
// Latin and Russian letters to the other case.
void SwapCase(std::string_view source, std::string& result);

} // namespace convert
