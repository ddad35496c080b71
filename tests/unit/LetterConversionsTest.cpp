#include "convert/LetterConversions.h"
#include "TestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool IsRussianLetter(int byte) {
    return byte >= 0xC0 || byte == 0xA8 || byte == 0xB8;
}

TEST(LetterConversions, TransliterateWorkedExamples) {
    const std::pair<std::u16string, std::string> examples[] = {
        {u"Привет, мир!", "Privet, mir!"},
        {u"Щука", "Shuka"},
        {u"Съешь", "S'esh"},
        {u"Подъезд", "Pod'ezd"},
        {u"мальчик", "malchik"},
        {u"Эхо", "Iekho"},
        {u"Юля", "Julja"},
        {u"Царь", "Csar"},
        {u"ЩУКА", "ShUKA"},
    };
    for (const auto& [input, output] : examples) {
        EXPECT_EQ(Converted(convert::Transliterate, Ansi(input)), output);
    }
}

TEST(LetterConversions, LookalikeLatinWorkedExamples) {
    const std::pair<std::u16string, std::string> examples[] = {
        {u"Мир", "M u P "},
        {u"да нет", "D A    H E T "},
        {u"Ёж", "E }I{ "},
        {u"2 кота", "2   K O T A "},
        {u"Привет, мир!", "n P u B E T ,   M u P !"},
    };
    for (const auto& [input, output] : examples) {
        EXPECT_EQ(Converted(convert::LookalikeLatin, Ansi(input)), output);
    }
}

TEST(LetterConversions, OutputLengthPerLetter) {
    const std::u16string longerInTranslit = u"ХЦЧШЩЭЮЯхцчшщэюя";
    const std::u16string threeInLookalike = u"ЛЦЪЫЭЯлцъыэя";
    const std::u16string fourInLookalike = u"ЖФШЩЮжфшщю";
    for (int byte = 0; byte < 256; ++byte) {
        if (!IsRussianLetter(byte)) {
            continue;
        }
        const std::string letter(1, static_cast<char>(byte));
        const char16_t character =
            ByteToUnicode(CodePage::Ansi1251, static_cast<unsigned char>(byte));
        const std::size_t translit = character == u'Ь' || character == u'ь'                     ? 0
                                     : longerInTranslit.find(character) != std::u16string::npos ? 2
                                                                                                : 1;
        const std::size_t lookalike = fourInLookalike.find(character) != std::u16string::npos ? 4
                                      : threeInLookalike.find(character) != std::u16string::npos
                                          ? 3
                                          : 2;
        EXPECT_EQ(Converted(convert::Transliterate, letter).size(), translit) << byte;
        EXPECT_EQ(Converted(convert::LookalikeLatin, letter).size(), lookalike) << byte;
    }
}

TEST(LetterConversions, EveryOtherBytePassesUnchangedButTheBlankInLookalike) {
    std::string others;
    for (int byte = 0; byte < 256; ++byte) {
        if (!IsRussianLetter(byte)) {
            others += static_cast<char>(byte);
        }
    }
    std::string blankTripled;
    for (const char byte : others) {
        blankTripled += byte == ' ' ? std::string("   ") : std::string(1, byte);
    }
    EXPECT_EQ(Converted(convert::Transliterate, others), others);
    EXPECT_EQ(Converted(convert::LookalikeLatin, others), blankTripled);
}

// Long runs of the longest replacement fill the conversion's buffers to the brim.
TEST(LetterConversions, LongestReplacementsOverALongText) {
    const std::size_t letters = 10000;
    std::string glyphs;
    for (std::size_t i = 0; i < letters; ++i) {
        glyphs += "}I{ ";
    }
    EXPECT_EQ(Converted(convert::LookalikeLatin, std::string(letters, '\xE6')), glyphs);
}

TEST(LetterConversions, AppendToWhatTheResultHolds) {
    std::string result = "kept ";
    convert::Transliterate(Ansi(u"Щука"), result);
    convert::LookalikeLatin(Ansi(u"Мир"), result);
    EXPECT_EQ(result, "kept ShukaM u P ");
}

} // namespace
