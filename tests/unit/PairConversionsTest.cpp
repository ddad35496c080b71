/*
 * Checks the conversions that replace one byte by one byte: three between keyboard layouts and one
 * that swaps letter case. Example rows carry the conversion along with UTF-16 input and output,
 * both turned into Windows-1251 before the comparison. Further tests pin down punctuation found in
 * both layouts, bytes that stay as they are, and what applying a swap twice restores.
 */
#include "convert/PairConversions.h"
#include "TestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Example {
    Conversion conversion;
    std::u16string input;
    std::u16string output;
};

TEST(PairConversions, WorkedExamples) {
    // SwapLayouts decides byte by byte, not by the language of the text. The comma in "Привет,
    // мир!" therefore turns into б, the letter on the Latin comma key, while "Ghbdtn? vbh!" comes
    // out right.
    const Example examples[] = {
        {convert::SwapLayouts, u"ghbdtn", u"привет"},
        {convert::SwapLayouts, u"руддщ", u"hello"},
        {convert::SwapLayouts, u"Ghbdtn? vbh!", u"Привет, мир!"},
        {convert::SwapLayouts, u"Привет, мир!", u"Ghbdtnб vbh!"},
        {convert::EngLayoutToRus, u"Ghbdtn? vbh!", u"Привет, мир!"},
        {convert::RusLayoutToEng, u"Руддщб цщкдв!", u"Hello, world!"},
        {convert::SwapCase, u"кОЛЯ", u"Коля"},
        {convert::SwapCase, u"hELLO 123", u"Hello 123"},
    };
    for (const Example& example : examples) {
        EXPECT_EQ(Converted(example.conversion, Cp1251(example.input)), Cp1251(example.output));
    }
}

// Bytes that both halves of the layout swap table hold: the Latin-layout meaning wins.
TEST(PairConversions, SwapLayoutsTakesTheLatinMeaningOfSharedPunctuation) {
    const std::u16string shared = u"!\"%,./:;?";
    // The same nine bytes give different results by direction: a comma becomes б when read as a
    // Latin key, but a question mark when read as a Russian one.
    EXPECT_EQ(Converted(convert::SwapLayouts, Cp1251(shared)), Cp1251(u"!Э%бю.Жж,"));
    EXPECT_EQ(Converted(convert::RusLayoutToEng, Cp1251(shared)), Cp1251(u"!@%?/|^$&"));
}

TEST(PairConversions, SingleBytesOutsideTheLetters) {
    // The one-way conversions leave characters of their target layout alone: EngLayoutToRus keeps
    // Ё and а, RusLayoutToEng keeps a and ~.
    const Example examples[] = {
        {convert::EngLayoutToRus, u".,?/~Ёа", u"юб,.ЁЁа"},
        {convert::RusLayoutToEng, u".,\";:?/№Ёёa~", u"/?@$^&|#~`a~"},
        {convert::SwapLayouts, u"Ёё№", u"~`#"},
        {convert::SwapCase, u"Ёё№", u"ёЁ№"},
    };
    for (const Example& example : examples) {
        EXPECT_EQ(Converted(example.conversion, Cp1251(example.input)), Cp1251(example.output));
    }
}

TEST(PairConversions, LineStructureAndUnlistedBytesPassUnchanged) {
    std::string untouched = "\r\n\t 0123456789-=_+*()\\";
    for (int byte = 0x80; byte <= 0xBF; ++byte) {
        // Ё, ё and № are left out because at least one of the four conversions changes them; №
        // becomes # in SwapLayouts but stays in SwapCase.
        if (byte != 0xA8 && byte != 0xB8 && byte != 0xB9) {
            untouched += static_cast<char>(byte);
        }
    }
    for (const Conversion conversion : {convert::SwapLayouts, convert::RusLayoutToEng,
                                        convert::EngLayoutToRus, convert::SwapCase}) {
        EXPECT_EQ(Converted(conversion, untouched), untouched);
        EXPECT_EQ(Converted(conversion, ""), "");
    }
}

TEST(PairConversions, SwapCaseTwiceRestoresAnyText) {
    const std::string text = AllBytes() + Cp1251(u"кОЛЯ hELLO Ёжик\r\n");
    EXPECT_EQ(Converted(convert::SwapCase, Converted(convert::SwapCase, text)), text);
}

TEST(PairConversions, SwapLayoutsTwiceRestoresEveryByteButSeven) {
    // Each of these turns into a shared punctuation byte, which the second pass reads as a Latin
    // key. For example @ becomes a double quote and then Э, and / becomes a full stop and then ю.
    const std::string spoiled = "@$^&?|/";
    const std::string twice =
        Converted(convert::SwapLayouts, Converted(convert::SwapLayouts, AllBytes()));
    std::string expected = AllBytes();
    const std::string becomes = Cp1251(u"ЭжЖ,б.ю");
    for (std::size_t i = 0; i < spoiled.size(); ++i) {
        // Relies on AllBytes holding each byte value at the index equal to it, so a character
        // serves as its own position.
        expected[static_cast<unsigned char>(spoiled[i])] = becomes[i];
    }
    EXPECT_EQ(twice, expected);
}

TEST(PairConversions, AppendsToWhatTheResultHolds) {
    std::string result = "kept ";
    convert::SwapLayouts(Cp1251(u"ghbdtn"), result);
    EXPECT_EQ(result, "kept " + Cp1251(u"привет"));
}

} // namespace
