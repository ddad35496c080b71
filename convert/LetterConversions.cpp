#include "convert/LetterConversions.h"

#include "convert/ConversionsOnPath.h"
#include "convert/VectorKernels.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace convert {
namespace {

constexpr std::size_t ChunkSize = 4096;

// Where the last replacements that make up at least WriteOverrun bytes begin: up to there the
// loops may write straight into the result, as what they write past their end is overwritten.
std::size_t StartOfOverrunTail(std::string_view source, const ReplacementMap& map) {
    std::size_t start = source.size();
    std::size_t tailLength = 0;
    while (start > 0 && tailLength < replacement_expansion::WriteOverrun) {
        --start;
        tailLength += map.entries[static_cast<unsigned char>(source[start])].length;
    }
    return start;
}

} // namespace

// The exact length is counted first so that the result grows once; the replacements are then
// written in place, all but the last few, which go through a buffer so that nothing is written
// past the result.
void ReplaceBytes(std::string_view source, std::string& result, const ReplacementMap& map,
                  VectorPath path) {
    const VectorKernels& kernels = KernelsFor(path);
    const std::size_t start = result.size();
    const std::size_t length = kernels.sumOfLookUps(map.lengths, source.data(), source.size());
    // On the heap: more than half a megabyte.
    std::unique_ptr<const replacement_expansion::ReplacementPairs> pairs;
    if (kernels.expandsLongTextsByPairs &&
        source.size() >= replacement_expansion::ReplacementPairs::WorthFrom) {
        pairs = std::make_unique<const replacement_expansion::ReplacementPairs>(map);
    }
    const replacement_expansion::Kernel kernel = kernels.expand;
    const auto expand = [&](std::string_view part, char* destination) {
        return pairs ? pairs->Expand(part.data(), part.size(), destination)
                     : kernel(map, part.data(), part.size(), destination);
    };
    // The result grows without a zero fill first (and the size asked for is returned as asked,
    // as in SubstituteByTable).
    const std::size_t size = start + length;
    result.resize_and_overwrite(size, [&](char* data, std::size_t) {
        const std::size_t tailStart = StartOfOverrunTail(source, map);
        char* end = expand(source.substr(0, tailStart), data + start);
        std::string_view tail = source.substr(tailStart);
        char buffer[ChunkSize * MaxReplacementLength];
        while (!tail.empty()) {
            const std::size_t count = std::min(tail.size(), ChunkSize);
            const std::size_t written =
                static_cast<std::size_t>(expand(tail.substr(0, count), buffer) - buffer);
            std::memcpy(end, buffer, written);
            end += written;
            tail.remove_prefix(count);
        }
        return size;
    });
}

void Transliterate(std::string_view source, std::string& result) {
    ReplaceBytes(source, result, TranslitMap, ChosenPath());
}

void LookalikeLatin(std::string_view source, std::string& result) {
    ReplaceBytes(source, result, LookalikeMap, ChosenPath());
}

} // namespace convert
