/*
 * Checks the conversions between text and 32-bit integers: the forms StrToInt accepts, those it
 * rejects, the wording of its error, and IntToStr at the ends of the range. Rejected texts are
 * judged by the whole message, so a change of wording fails here too.
 */
#include "platform/core/IntText.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(IntText, StrToIntAcceptsDecimalAndHexadecimalText) {
    // Spaces may lead, then one sign, then $ or 0x for hexadecimal. The sign applies after the
    // pattern is read: $FFFFFFFF is -1, so -$FFFFFFFF is 1.
    const std::pair<AnsiString, int32_t> cases[] = {
        {"0", 0},
        {"10", 10},
        {"007", 7},
        {"   42", 42},
        {"-7", -7},
        {"+7", 7},
        {"-0", 0},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"$10", 16},
        {"0x1f", 31},
        {"0XAb", 171},
        {" $000000010", 16},
        {"-$10", -16},
        {"-0x10", -16},
        {"+$10", 16},
        {"$7FFFFFFF", INT32_MAX},
        // Hexadecimal text is a 32-bit pattern.
        {"$80000000", INT32_MIN},
        {"$FFFFFFFF", -1},
        {"-$FFFFFFFF", 1},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(StrToInt(text), value) << text;
    }
}

// Range goes by value, not by digit count: $100000000 needs 33 bits and fails, while $000000010,
// just as long, is accepted above. The last case gives its length explicitly, as the string would
// otherwise end before the NUL.
TEST(IntText, StrToIntRejectsEverythingElseNamingTheText) {
    const AnsiString cases[] = {
        "",
        " ",
        "-",
        "+",
        "$",
        "0x",
        "12 ",
        "1 2",
        "12a",
        "\t5",
        "- 1",
        "--1",
        "+-1",
        "0x-1",
        "$ 1",
        "1e3",
        "0x1g",
        "x10",
        "1.0",
        "$1$",
        "2147483648",
        "-2147483649",
        "$100000000",
        "99999999999999999999",
        std::string("1\0", 2),
    };
    for (const AnsiString& text : cases) {
        EXPECT_EQ(MessageOf<EConvertError>([&] { StrToInt(text); }),
                  "'" + text + "' is not a valid integer value");
    }
}

// A settings value of any length may land here: the message quotes 200 characters of it at
// most, never half of one.
TEST(IntText, AnInvalidLongTextIsQuotedCut) {
    // The ellipsis counts towards the limit: 200 characters are shown whole, 201 become 199 and
    // the ellipsis.
    const AnsiString ellipsis = "\u2026";
    // In UTF-8 ж takes two bytes, so these cases fail if bytes are counted instead of characters.
    AnsiString cyrillic199;
    for (int i = 0; i < 199; ++i) {
        cyrillic199 += "ж";
    }
    const std::pair<AnsiString, AnsiString> cases[] = {
        {AnsiString(200, 'a'), AnsiString(200, 'a')},
        {AnsiString(201, 'a'), AnsiString(199, 'a') + ellipsis},
        {cyrillic199 + "ж", cyrillic199 + "ж"},
        {cyrillic199 + "жж", cyrillic199 + ellipsis},
        {AnsiString(1 << 20, '7'), AnsiString(199, '7') + ellipsis},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(MessageOf<EConvertError>([&] { StrToInt(text); }),
                  "'" + shown + "' is not a valid integer value");
    }
}

TEST(IntText, IntToStrWritesSignedDecimal) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(10), "10");
    EXPECT_EQ(IntToStr(-250), "-250");
    EXPECT_EQ(IntToStr(INT32_MAX), "2147483647");
    // Its magnitude does not fit in an int32_t, so negating it first would overflow.
    EXPECT_EQ(IntToStr(INT32_MIN), "-2147483648");
}

} // namespace
