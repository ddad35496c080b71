#pragma once

#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TESVAR_X86_LOOKUP 1
#include <immintrin.h>
#endif

// The instructions the inner loops of the conversions run on. The program takes the fastest
// the processor has; the tests and the benchmarks name each path in turn. Header-only so that
// the code page recodings use it too without a link dependency.
namespace convert {

enum class VectorPath {
    Plain,
    Avx2,
    Avx512, // F, BW, VBMI and VBMI2
};

inline bool Runs(VectorPath path) {
#ifdef TESVAR_X86_LOOKUP
    // The first conversion may run before the runtime's own feature detection has.
    __builtin_cpu_init();
    switch (path) {
    case VectorPath::Plain:
        return true;
    case VectorPath::Avx2:
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    case VectorPath::Avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
               __builtin_cpu_supports("popcnt");
    }
    return false;
#else
    return path == VectorPath::Plain;
#endif
}

// Plain first, the fastest last.
inline std::vector<VectorPath> PathsThisProcessorRuns() {
    std::vector<VectorPath> paths;
    for (const VectorPath path : {VectorPath::Plain, VectorPath::Avx2, VectorPath::Avx512}) {
        if (Runs(path)) {
            paths.push_back(path);
        }
    }
    return paths;
}

inline VectorPath FastestPath() {
    static const VectorPath fastest = PathsThisProcessorRuns().back();
    return fastest;
}

inline const char* NameOf(VectorPath path) {
    switch (path) {
    case VectorPath::Plain:
        return "Plain";
    case VectorPath::Avx2:
        return "Avx2";
    case VectorPath::Avx512:
        return "Avx512";
    }
    return "?";
}

} // namespace convert
