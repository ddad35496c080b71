#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Replacement strings of the letter conversions, selected by the byte value (code page 1251).
namespace convert {

struct Replacement {
    std::uint8_t byte;
    std::string_view text;
};

// clang-format off

// Latin transliteration that keeps the letter's case. The soft sign is dropped.
inline constexpr std::array<Replacement, 66> TranslitReplacements{{
    {0xC0 /* А */, "A"},  {0xE0 /* а */, "a"},
    {0xC1 /* Б */, "B"},  {0xE1 /* б */, "b"},
    {0xC2 /* В */, "V"},  {0xE2 /* в */, "v"},
    {0xC3 /* Г */, "G"},  {0xE3 /* г */, "g"},
    {0xC4 /* Д */, "D"},  {0xE4 /* д */, "d"},
    {0xC5 /* Е */, "E"},  {0xE5 /* е */, "e"},
    {0xA8 /* Ё */, "E"},  {0xB8 /* ё */, "e"},
    {0xC6 /* Ж */, "J"},  {0xE6 /* ж */, "j"},
    {0xC7 /* З */, "Z"},  {0xE7 /* з */, "z"},
    {0xC8 /* И */, "I"},  {0xE8 /* и */, "i"},
    {0xC9 /* Й */, "Y"},  {0xE9 /* й */, "y"},
    {0xCA /* К */, "K"},  {0xEA /* к */, "k"},
    {0xCB /* Л */, "L"},  {0xEB /* л */, "l"},
    {0xCC /* М */, "M"},  {0xEC /* м */, "m"},
    {0xCD /* Н */, "N"},  {0xED /* н */, "n"},
    {0xCE /* О */, "O"},  {0xEE /* о */, "o"},
    {0xCF /* П */, "P"},  {0xEF /* п */, "p"},
    {0xD0 /* Р */, "R"},  {0xF0 /* р */, "r"},
    {0xD1 /* С */, "S"},  {0xF1 /* с */, "s"},
    {0xD2 /* Т */, "T"},  {0xF2 /* т */, "t"},
    {0xD3 /* У */, "U"},  {0xF3 /* у */, "u"},
    {0xD4 /* Ф */, "F"},  {0xF4 /* ф */, "f"},
    {0xD5 /* Х */, "Kh"}, {0xF5 /* х */, "kh"},
    {0xD6 /* Ц */, "Cs"}, {0xF6 /* ц */, "cs"},
    {0xD7 /* Ч */, "Ch"}, {0xF7 /* ч */, "ch"},
    {0xD8 /* Ш */, "Sh"}, {0xF8 /* ш */, "sh"},
    {0xD9 /* Щ */, "Sh"}, {0xF9 /* щ */, "sh"},
    {0xDA /* Ъ */, "'"},  {0xFA /* ъ */, "'"},
    {0xDB /* Ы */, "I"},  {0xFB /* ы */, "i"},
    {0xDC /* Ь */, ""},   {0xFC /* ь */, ""},
    {0xDD /* Э */, "Ie"}, {0xFD /* э */, "ie"},
    {0xDE /* Ю */, "Ju"}, {0xFE /* ю */, "ju"},
    {0xDF /* Я */, "Ja"}, {0xFF /* я */, "ja"},
}};

// ASCII art that looks like the letter, whatever its case, each glyph closed by a blank;
// a blank widens to three so that words stay apart.
inline constexpr std::array<Replacement, 67> LookalikeGlyphs{{
    {0xC0 /* А */, "A "},    {0xE0 /* а */, "A "},
    {0xC1 /* Б */, "6 "},    {0xE1 /* б */, "6 "},
    {0xC2 /* В */, "B "},    {0xE2 /* в */, "B "},
    {0xC3 /* Г */, "r "},    {0xE3 /* г */, "r "},
    {0xC4 /* Д */, "D "},    {0xE4 /* д */, "D "},
    {0xC5 /* Е */, "E "},    {0xE5 /* е */, "E "},
    {0xA8 /* Ё */, "E "},    {0xB8 /* ё */, "E "},
    {0xC6 /* Ж */, "}I{ "},  {0xE6 /* ж */, "}I{ "},
    {0xC7 /* З */, "3 "},    {0xE7 /* з */, "3 "},
    {0xC8 /* И */, "u "},    {0xE8 /* и */, "u "},
    {0xC9 /* Й */, "u "},    {0xE9 /* й */, "u "},
    {0xCA /* К */, "K "},    {0xEA /* к */, "K "},
    {0xCB /* Л */, "/\\ "},  {0xEB /* л */, "/\\ "},
    {0xCC /* М */, "M "},    {0xEC /* м */, "M "},
    {0xCD /* Н */, "H "},    {0xED /* н */, "H "},
    {0xCE /* О */, "O "},    {0xEE /* о */, "O "},
    {0xCF /* П */, "n "},    {0xEF /* п */, "n "},
    {0xD0 /* Р */, "P "},    {0xF0 /* р */, "P "},
    {0xD1 /* С */, "C "},    {0xF1 /* с */, "C "},
    {0xD2 /* Т */, "T "},    {0xF2 /* т */, "T "},
    {0xD3 /* У */, "y "},    {0xF3 /* у */, "y "},
    {0xD4 /* Ф */, "0I0 "},  {0xF4 /* ф */, "0I0 "},
    {0xD5 /* Х */, "X "},    {0xF5 /* х */, "X "},
    {0xD6 /* Ц */, "LL "},   {0xF6 /* ц */, "LL "},
    {0xD7 /* Ч */, "4 "},    {0xF7 /* ч */, "4 "},
    {0xD8 /* Ш */, "LLI "},  {0xF8 /* ш */, "LLI "},
    {0xD9 /* Щ */, "LLL "},  {0xF9 /* щ */, "LLL "},
    {0xDA /* Ъ */, "^b "},   {0xFA /* ъ */, "^b "},
    {0xDB /* Ы */, "bI "},   {0xFB /* ы */, "bI "},
    {0xDC /* Ь */, "b "},    {0xFC /* ь */, "b "},
    {0xDD /* Э */, "-) "},   {0xFD /* э */, "-) "},
    {0xDE /* Ю */, "I-O "},  {0xFE /* ю */, "I-O "},
    {0xDF /* Я */, "9I "},   {0xFF /* я */, "9I "},
    {0x20 /* blank */, "   "},
}};

// clang-format on

} // namespace convert
