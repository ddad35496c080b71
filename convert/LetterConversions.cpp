#include "convert/LetterConversions.h"

#include "convert/ByteLookup.h"
#include "convert/ReplacementExpansion.h"
#include "convert/ReplacementMap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace convert {
namespace {

constexpr std::size_t ChunkSize = 4096;

// Eight lengths of at most four each add up to less than 256, so one multiplication adds them
// all into the top byte.
static_assert(8 * MaxReplacementLength < 256);

std::size_t SumOfBytes(const char* bytes, std::size_t count) {
    std::size_t sum = 0;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, bytes + i, 8);
        sum += (eight * 0x0101010101010101u) >> 56;
    }
    for (; i < count; ++i) {
        sum += static_cast<unsigned char>(bytes[i]);
    }
    return sum;
}

std::size_t ReplacedLength(std::string_view source, const ReplacementMap& map, VectorPath path) {
    std::size_t length = 0;
    char lengths[ChunkSize];
    while (!source.empty()) {
        const std::size_t count = std::min(source.size(), ChunkSize);
        LookUpBytes(map.lengths, source.data(), count, lengths, path);
        length += SumOfBytes(lengths, count);
        source.remove_prefix(count);
    }
    return length;
}

} // namespace

// The exact length is counted first so that the result grows once.
void ReplaceBytes(std::string_view source, std::string& result, const ReplacementMap& map,
                  VectorPath path) {
    result.reserve(result.size() + ReplacedLength(source, map, path));
    const replacement_expansion::Kernel expand = replacement_expansion::KernelFor(path);
    char buffer[ChunkSize * MaxReplacementLength];
    while (!source.empty()) {
        const std::size_t count = std::min(source.size(), ChunkSize);
        const char* end = expand(map, source.data(), count, buffer);
        result.append(buffer, static_cast<std::size_t>(end - buffer));
        source.remove_prefix(count);
    }
}

void Transliterate(std::string_view source, std::string& result) {
    ReplaceBytes(source, result, TranslitMap, FastestPath());
}

void LookalikeLatin(std::string_view source, std::string& result) {
    ReplaceBytes(source, result, LookalikeMap, FastestPath());
}

} // namespace convert
