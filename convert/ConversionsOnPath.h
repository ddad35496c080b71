#pragma once

#include "convert/ByteMap.h"
#include "convert/ReplacementMap.h"
#include "convert/UnicodeText.h"
#include "convert/VectorPath.h"

#include <string>
#include <string_view>

// The conversions on the path named rather than the chosen one, for the tests and the
// benchmarks, which compare the paths; the public functions call these with ChosenPath().
namespace convert {

void SubstituteByTable(std::string_view source, std::string& result, const ByteMap& map,
                       VectorPath path);

// Every byte of `source` replaced as `map` says.
void ReplaceBytes(std::string_view source, std::string& result, const ReplacementMap& map,
                  VectorPath path);

// Whether the conversion gives exactly one byte for every byte.
bool IsOneForOne(const ByteConversion& conversion);

// Utf8Conversion::Convert's work.
void ConvertUtf8InBlocks(std::string_view text, const ByteConversion& conversion, bool oneForOne,
                         std::string& result, VectorPath path);

} // namespace convert
