#include "reference/ReferenceScan.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const std::vector<convert::VectorPath> paths = convert::PathsThisProcessorRuns();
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
    return 0;
}
