#include "convert/Utf8Cp1251.h"
#include "convert/VectorKernels.h"
#include "tests/reference/VectorPaths.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

namespace {

using convert::utf8_cp1251::EncoderSlack;

// Each encoder on every path writes exactly the plain loop's UTF-8 and returns its end: texts of
// ASCII and Russian letters (which the vector loops take whole) with more and more of the other
// bytes (two- and three-byte characters among 0x80…0xBF), so that every mix of lengths meets the
// ends of the vectors; every length up to three vectors, at several alignments.
TEST(Utf8Cp1251, EveryEncoderWritesThePlainLoopsUtf8) {
    std::mt19937 random(11);
    for (const unsigned othersIn64 : {0u, 1u, 4u, 16u, 64u}) {
        std::string source(200 + EncoderSlack, '\0');
        for (char& byte : source) {
            const unsigned draw = random();
            byte = static_cast<char>(draw % 64 < othersIn64 ? 0x80 + draw / 64 % 0x40
                                     : draw / 64 % 2 == 0   ? 0x20 + draw / 128 % 0x5F
                                                            : 0xC0 + draw / 128 % 0x40);
        }
        for (const convert::VectorPath path : reference::PathsThisProcessorRuns()) {
            const convert::utf8_cp1251::Encoder encode = convert::KernelsFor(path).encode;
            for (std::size_t offset = 0; offset < 64; offset += 13) {
                for (std::size_t length = 0; length + offset + EncoderSlack <= source.size();
                     ++length) {
                    const std::string_view bytes(source.data() + offset, length);
                    std::string expected(3 * length + EncoderSlack, '\0');
                    expected.resize(static_cast<std::size_t>(
                        convert::utf8_cp1251::EncodePlain(bytes, expected.data()) -
                        expected.data()));
                    std::string utf8(3 * length + EncoderSlack, '\0');
                    utf8.resize(static_cast<std::size_t>(encode(bytes, utf8.data()) - utf8.data()));
                    ASSERT_EQ(utf8, expected)
                        << convert::NameOf(path) << ", " << othersIn64 << " in 64"
                        << " offset " << offset << " length " << length;
                }
            }
        }
    }
}

} // namespace
