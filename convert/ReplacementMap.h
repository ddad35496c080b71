#pragma once

#include "convert/ByteMap.h"
#include "convert/LetterTables.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace convert {

inline constexpr std::size_t MaxReplacementLength = 4;

// Stored in a fixed-size field so that a conversion can copy the whole field and advance by
// `length`, without a loop or a branch per byte.
struct ReplacementEntry {
    std::array<char, MaxReplacementLength> text;
    std::uint8_t length;
};

// The replacement of every input byte, laid out twice: entry by entry for the byte-by-byte
// loop, and character position by character position for the vector loop.
struct ReplacementMap {
    std::array<ReplacementEntry, 256> entries;
    // Each entry in one word, so that the byte-by-byte loop needs one load per byte: the
    // characters in the low four bytes, in memory order, and the length above them.
    std::array<std::uint64_t, 256> packed;
    std::array<ByteMap, MaxReplacementLength> characters;
    ByteMap lengths;
};

// Bytes without a replacement give themselves.
template <std::size_t N>
constexpr ReplacementMap MakeReplacementMap(const std::array<Replacement, N>& replacements) {
    ReplacementMap map{};
    for (std::size_t byte = 0; byte < map.entries.size(); ++byte) {
        map.entries[byte] = {{static_cast<char>(byte)}, 1};
    }
    for (const Replacement& replacement : replacements) {
        if (replacement.text.size() > MaxReplacementLength) {
            // Evaluated at compile time, so this stops the build.
            throw std::length_error("replacement longer than MaxReplacementLength");
        }
        ReplacementEntry& entry = map.entries[replacement.byte];
        entry = {};
        for (std::size_t i = 0; i < replacement.text.size(); ++i) {
            entry.text[i] = replacement.text[i];
        }
        entry.length = static_cast<std::uint8_t>(replacement.text.size());
    }
    for (std::size_t byte = 0; byte < map.entries.size(); ++byte) {
        for (std::size_t k = 0; k < MaxReplacementLength; ++k) {
            map.characters[k][byte] = map.entries[byte].text[k];
        }
        map.lengths[byte] = static_cast<char>(map.entries[byte].length);
        std::uint64_t packed = std::uint64_t{map.entries[byte].length} << 32;
        for (std::size_t k = 0; k < MaxReplacementLength; ++k) {
            const std::size_t place =
                std::endian::native == std::endian::little ? k : MaxReplacementLength - 1 - k;
            packed |= std::uint64_t{static_cast<unsigned char>(map.entries[byte].text[k])}
                      << (8 * place);
        }
        map.packed[byte] = packed;
    }
    return map;
}

} // namespace convert
