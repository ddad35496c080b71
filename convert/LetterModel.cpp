#include "convert/LetterModel.h"

#include "convert/Charsets.h"
#include "convert/LetterClasses.h"

#include <array>

namespace convert {
namespace {

using letters::ClassCount;

// Written by scripts/make-letter-model.sh: entry [a][b][c] is the cost of class c after a, b.
constexpr std::array<std::uint8_t, ClassCount * ClassCount * ClassCount> Trigrams{
#include "convert/LetterModelTable.inc"
};

constexpr std::uint32_t CapitalAfterSmall = 40;
constexpr std::uint32_t ScriptChange = 48;
// Box drawing, symbols and other scripts are what garbling makes; the corpus has too few of them
// to say how rare they are in writing.
constexpr std::uint32_t OddCharacter = 48;

} // namespace

std::uint32_t LetterCost(std::string_view utf8) {
    std::uint32_t cost = 0;
    unsigned before = letters::Separator;
    unsigned last = letters::Separator;
    letters::Letter previous{letters::Separator, false, letters::Script::None};
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8Step step = DecodeUtf8(utf8, at);
        if (step.length == 0) {
            return Unreadable;
        }
        at += step.length;
        const letters::Letter letter = letters::Classify(step.character);
        cost += Trigrams[(before * ClassCount + last) * ClassCount + letter.kind];
        const bool inWord =
            previous.script != letters::Script::None && letter.script != letters::Script::None;
        if (inWord && letter.capital && !previous.capital && previous.kind != letters::Odd) {
            cost += CapitalAfterSmall;
        }
        if (inWord && letter.script != previous.script) {
            cost += ScriptChange;
        }
        if (letter.kind == letters::Odd) {
            cost += OddCharacter;
        }
        before = last;
        last = letter.kind;
        previous = letter;
    }
    return cost + Trigrams[(before * ClassCount + last) * ClassCount + letters::Separator];
}

} // namespace convert
