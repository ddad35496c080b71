/*
 * Checks the two letter-by-letter conversions, Transliterate and LookalikeLatin, against worked
 * examples, output lengths and bytes that should pass through. Inputs are written as UTF-16
 * literals, turned into Windows-1251 bytes by Cp1251 and run through Converted, which starts from
 * an empty result. Every byte value is covered: the length test takes the 66 Russian letters, the
 * pass-through test the other 190. The last two tests cover long input and appending to a result
 * that already holds text.
 */
#include "convert/LetterConversions.h"
#include "TestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// In Windows-1251 А to я fill 0xC0 to 0xFF, 64 bytes, while Ё (0xA8) and ё (0xB8) lie apart. The
// argument must be 0 to 255: a negative char would count as no letter.
bool IsRussianLetter(int byte) {
    return byte >= 0xC0 || byte == 0xA8 || byte == 0xB8;
}

TEST(LetterConversions, TransliterateWorkedExamples) {
    // Each letter is replaced without regard to its neighbours, so a capital Щ gives "Sh" even in
    // "ЩУКА". The soft sign vanishes and the hard sign becomes an apostrophe.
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
        EXPECT_EQ(Converted(convert::Transliterate, Cp1251(input)), output);
    }
}

TEST(LetterConversions, LookalikeLatinWorkedExamples) {
    // A replaced letter brings its own trailing blank and a blank becomes three, so "да нет" has
    // four blanks between A and H: one from the letter, three from the blank.
    const std::pair<std::u16string, std::string> examples[] = {
        {u"Мир", "M u P "},
        {u"да нет", "D A    H E T "},
        {u"Ёж", "E }I{ "},
        {u"2 кота", "2   K O T A "},
        {u"Привет, мир!", "n P u B E T ,   M u P !"},
    };
    for (const auto& [input, output] : examples) {
        EXPECT_EQ(Converted(convert::LookalikeLatin, Cp1251(input)), output);
    }
}

// Each conversion's groups hold all 66 letters.
TEST(LetterConversions, OutputLengthPerLetter) {
    struct LengthGroup {
        Conversion conversion;
        std::u16string letters;
        std::size_t length;
    };
    const LengthGroup groups[] = {
        {convert::Transliterate, u"Ьь", 0},
        {convert::Transliterate, u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФЪЫабвгдеёжзийклмнопрстуфъы", 1},
        {convert::Transliterate, u"ХЦЧШЩЭЮЯхцчшщэюя", 2},
        {convert::LookalikeLatin, u"АБВГДЕЁЗИЙКМНОПРСТУХЧЬабвгдеёзийкмнопрстухчь", 2},
        {convert::LookalikeLatin, u"ЛЦЪЫЭЯлцъыэя", 3},
        {convert::LookalikeLatin, u"ЖФШЩЮжфшщю", 4},
    };
    for (const LengthGroup& group : groups) {
        for (const char letter : Cp1251(group.letters)) {
            // Converting one letter at a time ties a wrong length to its byte, which the message
            // prints as 0 to 255 rather than as a possibly negative char.
            EXPECT_EQ(Converted(group.conversion, std::string(1, letter)).size(), group.length)
                << static_cast<int>(static_cast<unsigned char>(letter));
        }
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
    // Only the blank differs between the two expectations. The zero byte is among the others too,
    // so the conversions must go by the length of the view and not stop at a zero.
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
    // 0xE6 is ж, whose glyphs take four bytes, so 10000 letters must give 40000 bytes.
    EXPECT_EQ(Converted(convert::LookalikeLatin, std::string(letters, '\xE6')), glyphs);
}

TEST(LetterConversions, AppendToWhatTheResultHolds) {
    std::string result = "kept ";
    convert::Transliterate(Cp1251(u"Щука"), result);
    convert::LookalikeLatin(Cp1251(u"Мир"), result);
    EXPECT_EQ(result, "kept ShukaM u P ");
}

} // namespace
