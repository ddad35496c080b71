#include "convert/ReplacementExpansion.h"
#include "convert/UnicodeText.h"
#include "reference/ReferenceScan.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Each conversion applied to UTF-8 in blocks, prepared once.
std::vector<convert::Utf8Conversion> PrepareUtf8Conversions() {
    std::vector<convert::Utf8Conversion> prepared;
    for (const auto& conversion : reference::AllConversions) {
        prepared.emplace_back(conversion.fast);
    }
    return prepared;
}

// The table of byte pairs, which only texts of a megabyte and more go through, on the bytes as
// they come.
void CheckReplacementPairs(std::string_view text) {
    using convert::replacement_expansion::ReplacementPairs;
    static const struct {
        std::unique_ptr<const ReplacementPairs> pairs;
        std::string (*plain)(std::string_view text);
    } tables[] = {
        {std::make_unique<const ReplacementPairs>(convert::TranslitMap), reference::Transliterate},
        {std::make_unique<const ReplacementPairs>(convert::LookalikeMap),
         reference::LookalikeLatin},
    };
    for (const auto& table : tables) {
        std::string room(convert::MaxReplacementLength * text.size() + 1, '#');
        const char* end = table.pairs->Expand(text.data(), text.size(), room.data());
        if (room.back() != '#' ||
            std::string_view(room.data(), static_cast<std::size_t>(end - room.data())) !=
                table.plain(text)) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const std::vector<convert::VectorPath> paths = convert::PathsThisProcessorRuns();
    // The bytes as UTF-8: each path in blocks against the character-by-character scan.
    static const std::vector<convert::Utf8Conversion> utf8 = PrepareUtf8Conversions();
    for (std::size_t k = 0; k < utf8.size(); ++k) {
        std::string expected = "prefix";
        convert::ConvertUtf8(text, reference::AllConversions[k].fast, expected);
        for (const convert::VectorPath path : paths) {
            std::string result = "prefix";
            utf8[k].Convert(text, result, path);
            if (result != expected) {
                std::abort();
            }
        }
    }
    for (const auto& conversion : reference::AllConversions) {
        const std::string expected = "prefix" + conversion.plain(text);
        std::string result = "prefix";
        conversion.fast(text, result);
        if (result != expected) {
            std::abort();
        }
        for (const convert::VectorPath path : paths) {
            result = "prefix";
            conversion.onPath(text, result, path);
            if (result != expected) {
                std::abort();
            }
        }
    }
    CheckReplacementPairs(text);
    return 0;
}
