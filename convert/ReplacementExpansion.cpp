#include "convert/ReplacementExpansion.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace convert {
namespace replacement_expansion {

namespace {

// One load per byte: the characters are stored whole and the length moves on past them.
inline char* Expand(const ReplacementMap& map, unsigned char byte, char* destination) {
    const std::uint64_t packed = map.packed[byte];
    const auto characters = static_cast<std::uint32_t>(packed);
    std::memcpy(destination, &characters, MaxReplacementLength);
    return destination + (packed >> 32);
}

} // namespace

char* Plain(const ReplacementMap& map, const char* source, std::size_t length, char* destination) {
    std::size_t i = 0;
    // Eight source bytes per load.
    for (; i + 8 <= length; i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, source + i, 8);
        for (int k = 0; k < 8; ++k) {
            const unsigned shift = std::endian::native == std::endian::little ? 8 * k : 56 - 8 * k;
            destination = Expand(map, static_cast<unsigned char>(eight >> shift), destination);
        }
    }
    for (; i < length; ++i) {
        destination = Expand(map, static_cast<unsigned char>(source[i]), destination);
    }
    return destination;
}

#ifdef TESVAR_X86_LOOKUP

namespace {

// The vector loop gives each source byte four positions of a register.
static_assert(MaxReplacementLength == 4);

// Sixteen source bytes spread over the 64 positions of a register, four positions each:
// position j holds character j % 4 of the replacement of source byte j / 4.
constexpr std::array<char, 64> Spread(int (*value)(int owner, int character)) {
    std::array<char, 64> indexes{};
    for (int j = 0; j < 64; ++j) {
        indexes[j] = static_cast<char>(value(j / 4, j % 4));
    }
    return indexes;
}

// Which source byte a position belongs to.
constexpr std::array<char, 64> Owners = Spread([](int owner, int) { return owner; });
// Which character of its replacement a position holds.
constexpr std::array<char, 64> CharacterIndexes =
    Spread([](int, int character) { return character; });
// Where a two-register permute finds the position's character: characters 0 and 2 in the first
// register of a pair, 1 and 3 in the second.
constexpr std::array<char, 64> PairIndexes =
    Spread([](int owner, int character) { return owner + 64 * (character % 2); });
// Positions of characters 2 and 3.
constexpr __mmask64 SecondPair = 0xCCCCCCCCCCCCCCCCull;

} // namespace

// Per 64 source bytes, each character position and the lengths are looked up at once; then per
// 16 source bytes the four characters are interleaved into one register and the positions
// beyond each replacement's length are squeezed out.
__attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,popcnt"))) char*
Avx512Vbmi2(const ReplacementMap& map, const char* source, std::size_t length, char* destination) {
    std::array<byte_lookup::Avx512Map, MaxReplacementLength> characterMaps;
    for (std::size_t k = 0; k < MaxReplacementLength; ++k) {
        characterMaps[k] = byte_lookup::LoadAvx512Map(map.characters[k]);
    }
    const byte_lookup::Avx512Map lengthMap = byte_lookup::LoadAvx512Map(map.lengths);
    const __m512i owners = _mm512_loadu_si512(Owners.data());
    const __m512i characterIndexes = _mm512_loadu_si512(CharacterIndexes.data());
    const __m512i pairIndexes = _mm512_loadu_si512(PairIndexes.data());
    std::size_t i = 0;
    for (; i + 64 <= length; i += 64) {
        const __m512i bytes = _mm512_loadu_si512(source + i);
        __m512i characters[MaxReplacementLength];
        for (std::size_t k = 0; k < MaxReplacementLength; ++k) {
            characters[k] = byte_lookup::LookUp64(characterMaps[k], bytes);
        }
        const __m512i lengths = byte_lookup::LookUp64(lengthMap, bytes);
        for (int sixteen = 0; sixteen < 4; ++sixteen) {
            const __m512i first = _mm512_set1_epi8(static_cast<char>(16 * sixteen));
            const __m512i pairIndex = _mm512_add_epi8(pairIndexes, first);
            const __m512i spread = _mm512_mask_blend_epi8(
                SecondPair, _mm512_permutex2var_epi8(characters[0], pairIndex, characters[1]),
                _mm512_permutex2var_epi8(characters[2], pairIndex, characters[3]));
            // Indexes below 64 read only the first register; the one-register permute would
            // do, but GCC 12's header for it warns of an uninitialised value.
            const __m512i ownerLengths =
                _mm512_permutex2var_epi8(lengths, _mm512_add_epi8(owners, first), lengths);
            const __mmask64 used = _mm512_cmpgt_epu8_mask(ownerLengths, characterIndexes);
            _mm512_storeu_si512(destination, _mm512_maskz_compress_epi8(used, spread));
            destination += _mm_popcnt_u64(used);
        }
    }
    return Plain(map, source + i, length - i, destination);
}

#endif

Kernel KernelFor(VectorPath path) {
#ifdef TESVAR_X86_LOOKUP
    switch (path) {
    case VectorPath::Plain:
    // AVX2 has no byte compress to squeeze the replacements together: there the vector look-up
    // counts the result's length and the byte-by-byte loop expands.
    case VectorPath::Avx2:
        return Plain;
    case VectorPath::Avx512:
        return Avx512Vbmi2;
    }
#endif
    return Plain;
}

} // namespace replacement_expansion

} // namespace convert
