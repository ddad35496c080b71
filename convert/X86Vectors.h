#pragma once

// The vector kernels are x86 intrinsics compiled for instructions the baseline lacks, each
// function marked with the instructions it uses; another processor or compiler gets the plain
// loops only. Included by the kernels' own files only, never by what the program's other parts
// include.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TESVAR_X86_VECTOR_KERNELS 1
#include <immintrin.h>

#define TESVAR_TARGET_AVX2 __attribute__((target("avx2,popcnt")))
#define TESVAR_TARGET_AVX512VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))
#define TESVAR_TARGET_AVX512VBMI2                                                                  \
    __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,popcnt")))
#endif
