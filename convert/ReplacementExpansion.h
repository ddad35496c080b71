#pragma once

#include "convert/ByteLookup.h"
#include "convert/ReplacementMap.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Writes the replacement of every source byte, in order, from `destination` on and returns the
// end of what it wrote. The loops store whole fields or registers and let the next replacement
// overwrite the unused part, so `destination` must have room for MaxReplacementLength bytes per
// source byte, or for the result and WriteOverrun bytes more.
namespace convert {
namespace replacement_expansion {

// The most any loop writes past the end of its result: one AVX-512 register.
inline constexpr std::size_t WriteOverrun = 64;

using Kernel = char* (*)(const ReplacementMap& map, const char* source, std::size_t length,
                         char* destination);

char* Plain(const ReplacementMap& map, const char* source, std::size_t length, char* destination);

#ifdef TESVAR_X86_VECTOR_KERNELS
char* Avx512Vbmi2(const ReplacementMap& map, const char* source, std::size_t length,
                  char* destination);
#endif

// Without a byte compress, a long text goes two source bytes at a time through the replacement
// of every pair of bytes: one look-up and one store for both, about three times as fast as byte
// by byte. Its 576 KiB take a fraction of a millisecond to fill, so it pays on long texts only.
class ReplacementPairs {
  public:
    static constexpr std::size_t WorthFrom = 1 << 20;

    explicit ReplacementPairs(const ReplacementMap& map);

    // As a kernel does: same room, same result.
    char* Expand(const char* source, std::size_t length, char* destination) const;

  private:
    static constexpr std::size_t PairCount = 1 << 16;

    const ReplacementMap& map_;
    // Indexed by the two bytes read as one 16-bit number: both replacements one after the
    // other in memory order, zero-padded, and their total length.
    std::array<std::uint64_t, PairCount> characters_;
    std::array<std::uint8_t, PairCount> lengths_;
};

} // namespace replacement_expansion

} // namespace convert
