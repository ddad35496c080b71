/*
 * Settles which vector path the conversions take, from the environment or by probing the
 * processor. ChosenPath keeps the answer of DecidePath, which looks a given name up through
 * PathNamed and otherwise lets FastestPath try Runs on each path. NameOf supplies the spelling for
 * both the lookup and the path reported as taken.
 */
#include "convert/VectorPath.h"

#include "convert/X86Vectors.h"

#include <cstdio>
#include <cstdlib>

namespace convert {

const char* NameOf(VectorPath path) {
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

// The match is exact, case included: "Avx2" is found, "avx2" is not.
std::optional<VectorPath> PathNamed(std::string_view name) {
    for (const VectorPath path : EveryVectorPath) {
        if (name == NameOf(path)) {
            return path;
        }
    }
    return std::nullopt;
}

bool Runs(VectorPath path) {
#ifdef TESVAR_X86_VECTOR_KERNELS
    // The first conversion may run before the runtime's own feature detection has.
    __builtin_cpu_init();
    switch (path) {
    case VectorPath::Plain:
        return true;
    case VectorPath::Avx2:
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    case VectorPath::Avx512:
        // One absent feature rules the path out: with avx512f but no avx512vbmi2 the answer is
        // false.
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
               __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi2");
    }
    return false;
#else
    return path == VectorPath::Plain;
#endif
}

namespace {

VectorPath FastestPath() {
    VectorPath fastest = VectorPath::Plain;
    // The last path that runs wins, so EveryVectorPath must stay ordered from slowest to fastest.
    for (const VectorPath path : EveryVectorPath) {
        if (Runs(path)) {
            fastest = path;
        }
    }
    return fastest;
}

VectorPath DecidePath() {
    const char* name = std::getenv(VectorPathVariable);
    // A variable set to nothing counts as unset and gives no message.
    if (name == nullptr || *name == '\0') {
        return FastestPath();
    }
    const std::optional<VectorPath> named = PathNamed(name);
    if (named && Runs(*named)) {
        return *named;
    }
    const VectorPath fastest = FastestPath();
    std::fprintf(stderr,
                 named ? "%s=%s: this processor cannot run it; %s taken\n"
                       : "%s=%s: no such path (Plain, Avx2, Avx512); %s taken\n",
                 VectorPathVariable, name, NameOf(fastest));
    return fastest;
}

} // namespace

VectorPath ChosenPath() {
    static const VectorPath chosen = DecidePath();
    return chosen;
}

} // namespace convert
