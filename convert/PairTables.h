#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Byte tables of the one-for-one conversions, code page 1251. Entry j of a source table is
// replaced by entry j of its target table.
namespace convert {

template <std::size_t N> using ByteTable = std::array<std::uint8_t, N>;

// clang-format off

// The characters of the Latin (QWERTY) layout...
inline constexpr ByteTable<76> LatinKeys{
    '~', '!', '@', '#', '$', '%', '^', '&',
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', '{', '}',
    'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', ':', '"',
    'Z', 'X', 'C', 'V', 'B', 'N', 'M', '<', '>', '?', '|',
    '`',
    'q', 'w', 'e', 'r', 't', 'y', 'u', 'i', 'o', 'p', '[', ']',
    'a', 's', 'd', 'f', 'g', 'h', 'j', 'k', 'l', ';', '\'',
    'z', 'x', 'c', 'v', 'b', 'n', 'm', ',', '.', '/',
};

// ...and what the same key, in the same Shift state, gives in the Russian (ЙЦУКЕН) layout.
inline constexpr ByteTable<76> CyrillicKeys{
    0xA8 /* Ё */, '!', '"', 0xB9 /* № */, ';', '%', ':', '?',
    0xC9 /* Й */, 0xD6 /* Ц */, 0xD3 /* У */, 0xCA /* К */, 0xC5 /* Е */, 0xCD /* Н */,
    0xC3 /* Г */, 0xD8 /* Ш */, 0xD9 /* Щ */, 0xC7 /* З */, 0xD5 /* Х */, 0xDA /* Ъ */,
    0xD4 /* Ф */, 0xDB /* Ы */, 0xC2 /* В */, 0xC0 /* А */, 0xCF /* П */, 0xD0 /* Р */,
    0xCE /* О */, 0xCB /* Л */, 0xC4 /* Д */, 0xC6 /* Ж */, 0xDD /* Э */,
    0xDF /* Я */, 0xD7 /* Ч */, 0xD1 /* С */, 0xCC /* М */, 0xC8 /* И */, 0xD2 /* Т */,
    0xDC /* Ь */, 0xC1 /* Б */, 0xDE /* Ю */, ',', '/',
    0xB8 /* ё */,
    0xE9 /* й */, 0xF6 /* ц */, 0xF3 /* у */, 0xEA /* к */, 0xE5 /* е */, 0xED /* н */,
    0xE3 /* г */, 0xF8 /* ш */, 0xF9 /* щ */, 0xE7 /* з */, 0xF5 /* х */, 0xFA /* ъ */,
    0xF4 /* ф */, 0xFB /* ы */, 0xE2 /* в */, 0xE0 /* а */, 0xEF /* п */, 0xF0 /* р */,
    0xEE /* о */, 0xEB /* л */, 0xE4 /* д */, 0xE6 /* ж */, 0xFD /* э */,
    0xFF /* я */, 0xF7 /* ч */, 0xF1 /* с */, 0xEC /* м */, 0xE8 /* и */, 0xF2 /* т */,
    0xFC /* ь */, 0xE1 /* б */, 0xFE /* ю */, '.',
};

// Capital and small letters in keyboard order: Latin, then Russian with Ё last...
inline constexpr ByteTable<118> CaseFrom{
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 'A', 'S', 'D',
    'F', 'G', 'H', 'J', 'K', 'L', 'Z', 'X', 'C', 'V', 'B', 'N', 'M',
    'q', 'w', 'e', 'r', 't', 'y', 'u', 'i', 'o', 'p', 'a', 's', 'd',
    'f', 'g', 'h', 'j', 'k', 'l', 'z', 'x', 'c', 'v', 'b', 'n', 'm',
    0xC9 /* Й */, 0xD6 /* Ц */, 0xD3 /* У */, 0xCA /* К */, 0xC5 /* Е */, 0xCD /* Н */,
    0xC3 /* Г */, 0xD8 /* Ш */, 0xD9 /* Щ */, 0xC7 /* З */, 0xD5 /* Х */, 0xDA /* Ъ */,
    0xD4 /* Ф */, 0xDB /* Ы */, 0xC2 /* В */, 0xC0 /* А */, 0xCF /* П */, 0xD0 /* Р */,
    0xCE /* О */, 0xCB /* Л */, 0xC4 /* Д */, 0xC6 /* Ж */, 0xDD /* Э */, 0xDF /* Я */,
    0xD7 /* Ч */, 0xD1 /* С */, 0xCC /* М */, 0xC8 /* И */, 0xD2 /* Т */, 0xDC /* Ь */,
    0xC1 /* Б */, 0xDE /* Ю */, 0xA8 /* Ё */,
    0xE9 /* й */, 0xF6 /* ц */, 0xF3 /* у */, 0xEA /* к */, 0xE5 /* е */, 0xED /* н */,
    0xE3 /* г */, 0xF8 /* ш */, 0xF9 /* щ */, 0xE7 /* з */, 0xF5 /* х */, 0xFA /* ъ */,
    0xF4 /* ф */, 0xFB /* ы */, 0xE2 /* в */, 0xE0 /* а */, 0xEF /* п */, 0xF0 /* р */,
    0xEE /* о */, 0xEB /* л */, 0xE4 /* д */, 0xE6 /* ж */, 0xFD /* э */, 0xFF /* я */,
    0xF7 /* ч */, 0xF1 /* с */, 0xEC /* м */, 0xE8 /* и */, 0xF2 /* т */, 0xFC /* ь */,
    0xE1 /* б */, 0xFE /* ю */, 0xB8 /* ё */,
};

// ...and the same letters in the other case.
inline constexpr ByteTable<118> CaseTo{
    'q', 'w', 'e', 'r', 't', 'y', 'u', 'i', 'o', 'p', 'a', 's', 'd',
    'f', 'g', 'h', 'j', 'k', 'l', 'z', 'x', 'c', 'v', 'b', 'n', 'm',
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 'A', 'S', 'D',
    'F', 'G', 'H', 'J', 'K', 'L', 'Z', 'X', 'C', 'V', 'B', 'N', 'M',
    0xE9 /* й */, 0xF6 /* ц */, 0xF3 /* у */, 0xEA /* к */, 0xE5 /* е */, 0xED /* н */,
    0xE3 /* г */, 0xF8 /* ш */, 0xF9 /* щ */, 0xE7 /* з */, 0xF5 /* х */, 0xFA /* ъ */,
    0xF4 /* ф */, 0xFB /* ы */, 0xE2 /* в */, 0xE0 /* а */, 0xEF /* п */, 0xF0 /* р */,
    0xEE /* о */, 0xEB /* л */, 0xE4 /* д */, 0xE6 /* ж */, 0xFD /* э */, 0xFF /* я */,
    0xF7 /* ч */, 0xF1 /* с */, 0xEC /* м */, 0xE8 /* и */, 0xF2 /* т */, 0xFC /* ь */,
    0xE1 /* б */, 0xFE /* ю */, 0xB8 /* ё */,
    0xC9 /* Й */, 0xD6 /* Ц */, 0xD3 /* У */, 0xCA /* К */, 0xC5 /* Е */, 0xCD /* Н */,
    0xC3 /* Г */, 0xD8 /* Ш */, 0xD9 /* Щ */, 0xC7 /* З */, 0xD5 /* Х */, 0xDA /* Ъ */,
    0xD4 /* Ф */, 0xDB /* Ы */, 0xC2 /* В */, 0xC0 /* А */, 0xCF /* П */, 0xD0 /* Р */,
    0xCE /* О */, 0xCB /* Л */, 0xC4 /* Д */, 0xC6 /* Ж */, 0xDD /* Э */, 0xDF /* Я */,
    0xD7 /* Ч */, 0xD1 /* С */, 0xCC /* М */, 0xC8 /* И */, 0xD2 /* Т */, 0xDC /* Ь */,
    0xC1 /* Б */, 0xDE /* Ю */, 0xA8 /* Ё */,
};

// clang-format on

template <std::size_t N, std::size_t M>
constexpr ByteTable<N + M> Concatenated(const ByteTable<N>& first, const ByteTable<M>& second) {
    ByteTable<N + M> joined{};
    for (std::size_t i = 0; i < N; ++i) {
        joined[i] = first[i];
    }
    for (std::size_t i = 0; i < M; ++i) {
        joined[N + i] = second[i];
    }
    return joined;
}

// Both directions in one table. Nine punctuation bytes occur in both halves: the Latin half
// comes first, so it decides them.
inline constexpr ByteTable<152> LayoutSwapFrom = Concatenated(LatinKeys, CyrillicKeys);
inline constexpr ByteTable<152> LayoutSwapTo = Concatenated(CyrillicKeys, LatinKeys);

} // namespace convert
