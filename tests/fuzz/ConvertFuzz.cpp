#include "reference/ReferenceScan.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& conversion : reference::AllConversions) {
        std::string result = "prefix";
        conversion.fast(text, result);
        if (result != "prefix" + conversion.plain(text)) {
            std::abort();
        }
    }
    return 0;
}
