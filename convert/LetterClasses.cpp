/*
 * Sorts a code point into a class, a capital flag and a script through a chain of tests in which
 * the first match decides and Odd takes what is left. The class numbers index the trigram costs,
 * both when MakeLetterModel.cpp counts them and when LetterCost looks them up. Moving a character
 * to another class therefore means making the cost table again.
 */
#include "convert/LetterClasses.h"

namespace convert::letters {
namespace {

bool IsCommonPunctuation(char32_t c) {
    switch (c) {
    case U'\u00A0': // no-break space
    case U'\u00AB': // «
    case U'\u00BB': // »
    case U'\u2013': // –
    case U'\u2014': // —
    case U'\u2018': // ‘
    case U'\u2019': // ’
    case U'\u201C': // “
    case U'\u201D': // ”
    case U'\u201E': // „
    case U'\u2026': // …
    case U'\u2116': // №
    case U'\u00B0': // °
    case U'\u00A7': // §
    case U'\u00A9': // ©
    case U'\u00AE': // ®
    case U'\u00B1': // ±
    case U'\u00D7': // ×
    case U'\u2022': // •
    case U'\u2122': // ™
    case U'\u20AC': // €
    case U'\u20BD': // ₽
        return true;
    default:
        return false;
    }
}

} // namespace

Letter Classify(char32_t c) {
    if (c < 0x80) {
        // Setting bit 0x20 folds capitals onto small letters: 'A' (0x41) becomes 0x61, while '@'
        // becomes 0x60 and '[' becomes 0x7B, both just outside the range.
        if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') {
            return {AsciiLetter, c < 'a', Script::Latin};
        }
        return {Separator, false, Script::None};
    }
    if (c >= 0x410 && c <= 0x44F) {
        const bool capital = c < 0x430;
        // Both cases share a class: Б (0x411) and б (0x431) each lie 1 past their base and give
        // class 2.
        return {static_cast<Class>(FirstRussian + (c - (capital ? 0x410 : 0x430))), capital,
                Script::Cyrillic};
    }
    switch (c) {
    case U'ё':
    case U'Ё':
        // Ё and ё lie outside the range above; they take class 33, the last before FirstUkrainian.
        return {static_cast<Class>(FirstRussian + 32), c == U'Ё', Script::Cyrillic};
    case U'і':
    case U'І':
        return {FirstUkrainian, c == U'І', Script::Cyrillic};
    case U'ї':
    case U'Ї':
        return {static_cast<Class>(FirstUkrainian + 1), c == U'Ї', Script::Cyrillic};
    case U'є':
    case U'Є':
        return {static_cast<Class>(FirstUkrainian + 2), c == U'Є', Script::Cyrillic};
    case U'ґ':
    case U'Ґ':
        return {static_cast<Class>(FirstUkrainian + 3), c == U'Ґ', Script::Cyrillic};
    default:
        break;
    }
    if (IsCommonPunctuation(c)) {
        return {WidePunctuation, false, Script::None};
    }
    const bool latin1Letter = c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7;
    if (latin1Letter || (c >= 0x100 && c <= 0x17F)) {
        const bool capital = c >= 0x100 ? (c & 1) == 0 : c < 0xDF;
        return {AccentedLatin, capital, Script::Latin};
    }
    if (c >= 0x400 && c <= 0x4FF) {
        // Other Cyrillic letters, such as ў, keep their script, so LetterCost adds no script
        // change when they stand beside Russian ones.
        return {Odd, false, Script::Cyrillic};
    }
    return {Odd, false, Script::None};
}

} // namespace convert::letters
