#include "convert/ReplacementExpansion.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace convert {
namespace replacement_expansion {

namespace {

// One load per byte: the characters are stored whole and the length moves on past them.
inline char* ExpandByte(const ReplacementMap& map, unsigned char byte, char* destination) {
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
            destination = ExpandByte(map, static_cast<unsigned char>(eight >> shift), destination);
        }
    }
    for (; i < length; ++i) {
        destination = ExpandByte(map, static_cast<unsigned char>(source[i]), destination);
    }
    return destination;
}

static_assert(2 * MaxReplacementLength <= sizeof(std::uint64_t));

namespace {

// Two bytes read as one number, in the machine's own order: one load.
std::size_t PairAt(const char* bytes) {
    std::uint16_t pair;
    std::memcpy(&pair, bytes, sizeof pair);
    return pair;
}

// Two zero-padded replacements, each held as its four characters in memory order, one after
// the other in memory order.
constexpr std::uint64_t Concatenated(std::uint32_t head, std::uint64_t headLength,
                                     std::uint32_t tail) {
    if constexpr (std::endian::native == std::endian::little) {
        return head | std::uint64_t{tail} << (8 * headLength);
    } else {
        return std::uint64_t{head} << 32 | std::uint64_t{tail} << (32 - 8 * headLength);
    }
}

} // namespace

ReplacementPairs::ReplacementPairs(const ReplacementMap& map) : map_(map) {
    for (std::size_t first = 0; first < 256; ++first) {
        const std::uint64_t head = map.packed[first];
        for (std::size_t second = 0; second < 256; ++second) {
            const std::uint64_t tail = map.packed[second];
            const std::size_t pair = std::endian::native == std::endian::little
                                         ? first | second << 8
                                         : first << 8 | second;
            characters_[pair] = Concatenated(static_cast<std::uint32_t>(head), head >> 32,
                                             static_cast<std::uint32_t>(tail));
            lengths_[pair] = static_cast<std::uint8_t>((head >> 32) + (tail >> 32));
        }
    }
}

char* ReplacementPairs::Expand(const char* source, std::size_t length, char* destination) const {
    const auto pairAt = [source](std::size_t i) { return PairAt(source + i); };
    std::size_t i = 0;
    // Four pairs per step: their places are worked out apart from the running end, so that
    // only one addition per step waits for the step before.
    for (; i + 8 <= length; i += 8) {
        const std::size_t pairs[4] = {pairAt(i), pairAt(i + 2), pairAt(i + 4), pairAt(i + 6)};
        const std::size_t first = lengths_[pairs[0]];
        const std::size_t firstTwo = first + lengths_[pairs[1]];
        const std::size_t firstThree = firstTwo + lengths_[pairs[2]];
        std::memcpy(destination, &characters_[pairs[0]], sizeof(std::uint64_t));
        std::memcpy(destination + first, &characters_[pairs[1]], sizeof(std::uint64_t));
        std::memcpy(destination + firstTwo, &characters_[pairs[2]], sizeof(std::uint64_t));
        std::memcpy(destination + firstThree, &characters_[pairs[3]], sizeof(std::uint64_t));
        destination += firstThree + lengths_[pairs[3]];
    }
    for (; i + 2 <= length; i += 2) {
        const std::size_t pair = pairAt(i);
        std::memcpy(destination, &characters_[pair], sizeof(std::uint64_t));
        destination += lengths_[pair];
    }
    return i < length ? ExpandByte(map_, static_cast<unsigned char>(source[i]), destination)
                      : destination;
}

#ifdef TESVAR_X86_VECTOR_KERNELS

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

// The same for replacements of two characters at most, 32 source bytes over the 64 positions of
// a register, two positions each: half h spreads source bytes 32 h … 32 h + 31.
constexpr std::array<char, 64> SpreadTwo(unsigned half, int (*value)(int owner, int character)) {
    std::array<char, 64> indexes{};
    for (int j = 0; j < 64; ++j) {
        indexes[j] = static_cast<char>(value(static_cast<int>(32 * half) + j / 2, j % 2));
    }
    return indexes;
}
constexpr std::array<std::array<char, 64>, 2> TwoOwners = {
    SpreadTwo(0, [](int owner, int) { return owner; }),
    SpreadTwo(1, [](int owner, int) { return owner; })};
constexpr std::array<char, 64> TwoCharacterIndexes =
    SpreadTwo(0, [](int, int character) { return character; });
// Character 0 from the first register of a permute, character 1 from the second.
constexpr std::array<std::array<char, 64>, 2> TwoPairIndexes = {
    SpreadTwo(0, [](int owner, int character) { return owner + 64 * character; }),
    SpreadTwo(1, [](int owner, int character) { return owner + 64 * character; })};

} // namespace

// Per 64 source bytes, each character position and the lengths are looked up at once; then per
// 16 source bytes the four characters are interleaved into one register and the positions
// beyond each replacement's length are squeezed out.
TESVAR_TARGET_AVX512VBMI2 char* Avx512Vbmi2(const ReplacementMap& map, const char* source,
                                            std::size_t length, char* destination) {
    // A run shorter than one block, as between emoji, would pay for loading the maps alone.
    if (length < 64) {
        return Plain(map, source, length, destination);
    }
    std::array<byte_lookup::Avx512Map, MaxReplacementLength> characterMaps;
    for (std::size_t k = 0; k < MaxReplacementLength; ++k) {
        characterMaps[k] = byte_lookup::LoadAvx512Map(map.characters[k]);
    }
    const byte_lookup::Avx512Map lengthMap = byte_lookup::LoadAvx512Map(map.lengths);
    const __m512i owners = _mm512_loadu_si512(Owners.data());
    const __m512i characterIndexes = _mm512_loadu_si512(CharacterIndexes.data());
    const __m512i pairIndexes = _mm512_loadu_si512(PairIndexes.data());
    const __m512i twoOwners[2] = {_mm512_loadu_si512(TwoOwners[0].data()),
                                  _mm512_loadu_si512(TwoOwners[1].data())};
    const __m512i twoPairIndexes[2] = {_mm512_loadu_si512(TwoPairIndexes[0].data()),
                                       _mm512_loadu_si512(TwoPairIndexes[1].data())};
    const __m512i twoCharacterIndexes = _mm512_loadu_si512(TwoCharacterIndexes.data());
    std::size_t i = 0;
    for (; i + 64 <= length; i += 64) {
        const __m512i bytes = _mm512_loadu_si512(source + i);
        const __m512i lengths = byte_lookup::LookUp64(lengthMap, bytes);
        // Replacements of two characters at most (all of the transliteration's): half the
        // look-ups and squeezes.
        if (_mm512_cmpgt_epu8_mask(lengths, _mm512_set1_epi8(2)) == 0) {
            const __m512i first = byte_lookup::LookUp64(characterMaps[0], bytes);
            const __m512i second = byte_lookup::LookUp64(characterMaps[1], bytes);
            for (int half = 0; half < 2; ++half) {
                const __m512i spread =
                    _mm512_permutex2var_epi8(first, twoPairIndexes[half], second);
                const __m512i ownerLengths =
                    _mm512_permutex2var_epi8(lengths, twoOwners[half], lengths);
                const __mmask64 used = _mm512_cmpgt_epu8_mask(ownerLengths, twoCharacterIndexes);
                _mm512_storeu_si512(destination, _mm512_maskz_compress_epi8(used, spread));
                destination += _mm_popcnt_u64(used);
            }
            continue;
        }
        __m512i characters[MaxReplacementLength];
        for (std::size_t k = 0; k < MaxReplacementLength; ++k) {
            characters[k] = byte_lookup::LookUp64(characterMaps[k], bytes);
        }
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

} // namespace replacement_expansion

} // namespace convert
