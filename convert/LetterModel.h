#pragma once

#include <cstdint>
#include <string_view>

// How unlikely a piece of text is as Russian (or Ukrainian) writing, in quarter bits: the letter
// classes' trigram costs learned from a corpus (scripts/make-letter-model.sh), and fixed costs
// for what real words rarely do, a capital after a small letter or a change of script within a
// word.
namespace convert {

inline constexpr std::uint32_t Unreadable = UINT32_MAX;

// The cost of a word `utf8` between two blanks; Unreadable when it is not UTF-8.
std::uint32_t LetterCost(std::string_view utf8);

} // namespace convert
