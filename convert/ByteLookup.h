#pragma once

#include "convert/ByteMap.h"

#include <cstddef>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TESVAR_X86_LOOKUP 1
#include <immintrin.h>
#endif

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

// 16 shuffles of 16 entries each, one per high nibble; each keeps the lanes whose high nibble
// it serves.
__attribute__((target("avx2"))) inline void Avx2(const ByteMap& map, const char* source,
                                                 std::size_t length, char* destination) {
    __m256i rows[16];
    for (int high = 0; high < 16; ++high) {
        rows[high] = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(map.data() + 16 * high)));
    }
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    std::size_t i = 0;
    for (; i + 32 <= length; i += 32) {
        const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        const __m256i low = _mm256_and_si256(in, nibble);
        const __m256i high = _mm256_and_si256(_mm256_srli_epi16(in, 4), nibble);
        __m256i out = _mm256_setzero_si256();
        for (int row = 0; row < 16; ++row) {
            const __m256i mine = _mm256_cmpeq_epi8(high, _mm256_set1_epi8(static_cast<char>(row)));
            out = _mm256_or_si256(out, _mm256_and_si256(mine, _mm256_shuffle_epi8(rows[row], low)));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i), out);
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

inline bool HasAvx2() {
    return __builtin_cpu_supports("avx2");
}

inline bool HasAvx512Vbmi() {
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi");
}

inline Kernel Fastest() {
    // The first conversion may run before the runtime's own feature detection has.
    __builtin_cpu_init();
    return HasAvx512Vbmi() ? Avx512Vbmi : HasAvx2() ? Avx2 : Plain;
}

#else

inline Kernel Fastest() {
    return Plain;
}

#endif

} // namespace byte_lookup

inline void LookUpBytes(const ByteMap& map, const char* source, std::size_t length,
                        char* destination) {
    static const byte_lookup::Kernel kernel = byte_lookup::Fastest();
    kernel(map, source, length, destination);
}

} // namespace convert
