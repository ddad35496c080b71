/*
 * Checks the two 8-bit code pages against Unicode in both directions: a round trip of all the
 * bytes, a table of known characters, and what characters without a byte turn into. The round trip
 * alone would pass with two tables wrong in the same way, which is why the known pairs stand
 * beside it.
 */
#include "TestText.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePages, EveryByteSurvivesATripThroughUnicode) {
    for (const CodePage page : {CodePage::Ansi1251, CodePage::Oem866}) {
        const std::u16string text = BytesToUtf16(page, AllBytes());
        ASSERT_EQ(text.size(), 256u);
        EXPECT_EQ(Utf16ToBytes(page, text), AllBytes());
    }
}

TEST(CodePages, KnownCharacters) {
    struct Case {
        CodePage page;
        unsigned char byte;
        char16_t character;
    };
    const Case cases[] = {
        {CodePage::Ansi1251, 0x41, u'A'},      {CodePage::Oem866, 0x41, u'A'},
        {CodePage::Ansi1251, 0x09, u'\t'},     {CodePage::Oem866, 0x0D, u'\r'},
        {CodePage::Ansi1251, 0xC0, u'А'},      {CodePage::Ansi1251, 0xDF, u'Я'},
        {CodePage::Ansi1251, 0xE0, u'а'},      {CodePage::Ansi1251, 0xFF, u'я'},
        {CodePage::Ansi1251, 0xA8, u'Ё'},      {CodePage::Ansi1251, 0xB8, u'ё'},
        {CodePage::Ansi1251, 0xB9, u'№'},      {CodePage::Ansi1251, 0x88, u'€'},
        {CodePage::Ansi1251, 0x98, u'\u0098'}, {CodePage::Oem866, 0x80, u'А'},
        {CodePage::Oem866, 0xAF, u'п'},        {CodePage::Oem866, 0xE0, u'р'},
        {CodePage::Oem866, 0xEF, u'я'},        {CodePage::Oem866, 0xF0, u'Ё'},
        {CodePage::Oem866, 0xF1, u'ё'},        {CodePage::Oem866, 0xFC, u'№'},
        {CodePage::Oem866, 0xC4, u'─'},        {CodePage::Oem866, 0xFF, u'\u00A0'},
    };
    for (const Case& c : cases) {
        // The cast prints the byte as a number in a failure, not as a raw character.
        EXPECT_EQ(ByteToUnicode(c.page, c.byte), c.character) << int(c.byte);
        EXPECT_EQ(UnicodeToByte(c.page, c.character), c.byte) << int(c.byte);
    }
}

TEST(CodePages, CharactersACodePageCannotHoldBecomeQuestionMarks) {
    EXPECT_EQ(Utf16ToBytes(CodePage::Ansi1251, u"a─中\u0099b"), "a???b");
    EXPECT_EQ(Utf16ToBytes(CodePage::Oem866, u"€«\u0098"), "???");
    // One character beyond the basic plane, one substitute; an unpaired half, one too.
    EXPECT_EQ(Utf16ToBytes(CodePage::Ansi1251, u"x\U0001F600y"), "x?y");
    // The high half has no unit after it to pair with.
    EXPECT_EQ(Utf16ToBytes(CodePage::Ansi1251, std::u16string{u'x', 0xD800}), "x?");
    // Only a high half opens a pair, so the low half is converted alone and the y after it is
    // kept.
    EXPECT_EQ(Utf16ToBytes(CodePage::Ansi1251, std::u16string{0xDC00, u'y'}), "?y");
    // The character goes in whole: cut to 16 bits, 0x10410 would be 0x0410, the letter А, which
    // this page does hold.
    EXPECT_EQ(UnicodeToByte(CodePage::Oem866, U'\U00010410'), '?');
}

} // namespace
