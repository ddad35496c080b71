#pragma once

#include "convert/ByteMap.h"
#include "convert/X86Vectors.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// destination[i] = map[source[i]] for every i < length: the inner loop of every one-for-one
// conversion and recoding. A plain loop does about one byte per cycle, so there are loops for
// the processor's vector instructions too; VectorKernels picks one.
namespace convert {
namespace byte_lookup {

using Kernel = void (*)(const ByteMap& map, const char* source, std::size_t length,
                        char* destination);

inline void Plain(const ByteMap& map, const char* source, std::size_t length, char* destination) {
    for (std::size_t i = 0; i < length; ++i) {
        destination[i] = map[static_cast<unsigned char>(source[i])];
    }
}

// The sum of the entries of every source byte.
using SumKernel = std::size_t (*)(const ByteMap& map, const char* source, std::size_t length);

inline std::size_t SumPlain(const ByteMap& map, const char* source, std::size_t length) {
    std::size_t sum = 0;
    for (std::size_t i = 0; i < length; ++i) {
        sum += static_cast<unsigned char>(map[static_cast<unsigned char>(source[i])]);
    }
    return sum;
}

// The value most entries hold, the lowest if several do equally.
inline char MostCommonEntry(const ByteMap& map) {
    std::array<int, 256> counts{};
    for (const char entry : map) {
        ++counts[static_cast<unsigned char>(entry)];
    }
    int common = 0;
    for (int value = 1; value < 256; ++value) {
        if (counts[value] > counts[common]) {
            common = value;
        }
    }
    return static_cast<char>(common);
}

#ifdef TESVAR_X86_VECTOR_KERNELS

// One shuffle serves the 16 entries of a row (one high nibble), and zeroes the lanes whose
// index has its top bit set. The index of row k is the byte less 16 k: its top bit is clear for
// the byte's own row and the seven rows before it, within the byte's half of the map. Each row
// is therefore stored XORed with the one before, so that the XOR of the rows a byte sees is its
// own row, and the top bit of the byte picks the half. The rows hold each entry XORed with a
// base: rows that give every byte its base then store nothing and are skipped. The base is the
// byte itself for maps that leave most bytes as they are, as the conversions' maps do, or one
// value that most entries share.
struct Avx2Rows {
    struct Row {
        __m256i delta;
        __m256i offset; // 16 k in every byte
    };
    Row rows[16];
    int lowCount = 0;  // rows[0, lowCount) serve bytes below 0x80
    int highCount = 0; // rows[8, 8 + highCount) serve the rest
};

TESVAR_TARGET_AVX2 inline Avx2Rows LoadAvx2Rows(const ByteMap& map,
                                                std::optional<char> sharedBase = std::nullopt) {
    Avx2Rows rows;
    __m128i previous = _mm_setzero_si128();
    const __m128i identity = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (int high = 0; high < 16; ++high) {
        const __m128i entries =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(map.data() + 16 * high));
        const __m128i bases =
            sharedBase ? _mm_set1_epi8(*sharedBase)
                       : _mm_add_epi8(identity, _mm_set1_epi8(static_cast<char>(16 * high)));
        const __m128i row = _mm_xor_si128(entries, bases);
        const __m128i delta = high % 8 == 0 ? row : _mm_xor_si128(row, previous);
        previous = row;
        if (_mm_testz_si128(delta, delta)) {
            continue;
        }
        int& count = high < 8 ? rows.lowCount : rows.highCount;
        rows.rows[(high < 8 ? 0 : 8) + count++] = {_mm256_broadcastsi128_si256(delta),
                                                   _mm256_set1_epi8(static_cast<char>(16 * high))};
    }
    return rows;
}

// Each byte's entry XORed with its base, for N vectors at a time: each row is loaded once for
// all of them, and their chains are independent.
template <std::size_t N>
TESVAR_TARGET_AVX2 inline void LookUpDeltas(const Avx2Rows& rows, const __m256i (&bytes)[N],
                                            __m256i (&deltas)[N]) {
    __m256i low[N], high[N];
#pragma GCC unroll 4
    for (std::size_t v = 0; v < N; ++v) {
        low[v] = high[v] = _mm256_setzero_si256();
    }
    for (int r = 0; r < rows.lowCount; ++r) {
        const Avx2Rows::Row row = rows.rows[r];
#pragma GCC unroll 4
        for (std::size_t v = 0; v < N; ++v) {
            const __m256i index = _mm256_sub_epi8(bytes[v], row.offset);
            low[v] = _mm256_xor_si256(low[v], _mm256_shuffle_epi8(row.delta, index));
        }
    }
    for (int r = 8; r < 8 + rows.highCount; ++r) {
        const Avx2Rows::Row row = rows.rows[r];
#pragma GCC unroll 4
        for (std::size_t v = 0; v < N; ++v) {
            const __m256i index = _mm256_sub_epi8(bytes[v], row.offset);
            high[v] = _mm256_xor_si256(high[v], _mm256_shuffle_epi8(row.delta, index));
        }
    }
#pragma GCC unroll 4
    for (std::size_t v = 0; v < N; ++v) {
        deltas[v] = _mm256_blendv_epi8(low[v], high[v], bytes[v]);
    }
}

constexpr std::size_t Avx2Vectors = 4;

// Streamed stores skip reading each line of the destination before writing it, and keep the
// caches for the source; they pay only on a destination larger than the caches, which the
// stores would leave for memory anyway.
inline constexpr std::size_t StreamedFrom = 8 << 20;

// Bytes before the first multiple of `alignment` in `destination`, at most `length`.
inline std::size_t BytesBeforeAligned(const char* destination, std::size_t alignment,
                                      std::size_t length) {
    const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(destination) % alignment;
    return std::min(length, misalignment == 0 ? 0 : alignment - misalignment);
}

template <bool Streamed>
TESVAR_TARGET_AVX2 inline void LookUp128(const Avx2Rows& rows, const char* source,
                                         char* destination) {
    __m256i bytes[Avx2Vectors], deltas[Avx2Vectors];
#pragma GCC unroll 4
    for (std::size_t v = 0; v < Avx2Vectors; ++v) {
        bytes[v] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 32 * v));
    }
    LookUpDeltas(rows, bytes, deltas);
#pragma GCC unroll 4
    for (std::size_t v = 0; v < Avx2Vectors; ++v) {
        const __m256i entries = _mm256_xor_si256(bytes[v], deltas[v]);
        if constexpr (Streamed) {
            _mm256_stream_si256(reinterpret_cast<__m256i*>(destination + 32 * v), entries);
        } else {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + 32 * v), entries);
        }
    }
}

// Below this the rows cost more to set up than the plain loop takes: a short run between
// characters 1251 lacks goes byte by byte.
inline constexpr std::size_t Avx2WorthFrom = 256;

TESVAR_TARGET_AVX2 inline void Avx2(const ByteMap& map, const char* source, std::size_t length,
                                    char* destination) {
    if (length < Avx2WorthFrom) {
        Plain(map, source, length, destination);
        return;
    }
    const Avx2Rows rows = LoadAvx2Rows(map);
    std::size_t i = 0;
    if (length >= StreamedFrom) {
        i = BytesBeforeAligned(destination, 32, length);
        Plain(map, source, i, destination);
        for (; i + 32 * Avx2Vectors <= length; i += 32 * Avx2Vectors) {
            LookUp128<true>(rows, source + i, destination + i);
        }
        _mm_sfence();
    }
    for (; i + 32 * Avx2Vectors <= length; i += 32 * Avx2Vectors) {
        LookUp128<false>(rows, source + i, destination + i);
    }
    Plain(map, source + i, length - i, destination + i);
}

// A summed map mostly holds one value (the lengths of the letter replacements are 1 but for the
// letters), so the rows hold each entry XORed with the most common one and few remain.
TESVAR_TARGET_AVX2 inline std::size_t SumAvx2(const ByteMap& map, const char* source,
                                              std::size_t length) {
    // Finding the common value reads the whole map twice.
    if (length < 4 * Avx2WorthFrom) {
        return SumPlain(map, source, length);
    }
    const char common = MostCommonEntry(map);
    const Avx2Rows rows = LoadAvx2Rows(map, common);
    const __m256i commons = _mm256_set1_epi8(common);
    __m256i sums = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 32 * Avx2Vectors <= length; i += 32 * Avx2Vectors) {
        __m256i bytes[Avx2Vectors], deltas[Avx2Vectors];
#pragma GCC unroll 4
        for (std::size_t v = 0; v < Avx2Vectors; ++v) {
            bytes[v] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i + 32 * v));
        }
        LookUpDeltas(rows, bytes, deltas);
#pragma GCC unroll 4
        for (std::size_t v = 0; v < Avx2Vectors; ++v) {
            const __m256i entries = _mm256_xor_si256(deltas[v], commons);
            sums = _mm256_add_epi64(sums, _mm256_sad_epu8(entries, _mm256_setzero_si256()));
        }
    }
    alignas(32) std::uint64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), sums);
    return lanes[0] + lanes[1] + lanes[2] + lanes[3] + SumPlain(map, source + i, length - i);
}

// A map held in four registers of 64 entries each.
struct Avx512Map {
    __m512i quarters[4];
};

TESVAR_TARGET_AVX512VBMI inline Avx512Map LoadAvx512Map(const ByteMap& map) {
    return {{_mm512_loadu_si512(map.data()), _mm512_loadu_si512(map.data() + 64),
             _mm512_loadu_si512(map.data() + 128), _mm512_loadu_si512(map.data() + 192)}};
}

// Two 128-entry permutes, one per half of the map, and the top bit of each byte picks between
// them: 64 bytes in four instructions.
TESVAR_TARGET_AVX512VBMI inline __m512i LookUp64(const Avx512Map& map, __m512i bytes) {
    const __m512i lowHalf = _mm512_permutex2var_epi8(map.quarters[0], bytes, map.quarters[1]);
    const __m512i highHalf = _mm512_permutex2var_epi8(map.quarters[2], bytes, map.quarters[3]);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(bytes), lowHalf, highHalf);
}

TESVAR_TARGET_AVX512VBMI inline void Avx512Vbmi(const ByteMap& map, const char* source,
                                                std::size_t length, char* destination) {
    const Avx512Map registers = LoadAvx512Map(map);
    std::size_t i = 0;
    if (length >= StreamedFrom) {
        i = BytesBeforeAligned(destination, 64, length);
        Plain(map, source, i, destination);
        for (; i + 64 <= length; i += 64) {
            _mm512_stream_si512(reinterpret_cast<__m512i*>(destination + i),
                                LookUp64(registers, _mm512_loadu_si512(source + i)));
        }
        _mm_sfence();
    }
    for (; i + 64 <= length; i += 64) {
        _mm512_storeu_si512(destination + i, LookUp64(registers, _mm512_loadu_si512(source + i)));
    }
    Plain(map, source + i, length - i, destination + i);
}

TESVAR_TARGET_AVX512VBMI inline std::size_t SumAvx512Vbmi(const ByteMap& map, const char* source,
                                                          std::size_t length) {
    const Avx512Map registers = LoadAvx512Map(map);
    __m512i sums = _mm512_setzero_si512();
    std::size_t i = 0;
    for (; i + 64 <= length; i += 64) {
        const __m512i entries = LookUp64(registers, _mm512_loadu_si512(source + i));
        sums = _mm512_add_epi64(sums, _mm512_sad_epu8(entries, _mm512_setzero_si512()));
    }
    // Through memory: GCC 12's headers for the reduction and the extraction of halves warn of
    // an uninitialised value.
    alignas(64) std::uint64_t lanes[8];
    _mm512_store_si512(lanes, sums);
    std::size_t sum = SumPlain(map, source + i, length - i);
    for (const std::uint64_t lane : lanes) {
        sum += lane;
    }
    return sum;
}

#endif

} // namespace byte_lookup
} // namespace convert
