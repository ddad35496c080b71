#pragma once

#include "convert/ReplacementMap.h"
#include "convert/VectorPath.h"

#include <string>
#include <string_view>

// Conversions that replace each Russian letter by a short ASCII string and copy every other
// byte unchanged, appending to `result`.
namespace convert {

inline constexpr ReplacementMap TranslitMap = MakeReplacementMap(TranslitReplacements);
inline constexpr ReplacementMap LookalikeMap = MakeReplacementMap(LookalikeGlyphs);

// Every byte of `source` replaced as `map` says, on the given instructions.
void ReplaceBytes(std::string_view source, std::string& result, const ReplacementMap& map,
                  VectorPath path);

// Latin transliteration: Щука gives Shuka, Съешь gives S'esh.
void Transliterate(std::string_view source, std::string& result);
// ASCII lookalike glyphs, one blank after each letter and three for a blank: Мир gives "M u P ".
void LookalikeLatin(std::string_view source, std::string& result);

} // namespace convert
