#include "convert/LetterConversions.h"

#include "convert/ReplacementMap.h"

#include <algorithm>
#include <cstring>

namespace convert {
namespace {

constexpr ReplacementMap TranslitMap = MakeReplacementMap(TranslitReplacements);
constexpr ReplacementMap LookalikeMap = MakeReplacementMap(LookalikeGlyphs);

constexpr std::size_t ChunkSize = 4096;

std::size_t ReplacedLength(std::string_view source, const ReplacementMap& map) {
    std::size_t length = 0;
    for (const char byte : source) {
        length += map[static_cast<unsigned char>(byte)].length;
    }
    return length;
}

// The exact length is counted first so that the result grows once. Each entry's whole field
// is copied and the write position advances by its length; the buffer has room for the
// longest field per byte, so the copy never runs past it.
void ReplaceBytes(std::string_view source, std::string& result, const ReplacementMap& map) {
    result.reserve(result.size() + ReplacedLength(source, map));
    char buffer[ChunkSize * MaxReplacementLength];
    while (!source.empty()) {
        const std::size_t length = std::min(source.size(), ChunkSize);
        char* end = buffer;
        for (std::size_t i = 0; i < length; ++i) {
            const ReplacementEntry& entry = map[static_cast<unsigned char>(source[i])];
            std::memcpy(end, entry.text.data(), MaxReplacementLength);
            end += entry.length;
        }
        result.append(buffer, static_cast<std::size_t>(end - buffer));
        source.remove_prefix(length);
    }
}

} // namespace

void Transliterate(std::string_view source, std::string& result) {
    ReplaceBytes(source, result, TranslitMap);
}

void LookalikeLatin(std::string_view source, std::string& result) {
    ReplaceBytes(source, result, LookalikeMap);
}

} // namespace convert
