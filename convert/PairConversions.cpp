#include "convert/PairConversions.h"

#include "convert/ConversionsOnPath.h"
#include "convert/VectorKernels.h"

#include <algorithm>

namespace convert {
namespace {

// Converted through a buffer that stays in the first-level cache and appended from there: the
// result is written once, with no zero fill before it.
constexpr std::size_t ChunkSize = 4096;

} // namespace

void SubstituteByTable(std::string_view source, std::string& result, const ByteMap& map) {
    SubstituteByTable(source, result, map, ChosenPath());
}

void SubstituteBytes(const ByteMap& map, const char* source, std::size_t length,
                     char* destination) {
    KernelsFor(ChosenPath()).lookUp(map, source, length, destination);
}

void SubstituteByTable(std::string_view source, std::string& result, const ByteMap& map,
                       VectorPath path) {
    const byte_lookup::Kernel kernel = KernelsFor(path).lookUp;
    result.reserve(result.size() + source.size());
    char buffer[ChunkSize];
    while (!source.empty()) {
        const std::size_t length = std::min(source.size(), ChunkSize);
        kernel(map, source.data(), length, buffer);
        result.append(buffer, length);
        source.remove_prefix(length);
    }
}

void SwapLayouts(std::string_view source, std::string& result) {
    SubstituteByTable(source, result, LayoutSwapMap);
}

void RusLayoutToEng(std::string_view source, std::string& result) {
    SubstituteByTable(source, result, RusToEngMap);
}

void EngLayoutToRus(std::string_view source, std::string& result) {
    SubstituteByTable(source, result, EngToRusMap);
}

void SwapCase(std::string_view source, std::string& result) {
    SubstituteByTable(source, result, CaseMap);
}

} // namespace convert
