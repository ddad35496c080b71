#pragma once

#include "convert/ByteMap.h"
#include "convert/VectorPath.h"

#include <cstddef>

// destination[i] = map[source[i]] for every i < length: the inner loop of every one-for-one
// conversion and recoding. A plain loop does about one byte per cycle, so the widest vector
// instructions the processor has are chosen once, at the first call. Header-only so that the
// code page recodings use it too without a link dependency.
namespace convert {
namespace byte_lookup {

using Kernel = void (*)(const ByteMap& map, const char* source, std::size_t length,
                        char* destination);

inline void Plain(const ByteMap& map, const char* source, std::size_t length, char* destination) {
    for (std::size_t i = 0; i < length; ++i) {
        destination[i] = map[static_cast<unsigned char>(source[i])];
    }
}

#ifdef TESVAR_X86_LOOKUP

#define TESVAR_TARGET_AVX2 __attribute__((target("avx2,popcnt")))

// One shuffle serves the 16 entries of a row (one high nibble), and zeroes the lanes whose
// index has its top bit set. The index of row k is the byte less 16 k: its top bit is clear for
// the byte's own row and the seven rows before it, within the byte's half of the map. Each row
// is therefore stored XORed with the one before, so that the XOR of the rows a byte sees is its
// own row, and the top bit of the byte picks the half. The rows hold each entry XORed with its
// byte: rows that leave every byte as it is then store nothing and are skipped, and most rows
// of the conversions' maps do.
struct Avx2Rows {
    struct Row {
        __m256i delta;
        __m256i offset; // 16 k in every byte
    };
    Row rows[16];
    int lowCount = 0;  // rows[0, lowCount) serve bytes below 0x80
    int highCount = 0; // rows[8, 8 + highCount) serve the rest
};

TESVAR_TARGET_AVX2 inline Avx2Rows LoadAvx2Rows(const ByteMap& map) {
    Avx2Rows rows;
    __m128i previous = _mm_setzero_si128();
    const __m128i identity = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (int high = 0; high < 16; ++high) {
        const __m128i entries =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(map.data() + 16 * high));
        const __m128i bytes = _mm_add_epi8(identity, _mm_set1_epi8(static_cast<char>(16 * high)));
        const __m128i row = _mm_xor_si128(entries, bytes);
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

// Four vectors at a time: each row is loaded once for all four, and their chains are
// independent.
constexpr std::size_t Avx2Vectors = 4;

TESVAR_TARGET_AVX2 inline void LookUp128(const Avx2Rows& rows, const char* source,
                                         char* destination) {
    __m256i bytes[Avx2Vectors], low[Avx2Vectors], high[Avx2Vectors];
#pragma GCC unroll 4
    for (std::size_t v = 0; v < Avx2Vectors; ++v) {
        bytes[v] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 32 * v));
        low[v] = high[v] = _mm256_setzero_si256();
    }
    for (int r = 0; r < rows.lowCount; ++r) {
        const Avx2Rows::Row row = rows.rows[r];
#pragma GCC unroll 4
        for (std::size_t v = 0; v < Avx2Vectors; ++v) {
            const __m256i index = _mm256_sub_epi8(bytes[v], row.offset);
            low[v] = _mm256_xor_si256(low[v], _mm256_shuffle_epi8(row.delta, index));
        }
    }
    for (int r = 8; r < 8 + rows.highCount; ++r) {
        const Avx2Rows::Row row = rows.rows[r];
#pragma GCC unroll 4
        for (std::size_t v = 0; v < Avx2Vectors; ++v) {
            const __m256i index = _mm256_sub_epi8(bytes[v], row.offset);
            high[v] = _mm256_xor_si256(high[v], _mm256_shuffle_epi8(row.delta, index));
        }
    }
#pragma GCC unroll 4
    for (std::size_t v = 0; v < Avx2Vectors; ++v) {
        const __m256i delta = _mm256_blendv_epi8(low[v], high[v], bytes[v]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + 32 * v),
                            _mm256_xor_si256(bytes[v], delta));
    }
}

TESVAR_TARGET_AVX2 inline void Avx2(const ByteMap& map, const char* source, std::size_t length,
                                    char* destination) {
    const Avx2Rows rows = LoadAvx2Rows(map);
    std::size_t i = 0;
    for (; i + 32 * Avx2Vectors <= length; i += 32 * Avx2Vectors) {
        LookUp128(rows, source + i, destination + i);
    }
    Plain(map, source + i, length - i, destination + i);
}

#define TESVAR_TARGET_AVX512VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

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
    for (; i + 64 <= length; i += 64) {
        _mm512_storeu_si512(destination + i, LookUp64(registers, _mm512_loadu_si512(source + i)));
    }
    Plain(map, source + i, length - i, destination + i);
}

inline Kernel KernelFor(VectorPath path) {
    return path == VectorPath::Avx512 ? Avx512Vbmi : path == VectorPath::Avx2 ? Avx2 : Plain;
}

#else

inline Kernel KernelFor(VectorPath) {
    return Plain;
}

#endif

} // namespace byte_lookup

inline void LookUpBytes(const ByteMap& map, const char* source, std::size_t length,
                        char* destination, VectorPath path) {
    byte_lookup::KernelFor(path)(map, source, length, destination);
}

inline void LookUpBytes(const ByteMap& map, const char* source, std::size_t length,
                        char* destination) {
    static const byte_lookup::Kernel kernel = byte_lookup::KernelFor(FastestPath());
    kernel(map, source, length, destination);
}

} // namespace convert
