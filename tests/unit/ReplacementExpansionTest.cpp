#include "convert/ReplacementExpansion.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using convert::MaxReplacementLength;
using convert::ReplacementMap;

constexpr ReplacementMap Maps[] = {
    convert::MakeReplacementMap(convert::TranslitReplacements),
    convert::MakeReplacementMap(convert::LookalikeGlyphs),
};

std::vector<convert::replacement_expansion::Kernel> VectorKernelsThisProcessorRuns() {
    std::vector<convert::replacement_expansion::Kernel> kernels;
    for (const convert::VectorPath path : convert::PathsThisProcessorRuns()) {
        if (path != convert::VectorPath::Plain) {
            kernels.push_back(convert::replacement_expansion::KernelFor(path));
        }
    }
    return kernels;
}

std::string Expanded(convert::replacement_expansion::Kernel kernel, const ReplacementMap& map,
                     std::string_view source) {
    std::string room(MaxReplacementLength * source.size() + 1, '#');
    const char* end = kernel(map, source.data(), source.size(), room.data());
    EXPECT_EQ(room.back(), '#') << "wrote beyond its room";
    return room.substr(0, static_cast<std::size_t>(end - room.data()));
}

TEST(ReplacementExpansion, PlainKernelWritesEachReplacementInOrder) {
    EXPECT_EQ(Expanded(convert::replacement_expansion::Plain, Maps[1], "\xC6x \xDC"), "}I{ x   b ");
    EXPECT_EQ(Expanded(convert::replacement_expansion::Plain, Maps[0], "\xDC\xD9y"), "Shy");
}

// Every length up to a few blocks at several alignments, with bytes drawn mostly from the
// letters so that every replacement length occurs in every block.
TEST(ReplacementExpansion, VectorKernelsAgreeWithThePlainOne) {
    std::mt19937 random(11);
    std::string source(400, '\0');
    for (char& byte : source) {
        byte = static_cast<char>(random() % 4 == 0 ? random() : 0xC0 + random() % 64);
    }
    for (const auto kernel : VectorKernelsThisProcessorRuns()) {
        for (const ReplacementMap& map : Maps) {
            for (std::size_t offset = 0; offset < 64; offset += 13) {
                for (std::size_t length = 0; length + offset <= source.size(); ++length) {
                    const std::string_view part(source.data() + offset, length);
                    ASSERT_EQ(Expanded(kernel, map, part),
                              Expanded(convert::replacement_expansion::Plain, map, part))
                        << "offset " << offset << " length " << length;
                }
            }
        }
    }
}

} // namespace
