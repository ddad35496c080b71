#pragma once

#include "convert/ReplacementMap.h"

#include <string>
#include <string_view>

// Conversions that replace each Russian letter by a short ASCII string and copy every other
// byte unchanged, appending to `result`.
namespace convert {

inline constexpr ReplacementMap TranslitMap = MakeReplacementMap(TranslitReplacements);
inline constexpr ReplacementMap LookalikeMap = MakeReplacementMap(LookalikeGlyphs);

// Latin transliteration: Щука gives Shuka, Съешь gives S'esh.
void Transliterate(std::string_view source, std::string& result);
// ASCII lookalike glyphs, one blank after each letter and three for a blank: Мир gives "M u P ".
void LookalikeLatin(std::string_view source, std::string& result);

} // namespace convert
