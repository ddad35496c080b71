/*
 * Checks convert::Recoding between pairs of character sets, using round trips, the system's iconv
 * as an independent judge, and hand-made cases of text the target cannot hold. Recoded converts a
 * whole text in one call; SystemRecoded sends the same text through a temporary file and a pipe.
 * KeptBack is tested separately, since it concerns text that arrives in pieces and may end inside
 * a UTF-8 character.
 */
#include "convert/Recoding.h"

#include "TestText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using convert::Charset;

std::string Recoded(Charset from, Charset to, std::string_view text) {
    std::string result;
    convert::Recoding(from, to).Convert(text, result);
    return result;
}

std::string EveryByte() {
    std::string bytes;
    for (unsigned byte = 0; byte < 256; ++byte) {
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

// The system's own converter: empty when it cannot convert the whole text.
std::string SystemRecoded(Charset from, Charset to, std::string_view text) {
    const std::string path = testing::TempDir() + "recoding-text";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    // The names from CharsetName go straight into the command, so each must also be a name iconv
    // accepts.
    const std::string command = "iconv -f " + std::string(convert::CharsetName(from)) + " -t " +
                                std::string(convert::CharsetName(to)) + " " + path + " 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, got);
    }
    // A failing exit status discards whatever was already read, so a partial conversion cannot
    // pass for a whole one.
    return ::pclose(pipe) == 0 ? out : std::string();
}

TEST(Recoding, EveryByteSurvivesATripThroughUtf8) {
    for (const Charset page : convert::AllCharsets) {
        // UTF-8 is skipped because a run of all byte values is not valid UTF-8, so it could not
        // come back unchanged.
        if (page == Charset::Utf8) {
            continue;
        }
        const std::string utf8 = Recoded(page, Charset::Utf8, EveryByte());
        EXPECT_EQ(Recoded(Charset::Utf8, page, utf8), EveryByte()) << convert::CharsetName(page);
    }
}

// Every byte the system's converter knows, both ways. It leaves 0x98 of 1251 and the gaps of
// 1252 undefined (these keep their C1 control here) and still has the code page's older
// characters at 0xA2 and 0xFF of Mac Cyrillic, so those are left out.
TEST(Recoding, AgreesWithTheSystemConverter) {
    for (const Charset page : convert::AllCharsets) {
        if (page == Charset::Utf8) {
            continue;
        }
        std::string known;
        for (const char byte : EveryByte()) {
            const std::string utf8 = Recoded(page, Charset::Utf8, std::string(1, byte));
            // The characters U+0080 to U+009F are encoded as 0xC2 followed by 0x80 to 0x9F. Byte
            // 0x98 of 1251 gives C2 98 and is left out, while a no-break space gives C2 A0 and is
            // kept.
            const bool control = utf8.size() == 2 && utf8[0] == '\xC2' &&
                                 static_cast<unsigned char>(utf8[1]) < 0xA0 &&
                                 static_cast<unsigned char>(byte) >= 0x80;
            const bool older = page == Charset::MacCyrillic && (byte == '\xA2' || byte == '\xFF');
            if (!control && !older) {
                known += byte;
            }
        }
        const std::string utf8 = Recoded(page, Charset::Utf8, known);
        EXPECT_EQ(SystemRecoded(page, Charset::Utf8, known), utf8) << convert::CharsetName(page);
        // The way back starts from the UTF-8 that Recoding made, which the line above has compared
        // with the system's.
        EXPECT_EQ(SystemRecoded(Charset::Utf8, page, utf8), known) << convert::CharsetName(page);
    }
}

TEST(Recoding, WhatTheTargetCannotHoldBecomesAQuestionMark) {
    // A valid character the target lacks costs one question mark whatever its length, so the
    // four-byte emoji gives one, while malformed UTF-8 gives one for each byte here. The literal
    // "\xE9" "A" is split because A would otherwise be read as another hex digit. The explicit
    // length of 3 keeps the zero byte in the last case.
    const struct {
        Charset from;
        Charset to;
        std::string input;
        std::string expected;
    } cases[] = {
        {Charset::Utf8, Charset::Koi8R, Utf8(u8"€ё"), "?\xA3"},
        {Charset::Utf8, Charset::Cp866, Utf8(u8"ґ😀x"), "??x"},
        // Not UTF-8: each stray byte, a cut sequence, an overlong form.
        {Charset::Utf8, Charset::Cp1251, "\xFF\xD0\xC0\xAF\xD0", "?????"},
        {Charset::Utf8, Charset::Utf8, Utf8(u8"я\x80😀"), Utf8(u8"я?😀")},
        {Charset::Cp1252, Charset::Cp1251, "\xE9" "A", "?A"},
        {Charset::Koi8U, Charset::Koi8R, "\xA4\xA6", "??"}, // є and і
        {Charset::Cp866, Charset::Iso8859_5, std::string("\x8F\xB0\0", 3),
         std::string("\xBF?\0", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Recoded(c.from, c.to, c.input), c.expected)
            << convert::CharsetName(c.from) << " to " << convert::CharsetName(c.to);
    }
}

TEST(Recoding, OnlyACutUtf8CharacterIsKeptBack) {
    const convert::Recoding fromUtf8(Charset::Utf8, Charset::Cp1251);
    // 0xD0 opens a two-byte character, so one byte waits for the next piece; the emoji below has
    // three of its four bytes, so three wait. In a single-byte set such as 1251 no character can
    // be cut, and the answer is 0.
    EXPECT_EQ(fromUtf8.KeptBack("ab\xD0"), 1u);
    EXPECT_EQ(fromUtf8.KeptBack("ab\xF0\x9F\x98"), 3u);
    EXPECT_EQ(fromUtf8.KeptBack(Utf8(u8"яё")), 0u);
    EXPECT_EQ(convert::Recoding(Charset::Cp1251, Charset::Utf8).KeptBack("ab\xD0"), 0u);
}

TEST(Recoding, NamesAreTheFilters) {
    for (const Charset charset : convert::AllCharsets) {
        EXPECT_EQ(convert::CharsetNamed(convert::CharsetName(charset)), charset);
    }
    // Names are matched as spelled: this one in capitals is not found and gives an empty optional.
    EXPECT_EQ(convert::CharsetNamed("KOI8-R"), std::nullopt);
}

} // namespace
