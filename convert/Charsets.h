#pragma once

#include "convert/CodePageTables.h"
#include "convert/Cp1251Characters.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The encodings Cyrillic text travels in: UTF-8 and seven single-byte code pages. Their names
// are the filter's.
namespace convert {

enum class Charset : std::uint8_t {
    Utf8,
    Cp1251,
    Cp866,
    Koi8R,
    Koi8U,
    Iso8859_5,
    MacCyrillic,
    Cp1252
};

inline constexpr std::array<Charset, 8> AllCharsets{
    Charset::Utf8,  Charset::Cp1251,    Charset::Cp866,       Charset::Koi8R,
    Charset::Koi8U, Charset::Iso8859_5, Charset::MacCyrillic, Charset::Cp1252};

std::string_view CharsetName(Charset charset);
std::optional<Charset> CharsetNamed(std::string_view name);

// What a single-byte code page makes of each byte, both ways. Not for Utf8.
struct SingleByteCharset {
    const codepage_tables::CharTable* characters;
    const CharacterBytes* bytes;
    const std::array<Utf8Character, 256>* utf8;
};
const SingleByteCharset& SingleByte(Charset charset);

// The bit of each single-byte code page in a set of them.
constexpr std::uint8_t CharsetBit(Charset charset) {
    return static_cast<std::uint8_t>(1u << (static_cast<unsigned>(charset) - 1));
}

// The character of the well-formed UTF-8 sequence at `at` and its length; length 0 when the
// bytes there are not one.
struct Utf8Step {
    char32_t character;
    std::size_t length;
};
Utf8Step DecodeUtf8(std::string_view text, std::size_t at);

void AppendUtf8(char32_t character, std::string& result);

} // namespace convert
