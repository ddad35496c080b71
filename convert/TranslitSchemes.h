#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Standard romanisations of Russian (and the Ukrainian and Belarusian letters the standards
// give), on UTF-8 text: every character that is not a Cyrillic letter of the scheme passes
// through as it is. A capital gives a capitalised romanisation, all capitals when the word goes
// on in capitals.
namespace convert {

enum class TranslitScheme {
    Icao,       // machine-readable travel documents, Russian passports since 2013
    GostA,      // GOST 7.79-2000 system A (ISO 9): one letter, with diacritics, for each letter
    GostB,      // GOST 7.79-2000 system B: ASCII, reversible
    Bgn,        // BGN/PCGN 1947: ye, yë at word start and after vowels and signs
    Scientific, // the scientific transliteration of linguists
    Wikipedia,  // the encyclopedia's modified BGN/PCGN: signs dropped, -ий and -ый as -y
};

std::optional<TranslitScheme> TranslitSchemeNamed(std::string_view name);

// Appends the romanisation of `text` to `result`.
void TransliterateByScheme(TranslitScheme scheme, std::string_view text, std::string& result);

// Appends the Cyrillic of system B text: the exact original of any Russian text romanised by
// it. Latin letters that no romanisation of a letter begins with pass through; so do Latin
// words in the original, which come back in Cyrillic.
void UntransliterateGostB(std::string_view text, std::string& result);

// How many bytes at the end of a piece to convert with the next one: its last word, which the
// next piece may go on, unless that is the whole piece.
std::size_t UnfinishedWord(std::string_view piece);

} // namespace convert
