/*
 * Gives tests six slow text conversions and sets each beside the fast one it is compared with.
 * Four go through SubstituteByTable, which trades one byte for one byte using a pair table; two go
 * through ReplaceEach, which asks a switch function for a replacement of varying length. In both,
 * a byte without an entry is copied unchanged. AllConversions lists the pairs by name, with a
 * third function that runs the fast code on a chosen vector path.
 */
#pragma once

// The conversions written as plainly as possible, to check the fast ones against: a pair table
// is searched linearly from its first entry for every byte, and a letter's replacement is
// picked by a switch over the byte value. Nothing here is shared with the code under test but
// the pair tables themselves.

#include "convert/ConversionsOnPath.h"
#include "convert/LetterConversions.h"
#include "convert/PairConversions.h"
#include "convert/PairTables.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace reference {

// Both arrays must hold at least count entries. The result is as long as the text, since each byte
// yields exactly one. When a byte occurs twice in source, the first entry wins.
inline std::string SubstituteByTable(std::string_view text, const std::uint8_t* source,
                                     const std::uint8_t* target, int count) {
    std::string result;
    for (std::size_t position = 0; position < text.size(); ++position) {
        // char may be signed, and then 0xE0 reads as -32 and would never equal a table entry of
        // 224.
        const auto byte = static_cast<std::uint8_t>(text[position]);
        bool notFound = true;
        for (int index = 0; index < count && notFound; ++index) {
            if (source[index] == byte) {
                // The output byte is not looked up again, so a table with both a to b and b to a
                // turns "ab" into "ba".
                result += static_cast<char>(target[index]);
                notFound = false;
            }
        }
        if (notFound) {
            result += text[position];
        }
    }
    return result;
}

// clang-format off
inline std::optional<std::string_view> TranslitOf(std::uint8_t byte) {
    // No replacement and an empty one are different answers: nullopt makes ReplaceEach keep the
    // byte, while the empty string for 0xDC and 0xFC drops it. So the bytes 0xD5 0xDC 0x31 become
    // "Kh1".
    switch (byte) {
    case 0xC0: return "A";
    case 0xE0: return "a";
    case 0xC1: return "B";
    case 0xE1: return "b";
    case 0xC2: return "V";
    case 0xE2: return "v";
    case 0xC3: return "G";
    case 0xE3: return "g";
    case 0xC4: return "D";
    case 0xE4: return "d";
    case 0xC5: return "E";
    case 0xE5: return "e";
    case 0xA8: return "E";
    case 0xB8: return "e";
    case 0xC6: return "J";
    case 0xE6: return "j";
    case 0xC7: return "Z";
    case 0xE7: return "z";
    case 0xC8: return "I";
    case 0xE8: return "i";
    case 0xC9: return "Y";
    case 0xE9: return "y";
    case 0xCA: return "K";
    case 0xEA: return "k";
    case 0xCB: return "L";
    case 0xEB: return "l";
    case 0xCC: return "M";
    case 0xEC: return "m";
    case 0xCD: return "N";
    case 0xED: return "n";
    case 0xCE: return "O";
    case 0xEE: return "o";
    case 0xCF: return "P";
    case 0xEF: return "p";
    case 0xD0: return "R";
    case 0xF0: return "r";
    case 0xD1: return "S";
    case 0xF1: return "s";
    case 0xD2: return "T";
    case 0xF2: return "t";
    case 0xD3: return "U";
    case 0xF3: return "u";
    case 0xD4: return "F";
    case 0xF4: return "f";
    case 0xD5: return "Kh";
    case 0xF5: return "kh";
    case 0xD6: return "Cs";
    case 0xF6: return "cs";
    case 0xD7: return "Ch";
    case 0xF7: return "ch";
    case 0xD8: return "Sh";
    case 0xF8: return "sh";
    case 0xD9: return "Sh";
    case 0xF9: return "sh";
    case 0xDA: return "'";
    case 0xFA: return "'";
    case 0xDB: return "I";
    case 0xFB: return "i";
    case 0xDC: return "";
    case 0xFC: return "";
    case 0xDD: return "Ie";
    case 0xFD: return "ie";
    case 0xDE: return "Ju";
    case 0xFE: return "ju";
    case 0xDF: return "Ja";
    case 0xFF: return "ja";
    default: return std::nullopt;
    }
}
// clang-format on

// clang-format off
inline std::optional<std::string_view> LookalikeOf(std::uint8_t byte) {
    // Paired case labels give both bytes the same text, so case is lost. Each replacement ends in
    // a space that separates it from the next, and a space itself grows to three: 0xC0 0x20 0xC1
    // becomes "A", four spaces, "6" and a space.
    switch (byte) {
    case 0xC0: case 0xE0: return "A ";
    case 0xC1: case 0xE1: return "6 ";
    case 0xC2: case 0xE2: return "B ";
    case 0xC3: case 0xE3: return "r ";
    case 0xC4: case 0xE4: return "D ";
    case 0xC5: case 0xE5: return "E ";
    case 0xA8: case 0xB8: return "E ";
    case 0xC6: case 0xE6: return "}I{ ";
    case 0xC7: case 0xE7: return "3 ";
    case 0xC8: case 0xE8: return "u ";
    case 0xC9: case 0xE9: return "u ";
    case 0xCA: case 0xEA: return "K ";
    case 0xCB: case 0xEB: return "/\\ ";
    case 0xCC: case 0xEC: return "M ";
    case 0xCD: case 0xED: return "H ";
    case 0xCE: case 0xEE: return "O ";
    case 0xCF: case 0xEF: return "n ";
    case 0xD0: case 0xF0: return "P ";
    case 0xD1: case 0xF1: return "C ";
    case 0xD2: case 0xF2: return "T ";
    case 0xD3: case 0xF3: return "y ";
    case 0xD4: case 0xF4: return "0I0 ";
    case 0xD5: case 0xF5: return "X ";
    case 0xD6: case 0xF6: return "LL ";
    case 0xD7: case 0xF7: return "4 ";
    case 0xD8: case 0xF8: return "LLI ";
    case 0xD9: case 0xF9: return "LLL ";
    case 0xDA: case 0xFA: return "^b ";
    case 0xDB: case 0xFB: return "bI ";
    case 0xDC: case 0xFC: return "b ";
    case 0xDD: case 0xFD: return "-) ";
    case 0xDE: case 0xFE: return "I-O ";
    case 0xDF: case 0xFF: return "9I ";
    case 0x20: return "   ";
    default: return std::nullopt;
    }
}
// clang-format on

inline std::string ReplaceEach(std::string_view text,
                               std::optional<std::string_view> (*replacementOf)(std::uint8_t)) {
    std::string result;
    for (const char byte : text) {
        // This tests whether the optional holds a value, not whether its text is empty, so an
        // empty replacement is appended and the byte vanishes.
        if (const auto replacement = replacementOf(static_cast<std::uint8_t>(byte))) {
            result += *replacement;
        } else {
            result += byte;
        }
    }
    return result;
}

inline std::string SwapLayouts(std::string_view text) {
    return SubstituteByTable(text, convert::LayoutSwapFrom.data(), convert::LayoutSwapTo.data(),
                             152);
}

// Finds the byte in CyrillicKeys and takes the LatinKeys entry at the same index; EngLayoutToRus
// runs the same 76 pairs the other way. If a byte repeats in the searched column the first pair
// decides, so one call need not undo the other.
inline std::string RusLayoutToEng(std::string_view text) {
    return SubstituteByTable(text, convert::CyrillicKeys.data(), convert::LatinKeys.data(), 76);
}

inline std::string EngLayoutToRus(std::string_view text) {
    return SubstituteByTable(text, convert::LatinKeys.data(), convert::CyrillicKeys.data(), 76);
}

inline std::string SwapCase(std::string_view text) {
    return SubstituteByTable(text, convert::CaseFrom.data(), convert::CaseTo.data(), 118);
}

inline std::string Transliterate(std::string_view text) {
    return ReplaceEach(text, TranslitOf);
}

inline std::string LookalikeLatin(std::string_view text) {
    return ReplaceEach(text, LookalikeOf);
}

// Each fast conversion beside its plain counterpart.
struct ConversionUnderTest {
    const char* name;
    void (*fast)(std::string_view source, std::string& result);
    std::string (*plain)(std::string_view text);
    // The fast conversion on the instructions named.
    void (*onPath)(std::string_view source, std::string& result, convert::VectorPath path);
};

// The map is a template argument rather than a parameter, so each instantiation is an ordinary
// function whose signature fits the onPath pointer. ReplacedOn does the same for replacement maps.
template <const convert::ByteMap& map>
void SubstitutedOn(std::string_view source, std::string& result, convert::VectorPath path) {
    convert::SubstituteByTable(source, result, map, path);
}

template <const convert::ReplacementMap& map>
void ReplacedOn(std::string_view source, std::string& result, convert::VectorPath path) {
    convert::ReplaceBytes(source, result, map, path);
}

// In each row the qualified convert:: name is the fast version and the bare name is the plain one
// from this namespace. The map must be the one that belongs to that conversion. When adding a row,
// raise the array size too: a size larger than the number of rows would leave null pointers in the
// spare entries.
inline constexpr std::array<ConversionUnderTest, 6> AllConversions{{
    {"SwapLayouts", convert::SwapLayouts, SwapLayouts, SubstitutedOn<convert::LayoutSwapMap>},
    {"RusLayoutToEng", convert::RusLayoutToEng, RusLayoutToEng,
     SubstitutedOn<convert::RusToEngMap>},
    {"EngLayoutToRus", convert::EngLayoutToRus, EngLayoutToRus,
     SubstitutedOn<convert::EngToRusMap>},
    {"SwapCase", convert::SwapCase, SwapCase, SubstitutedOn<convert::CaseMap>},
    {"Transliterate", convert::Transliterate, Transliterate, ReplacedOn<convert::TranslitMap>},
    {"LookalikeLatin", convert::LookalikeLatin, LookalikeLatin, ReplacedOn<convert::LookalikeMap>},
}};

} // namespace reference
