#pragma once

#include "convert/ByteLookup.h"
#include "convert/ReplacementExpansion.h"
#include "convert/Utf8Cp1251.h"
#include "convert/VectorPath.h"

// The inner loops of every conversion on one path: the one place that says which loop serves
// which path.
namespace convert {

struct VectorKernels {
    byte_lookup::Kernel lookUp;
    byte_lookup::SumKernel sumOfLookUps;
    replacement_expansion::Kernel expand;
    // Without a byte compress, a long text expands faster through ReplacementPairs.
    bool expandsLongTextsByPairs;
    utf8_cp1251::Decoder decode;
    utf8_cp1251::Encoder encode;
};

// The plain loops for a path this build has no vector loops for.
const VectorKernels& KernelsFor(VectorPath path);

} // namespace convert
