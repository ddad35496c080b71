#pragma once

#include <cstdint>

// What the letter model sees of a character: a class (Russian letters case-folded one by one, a
// few classes for everything else), whether it is a capital, and its script.
namespace convert::letters {

enum Class : std::uint8_t {
    Separator = 0,       // ASCII other than letters: blanks, digits, punctuation
    FirstRussian = 1,    // а ... я, then ё: 33 classes
    FirstUkrainian = 34, // і ї є ґ
    AsciiLetter = 38,
    AccentedLatin = 39,   // Latin letters beyond ASCII: é, ß, Ð, ...
    Odd = 40,             // anything else: box drawing, symbols, other scripts
    WidePunctuation = 41, // punctuation and signs of typeset text beyond ASCII: « » — … № ° €
};
inline constexpr unsigned ClassCount = 42;

enum class Script : std::uint8_t { None, Latin, Cyrillic };

struct Letter {
    Class kind;
    bool capital;
    Script script;
};

Letter Classify(char32_t character);

} // namespace convert::letters
