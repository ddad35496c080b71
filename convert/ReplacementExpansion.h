#pragma once

#include "convert/ByteLookup.h"
#include "convert/ReplacementMap.h"

#include <cstddef>

// Writes the replacement of every source byte, in order, from `destination` on and returns the
// end of what it wrote. `destination` must have room for MaxReplacementLength bytes per source
// byte: the loops copy whole fields and let the next replacement overwrite the unused part.
namespace convert {
namespace replacement_expansion {

using Kernel = char* (*)(const ReplacementMap& map, const char* source, std::size_t length,
                         char* destination);

char* Plain(const ReplacementMap& map, const char* source, std::size_t length, char* destination);

#ifdef TESVAR_X86_LOOKUP
char* Avx512Vbmi2(const ReplacementMap& map, const char* source, std::size_t length,
                  char* destination);
#endif

Kernel KernelFor(VectorPath path);

} // namespace replacement_expansion

} // namespace convert
