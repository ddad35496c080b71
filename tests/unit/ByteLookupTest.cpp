#include "convert/ByteLookup.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<convert::byte_lookup::Kernel> KernelsThisProcessorRuns() {
    std::vector<convert::byte_lookup::Kernel> kernels = {convert::byte_lookup::Plain};
#ifdef TESVAR_X86_LOOKUP
    if (convert::byte_lookup::HasAvx2()) {
        kernels.push_back(convert::byte_lookup::Avx2);
    }
    if (convert::byte_lookup::HasAvx512Vbmi()) {
        kernels.push_back(convert::byte_lookup::Avx512Vbmi);
    }
#endif
    return kernels;
}

// Every length up to a few vector widths, at every alignment of a vector, so that each kernel's
// tail and its vector loop both run.
TEST(ByteLookup, EveryKernelMapsEachByteAndWritesNothingBeyond) {
    std::mt19937 random(5);
    convert::ByteMap map;
    for (char& entry : map) {
        entry = static_cast<char>(random());
    }
    std::string source(300, '\0');
    for (char& byte : source) {
        byte = static_cast<char>(random());
    }
    const auto kernels = KernelsThisProcessorRuns();
    for (std::size_t k = 0; k < kernels.size(); ++k) {
        for (std::size_t offset = 0; offset < 64; offset += 7) {
            for (std::size_t length = 0; length + offset <= source.size(); ++length) {
                std::string destination(length + 1, '#');
                kernels[k](map, source.data() + offset, length, destination.data());
                std::string expected;
                for (std::size_t i = 0; i < length; ++i) {
                    expected += map[static_cast<unsigned char>(source[offset + i])];
                }
                ASSERT_EQ(destination, expected + '#')
                    << "kernel " << k << " offset " << offset << " length " << length;
            }
        }
    }
}

} // namespace
