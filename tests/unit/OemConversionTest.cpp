/*
 * Checks OemToCharA and CharToOemA, which convert zero-terminated text between code page 866 and
 * Windows-1251. Two wrappers give them a buffer and return a string, so most tests compare whole
 * strings in both directions. The last test calls the functions directly to see which bytes of the
 * buffer they touch.
 */
#include "platform/core/OemConversion.h"
#include "TestText.h"

#include <gtest/gtest.h>

namespace {

std::string OemToChar(const std::string& text) {
    // One byte becomes one byte, so the result is as long as the text. The closing zero lands on
    // the string's own terminator, where writing a zero is allowed.
    std::string result(text.size(), '\0');
    OemToCharA(text.c_str(), result.data());
    return result;
}

std::string CharToOem(const std::string& text) {
    std::string result(text.size(), '\0');
    CharToOemA(text.c_str(), result.data());
    return result;
}

const std::u16string RussianLetters =
    u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя";

TEST(OemConversion, KnownPairs) {
    // Code page 866 splits the small letters: а to п end at 0xAF, р to я take 0xE0 to 0xEF. The
    // pairs test edges of these runs, then Ё, ё and №.
    const std::pair<char, char> oemAnsi[] = {
        {'\x80', '\xC0'}, {'\xE0', '\xF0'}, {'\xEF', '\xFF'},
        {'\xF0', '\xA8'}, {'\xF1', '\xB8'}, {'\xFC', '\xB9'},
    };
    for (const auto& [oem, ansi] : oemAnsi) {
        EXPECT_EQ(OemToChar(std::string(1, oem)), std::string(1, ansi));
        EXPECT_EQ(CharToOem(std::string(1, ansi)), std::string(1, oem));
    }
}

TEST(OemConversion, EveryRussianLetterStaysTheSameLetter) {
    const std::string ansi = Cp1251(RussianLetters);
    const std::string oem = Utf16ToBytes(CodePage::Oem866, RussianLetters);
    ASSERT_EQ(ansi.size(), 66u);
    EXPECT_EQ(CharToOem(ansi), oem);
    EXPECT_EQ(OemToChar(oem), ansi);
}

TEST(OemConversion, AsciiAndControlBytesAreKept) {
    std::string ascii;
    // Starts at 1 because a zero byte would end the text at once.
    for (int byte = 1; byte < 0x80; ++byte) {
        ascii += static_cast<char>(byte);
    }
    EXPECT_EQ(CharToOem(ascii), ascii);
    EXPECT_EQ(OemToChar(ascii), ascii);
}

TEST(OemConversion, WindowsTextSurvivesARoundTrip) {
    const std::string text = Cp1251(u"Привет,\tмир!\r\nЁлка — ёж?\r\n") + Cp1251(RussianLetters);
    // The dash exists in Windows-1251 but not in 866, so it is lost on the way out and stays a
    // question mark on the way back.
    const std::string expected =
        Cp1251(u"Привет,\tмир!\r\nЁлка ? ёж?\r\n") + Cp1251(RussianLetters);
    EXPECT_EQ(OemToChar(CharToOem(text)), expected);
}

TEST(OemConversion, CharactersWithoutCounterpartBecomeQuestionMarks) {
    EXPECT_EQ(CharToOem(Cp1251(u"«»€") + "\x98"), "????");
    EXPECT_EQ(OemToChar(Utf16ToBytes(CodePage::Oem866, u"─║▓")), "???");
}

TEST(OemConversion, StopsAtTheZeroByteAndWritesIt) {
    const char source[] = "ab\0cd";
    char destination[] = "xxxxx";
    CharToOemA(source, destination);
    // The two x after the zero show that nothing is written past the terminator.
    EXPECT_EQ(std::string(destination, 5), std::string("ab\0xx", 5));

    char empty[] = "x";
    OemToCharA("", empty);
    EXPECT_EQ(empty[0], '\0');
}

} // namespace
