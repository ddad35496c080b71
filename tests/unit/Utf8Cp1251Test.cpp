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
// ends of the vectors; every length up to three vectors, at several alignments. The last text
// has stretches of ASCII longer than the four vectors copied at once, beginning at each offset.
TEST(Utf8Cp1251, EveryEncoderWritesThePlainLoopsUtf8) {
    std::mt19937 random(11);
    const struct {
        unsigned othersIn64;
        std::size_t size;
        std::size_t asciiFrom, asciiTo;
    } sources[] = {{0, 200, 0, 0},  {1, 200, 0, 0},  {4, 200, 0, 0},
                   {16, 200, 0, 0}, {64, 200, 0, 0}, {16, 420, 13, 190}};
    for (const auto& [othersIn64, size, asciiFrom, asciiTo] : sources) {
        std::string source(size + EncoderSlack, '\0');
        for (std::size_t at = 0; at < source.size(); ++at) {
            const unsigned draw = random();
            const bool ascii = at >= asciiFrom && at < asciiTo;
            source[at] = static_cast<char>(ascii                    ? 0x20 + draw % 0x5F
                                           : draw % 64 < othersIn64 ? 0x80 + draw / 64 % 0x40
                                           : draw / 64 % 2 == 0     ? 0x20 + draw / 128 % 0x5F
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
