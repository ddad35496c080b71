/*
 * Checks the fast text conversions against slower, simpler ones on arbitrary bytes and aborts at
 * the first difference, which the fuzzer records as a crash. Each input passes three stages: the
 * block converter on each vector path against ConvertUtf8, each conversion and its per-path form
 * against the plain reference, and last the byte pair tables. The list of paths is made once per
 * process and serves the first two stages.
 */
#include "convert/ReplacementExpansion.h"
#include "convert/UnicodeText.h"
#include "reference/ReferenceScan.h"
#include "reference/VectorPaths.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The paths this processor runs; those it lacks are named once, as the run does not cover them.
std::vector<convert::VectorPath> PathsToCheck() {
    const std::string lacked = reference::PathsThisProcessorLacks();
    if (!lacked.empty()) {
        std::fprintf(stderr, "not checked on this processor, which cannot run them: %s\n",
                     lacked.c_str());
    }
    return reference::PathsThisProcessorRuns();
}

// The table of byte pairs, which only texts of a megabyte and more go through, on the bytes as
// they come.
void CheckReplacementPairs(std::string_view text) {
    using convert::replacement_expansion::ReplacementPairs;
    // Built on the first call and kept, so later inputs don't pay for the tables again.
    static const struct {
        std::unique_ptr<const ReplacementPairs> pairs;
        std::string (*plain)(std::string_view text);
    } tables[] = {
        {std::make_unique<const ReplacementPairs>(convert::TranslitMap), reference::Transliterate},
        {std::make_unique<const ReplacementPairs>(convert::LookalikeMap),
         reference::LookalikeLatin},
    };
    for (const auto& table : tables) {
        // The last byte is a guard. A text of n bytes may grow to MaxReplacementLength * n bytes,
        // and the one after them must still be '#' when Expand returns. An empty text leaves room
        // for the guard alone.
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
    static const std::vector<convert::VectorPath> paths = PathsToCheck();
    // The bytes as UTF-8: each path in blocks against the character-by-character scan.
    for (const auto& conversion : reference::AllConversions) {
        // The conversions append, so text already in the output has to survive them.
        std::string expected = "prefix";
        convert::ConvertUtf8(text, conversion.fast, expected);
        const bool oneForOne = convert::IsOneForOne(conversion.fast);
        for (const convert::VectorPath path : paths) {
            std::string result = "prefix";
            convert::ConvertUtf8InBlocks(text, conversion.fast, oneForOne, result, path);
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
            // Reset for each path, or the results would pile up behind one another.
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
