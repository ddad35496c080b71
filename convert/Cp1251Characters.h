#pragma once

#include "convert/CodePageTables.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Code page 1251 both ways at the speed of a table look-up: the byte of a character (or none),
// and the UTF-8 form of every byte.
namespace convert {

inline constexpr int NoByte = -1;

// The characters of 1251 lie in four blocks of 256 (high bytes 0x00, 0x04, 0x20 and 0x21): a
// block index per high byte, block 0 holding no character.
struct CharacterBytes {
    static constexpr std::size_t MaxBlocks = 8;
    std::array<std::uint8_t, 256> blockOf{};
    std::array<std::array<std::int16_t, 256>, MaxBlocks> blocks{};

    constexpr int ByteOf(char32_t character) const {
        if (character > 0xFFFF) {
            return NoByte;
        }
        return blocks[blockOf[character >> 8]][character & 0xFF];
    }
};

constexpr CharacterBytes MakeCharacterBytes(const codepage_tables::CharTable& table) {
    CharacterBytes bytes{};
    for (auto& block : bytes.blocks) {
        block.fill(NoByte);
    }
    std::size_t used = 1;
    for (unsigned byte = 0; byte < table.size(); ++byte) {
        const unsigned high = table[byte] >> 8;
        if (bytes.blockOf[high] == 0) {
            if (used == CharacterBytes::MaxBlocks) {
                throw "more blocks than CharacterBytes holds"; // stops the build
            }
            bytes.blockOf[high] = static_cast<std::uint8_t>(used++);
        }
        bytes.blocks[bytes.blockOf[high]][table[byte] & 0xFF] = static_cast<std::int16_t>(byte);
    }
    return bytes;
}

inline constexpr CharacterBytes Cp1251Bytes = MakeCharacterBytes(codepage_tables::Cp1251);

struct Utf8Character {
    std::array<char, 3> text; // no character of 1251 needs four
    std::uint8_t length;
};

constexpr std::array<Utf8Character, 256>
MakeUtf8Characters(const codepage_tables::CharTable& table) {
    std::array<Utf8Character, 256> characters{};
    for (unsigned byte = 0; byte < table.size(); ++byte) {
        const char16_t c = table[byte];
        Utf8Character& out = characters[byte];
        if (c < 0x80) {
            out = {{static_cast<char>(c)}, 1};
        } else if (c < 0x800) {
            out = {{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))}, 2};
        } else {
            out = {{static_cast<char>(0xE0 | (c >> 12)),
                    static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F))},
                   3};
        }
    }
    return characters;
}

inline constexpr std::array<Utf8Character, 256> Cp1251Utf8 =
    MakeUtf8Characters(codepage_tables::Cp1251);

} // namespace convert
