/*
 * Maps a vector path to its table of inner loops. The tables are compile-time constants with
 * static storage, so the returned reference stays valid. Nothing here asks the processor: a caller
 * must know from Runs that the path can execute.
 */
#include "convert/VectorKernels.h"

namespace convert {

const VectorKernels& KernelsFor(VectorPath path) {
    static constexpr VectorKernels Plain = {
        byte_lookup::Plain,       byte_lookup::SumPlain,    replacement_expansion::Plain, true,
        utf8_cp1251::DecodePlain, utf8_cp1251::EncodePlain,
    };
#ifdef TESVAR_X86_VECTOR_KERNELS
    // AVX2 has no byte compress to squeeze the replacements together.
    static constexpr VectorKernels Avx2 = {
        byte_lookup::Avx2,       byte_lookup::SumAvx2,    replacement_expansion::Plain, true,
        utf8_cp1251::DecodeAvx2, utf8_cp1251::EncodeAvx2,
    };
    static constexpr VectorKernels Avx512 = {
        byte_lookup::Avx512Vbmi,
        byte_lookup::SumAvx512Vbmi,
        replacement_expansion::Avx512Vbmi2,
        false,
        utf8_cp1251::DecodeAvx512,
        utf8_cp1251::EncodeAvx512,
    };
    switch (path) {
    case VectorPath::Plain:
        return Plain;
    case VectorPath::Avx2:
        return Avx2;
    case VectorPath::Avx512:
        return Avx512;
    }
#endif
    (void)path;
    // Reached for any path in a build without vector loops.
    return Plain;
}

} // namespace convert
