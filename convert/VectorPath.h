#pragma once

#include <array>
#include <optional>
#include <string_view>

// The instructions the inner loops of the conversions run on. The program takes the path
// ChosenPath() names; the tests and the benchmarks name each path in turn.
namespace convert {

enum class VectorPath {
    Plain,
    Avx2,
    Avx512, // F, BW, VBMI and VBMI2, with BMI2
};

inline constexpr std::array<VectorPath, 3> EveryVectorPath = {VectorPath::Plain, VectorPath::Avx2,
                                                              VectorPath::Avx512};

const char* NameOf(VectorPath path);
std::optional<VectorPath> PathNamed(std::string_view name);

// Whether this processor has the path's instructions (and this build its loops).
bool Runs(VectorPath path);

// The environment variable that makes the program take one path, named as NameOf names it.
inline constexpr const char* VectorPathVariable = "TESVAR_VECTOR_PATH";

// The path the variable names, else the fastest this processor runs; decided at the first call.
// A path the processor cannot run, or a name of none, is reported on the standard error and
// the fastest taken instead.
VectorPath ChosenPath();

} // namespace convert
