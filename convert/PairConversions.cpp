#include "convert/PairConversions.h"

#include "convert/ConversionsOnPath.h"
#include "convert/VectorKernels.h"

namespace convert {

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
    // Written straight into the result, which grows without a zero fill first. GCC 12's library
    // hands the operation the capacity rather than the size asked for, so the size is returned
    // as asked.
    const std::size_t start = result.size();
    const std::size_t size = start + source.size();
    result.resize_and_overwrite(size, [&](char* data, std::size_t) {
        kernel(map, source.data(), source.size(), data + start);
        return size;
    });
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
