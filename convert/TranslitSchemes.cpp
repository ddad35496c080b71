#include "convert/TranslitSchemes.h"

#include "convert/Charsets.h"

#include <algorithm>
#include <array>
#include <vector>

namespace convert {
namespace {

// The small letters а ... я, then ё, і, ї, є, ґ, ў: the index of a letter in every table.
constexpr std::u32string_view SmallLetters = U"абвгдежзийклмнопрстуфхцчшщъыьэюяёіїєґў";
constexpr std::u32string_view CapitalLetters = U"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯЁІЇЄҐЎ";
constexpr std::size_t LetterCount = 38;

using Table = std::array<std::u32string_view, LetterCount>;

// clang-format off
//                      а     б     в     г     д     е     ж      з     и     й     к     л     м     н     о     п     р     с     т     у     ф     х      ц      ч      ш      щ       ъ       ы      ь      э      ю      я      ё      і      ї      є      ґ      ў
constexpr Table Icao{U"a", U"b", U"v", U"g", U"d", U"e", U"zh", U"z", U"i", U"i", U"k", U"l", U"m", U"n", U"o", U"p", U"r", U"s", U"t", U"u", U"f", U"kh", U"ts", U"ch", U"sh", U"shch", U"ie",   U"y",  U"",   U"e",  U"iu", U"ia", U"e",  U"i",  U"i",  U"ie", U"g",  U"u"};
constexpr Table GostA{U"a", U"b", U"v", U"g", U"d", U"e", U"ž", U"z", U"i", U"j", U"k", U"l", U"m", U"n", U"o", U"p", U"r", U"s", U"t", U"u", U"f", U"h",  U"c",  U"č",  U"š",  U"ŝ",    U"ʺ",    U"y",  U"ʹ",  U"è",  U"û",  U"â",  U"ë",  U"ì",  U"ï",  U"ê",  U"g̀",  U"ǔ"};
constexpr Table GostB{U"a", U"b", U"v", U"g", U"d", U"e", U"zh", U"z", U"i", U"j", U"k", U"l", U"m", U"n", U"o", U"p", U"r", U"s", U"t", U"u", U"f", U"x",  U"cz", U"ch", U"sh", U"shh",  U"``",  U"y'", U"`",  U"e`", U"yu", U"ya", U"yo", U"i'", U"yi", U"ye", U"g`", U"u`"};
constexpr Table Bgn{U"a", U"b", U"v", U"g", U"d", U"e", U"zh", U"z", U"i", U"y", U"k", U"l", U"m", U"n", U"o", U"p", U"r", U"s", U"t", U"u", U"f", U"kh", U"ts", U"ch", U"sh", U"shch", U"\u201D", U"y", U"\u2019", U"e", U"yu", U"ya", U"ë", U"i", U"yi", U"ye", U"g", U"w"};
constexpr Table Scientific{U"a", U"b", U"v", U"g", U"d", U"e", U"ž", U"z", U"i", U"j", U"k", U"l", U"m", U"n", U"o", U"p", U"r", U"s", U"t", U"u", U"f", U"x", U"c", U"č", U"š", U"šč", U"\u2033", U"y", U"\u2032", U"è", U"ju", U"ja", U"ë", U"i", U"ji", U"je", U"g", U"ŭ"};
constexpr Table Wikipedia{U"a", U"b", U"v", U"g", U"d", U"e", U"zh", U"z", U"i", U"y", U"k", U"l", U"m", U"n", U"o", U"p", U"r", U"s", U"t", U"u", U"f", U"kh", U"ts", U"ch", U"sh", U"shch", U"",  U"y",  U"",   U"e",  U"yu", U"ya", U"yo", U"i",  U"yi", U"ye", U"g",  U"w"};
// clang-format on

constexpr std::size_t Index(char32_t small) {
    return SmallLetters.find(small);
}

const Table& TableOf(TranslitScheme scheme) {
    switch (scheme) {
    case TranslitScheme::Icao:
        return Icao;
    case TranslitScheme::GostA:
        return GostA;
    case TranslitScheme::GostB:
        return GostB;
    case TranslitScheme::Bgn:
        return Bgn;
    case TranslitScheme::Scientific:
        return Scientific;
    case TranslitScheme::Wikipedia:
        break;
    }
    return Wikipedia;
}

// A character of the text: the letter's index and case, or none.
struct Character {
    char32_t code;
    std::size_t letter; // npos: not a letter of the tables
    bool capital;
    std::string_view bytes;
};

std::vector<Character> Characters(std::string_view text) {
    std::vector<Character> characters;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = DecodeUtf8(text, at);
        const std::size_t length = step.length == 0 ? 1 : step.length;
        Character character{step.length == 0 ? 0xFFFD : step.character, std::u32string_view::npos,
                            false, text.substr(at, length)};
        if (step.length != 0) {
            if (const std::size_t small = SmallLetters.find(step.character);
                small != std::u32string_view::npos) {
                character.letter = small;
            } else if (const std::size_t capital = CapitalLetters.find(step.character);
                       capital != std::u32string_view::npos) {
                character.letter = capital;
                character.capital = true;
            }
        }
        characters.push_back(character);
        at += length;
    }
    return characters;
}

bool IsVowel(std::size_t letter) {
    return letter != std::u32string_view::npos &&
           std::u32string_view(U"аеёиоуыэюяіїє").find(SmallLetters[letter]) !=
               std::u32string_view::npos;
}

bool IsLetter(const std::vector<Character>& text, std::size_t k) {
    return k < text.size() && text[k].letter != std::u32string_view::npos;
}

bool IsLatinLetter(char32_t c) {
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}

// Whether the text's letter at k is written in capitals (the word goes on in capitals, or ends
// after capitals), not merely capitalised.
bool AllCapitals(const std::vector<Character>& text, std::size_t k) {
    if (IsLetter(text, k + 1)) {
        return text[k + 1].capital;
    }
    return k > 0 && IsLetter(text, k - 1) && text[k - 1].capital;
}

char32_t Capital(char32_t c) {
    if (c < 0x80) {
        return IsLatinLetter(c) ? c & ~0x20u : c;
    }
    switch (c) {
    case U'ž':
        return U'Ž';
    case U'č':
        return U'Č';
    case U'š':
        return U'Š';
    case U'ŝ':
        return U'Ŝ';
    case U'è':
        return U'È';
    case U'û':
        return U'Û';
    case U'â':
        return U'Â';
    case U'ë':
        return U'Ë';
    case U'ì':
        return U'Ì';
    case U'ï':
        return U'Ï';
    case U'ê':
        return U'Ê';
    case U'ǔ':
        return U'Ǔ';
    case U'ŭ':
        return U'Ŭ';
    default:
        return c;
    }
}

void Append(std::u32string_view romanised, bool capital, bool allCapitals, std::string& result) {
    for (std::size_t i = 0; i < romanised.size(); ++i) {
        const bool up = capital && (i == 0 || allCapitals);
        AppendUtf8(up ? Capital(romanised[i]) : romanised[i], result);
    }
}

// The romanisation of the letter at k where the scheme's rules depend on its neighbours.
std::u32string_view Romanised(TranslitScheme scheme, const std::vector<Character>& text,
                              std::size_t k) {
    const std::size_t letter = text[k].letter;
    const char32_t small = SmallLetters[letter];
    const std::size_t before =
        k > 0 && IsLetter(text, k - 1) ? text[k - 1].letter : std::u32string_view::npos;
    const bool wordStart = before == std::u32string_view::npos;
    const bool afterVowelOrSign = wordStart || IsVowel(before) || before == Index(U'ъ') ||
                                  before == Index(U'ь') || before == Index(U'й');
    switch (scheme) {
    case TranslitScheme::GostB:
        // ц is c before the letters whose romanisation begins with i, e, y or j.
        if (small == U'ц' && IsLetter(text, k + 1)) {
            const char32_t next = GostB[text[k + 1].letter][0];
            if (next == U'i' || next == U'e' || next == U'y' || next == U'j') {
                return U"c";
            }
        }
        break;
    case TranslitScheme::Bgn:
        if (small == U'е' && afterVowelOrSign) {
            return U"ye";
        }
        if (small == U'ё' && afterVowelOrSign) {
            return U"yë";
        }
        break;
    case TranslitScheme::Wikipedia: {
        const bool afterVowel =
            wordStart || IsVowel(before) || before == Index(U'ъ') || before == Index(U'ь');
        if (small == U'е' && afterVowel) {
            return U"ye";
        }
        if (small == U'ё' && !afterVowel &&
            std::u32string_view(U"жчшщ").find(SmallLetters[before]) != std::u32string_view::npos) {
            return U"o";
        }
        // -ий and -ый end a word as -y: и and ы give nothing before that й.
        const bool endsWithShortI =
            IsLetter(text, k + 1) && text[k + 1].letter == Index(U'й') && !IsLetter(text, k + 2);
        if ((small == U'и' || small == U'ы') && endsWithShortI) {
            return U"";
        }
        break;
    }
    default:
        break;
    }
    return TableOf(scheme)[letter];
}

} // namespace

std::optional<TranslitScheme> TranslitSchemeNamed(std::string_view name) {
    constexpr std::array<std::pair<std::string_view, TranslitScheme>, 6> Names{{
        {"icao", TranslitScheme::Icao},
        {"gost-a", TranslitScheme::GostA},
        {"gost-b", TranslitScheme::GostB},
        {"bgn", TranslitScheme::Bgn},
        {"scientific", TranslitScheme::Scientific},
        {"wikipedia", TranslitScheme::Wikipedia},
    }};
    for (const auto& [known, scheme] : Names) {
        if (known == name) {
            return scheme;
        }
    }
    return std::nullopt;
}

void TransliterateByScheme(TranslitScheme scheme, std::string_view text, std::string& result) {
    const std::vector<Character> characters = Characters(text);
    for (std::size_t k = 0; k < characters.size(); ++k) {
        const Character& character = characters[k];
        if (character.letter == std::u32string_view::npos) {
            result += character.bytes;
            continue;
        }
        Append(Romanised(scheme, characters, k), character.capital, AllCapitals(characters, k),
               result);
    }
}

void UntransliterateGostB(std::string_view text, std::string& result) {
    // Longest first, so that a digraph wins over its first letter.
    // і, ґ and ў are left out: their i', g` and u` are also и, г and у before an apostrophe or
    // a soft sign, and the way back is for Russian.
    std::vector<std::pair<std::u32string_view, std::size_t>> romanisations;
    for (std::size_t letter = 0; letter < LetterCount; ++letter) {
        if (letter != Index(U'і') && letter != Index(U'ґ') && letter != Index(U'ў')) {
            romanisations.push_back({GostB[letter], letter});
        }
    }
    romanisations.push_back({U"c", Index(U'ц')});
    std::stable_sort(romanisations.begin(), romanisations.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    std::u32string characters;
    std::vector<std::string_view> bytes;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = DecodeUtf8(text, at);
        const std::size_t length = step.length == 0 ? 1 : step.length;
        characters += step.length == 0 ? U'\uFFFD' : step.character;
        bytes.push_back(text.substr(at, length));
        at += length;
    }
    // Each letter taken: its index and whether it is a capital (none for the signs).
    struct Taken {
        std::size_t letter;
        std::optional<bool> capital;
        std::string_view bytes; // for a character that is no letter's
    };
    std::vector<Taken> taken;
    for (std::size_t at = 0; at < characters.size();) {
        bool matched = false;
        for (const auto& [latin, letter] : romanisations) {
            if (at + latin.size() > characters.size()) {
                continue;
            }
            bool same = true;
            for (std::size_t i = 0; i < latin.size() && same; ++i) {
                const char32_t c = characters[at + i];
                same = c == latin[i] || (IsLatinLetter(c) && (c | 0x20) == latin[i]);
            }
            if (!same) {
                continue;
            }
            std::optional<bool> capital;
            if (IsLatinLetter(latin[0])) {
                capital = (characters[at] & 0x20) == 0;
            }
            taken.push_back({letter, capital, {}});
            at += latin.size();
            matched = true;
            break;
        }
        if (!matched) {
            taken.push_back({std::u32string_view::npos, std::nullopt, bytes[at]});
            ++at;
        }
    }
    for (std::size_t k = 0; k < taken.size(); ++k) {
        if (taken[k].letter == std::u32string_view::npos) {
            result += taken[k].bytes;
            continue;
        }
        // A sign takes the case of the letter after it, or else of the letter before it: a
        // capitalised word has small letters after its first.
        bool capital = taken[k].capital.value_or(false);
        if (!taken[k].capital) {
            if (k + 1 < taken.size() && taken[k + 1].capital) {
                capital = *taken[k + 1].capital;
            } else if (k > 0 && taken[k - 1].capital) {
                capital = *taken[k - 1].capital;
            }
        }
        AppendUtf8(capital ? CapitalLetters[taken[k].letter] : SmallLetters[taken[k].letter],
                   result);
    }
}

std::size_t UnfinishedWord(std::string_view piece) {
    const std::size_t blank = piece.find_last_of(" \t\r\n");
    return blank == std::string_view::npos ? 0 : piece.size() - blank - 1;
}

} // namespace convert
