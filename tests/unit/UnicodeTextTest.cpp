/*
 * Checks that conversions defined over 1251 bytes work on Unicode text, leaving alone the
 * characters 1251 lacks and bytes that are not UTF-8. Expectations in the main table are written
 * in UTF-16 and encoded by Utf8, so one row serves both encodings. ConvertedUtf8 is the yardstick:
 * fixed tables pin its results, and ExpectEveryPathAgrees then holds the block converter to it on
 * each vector path. The random texts come from generators with fixed seeds, so a failure comes
 * back on the next run with the same library.
 */
#include "convert/UnicodeText.h"
#include "convert/Commands.h"
#include "convert/ConversionsOnPath.h"
#include "convert/LetterConversions.h"
#include "convert/PairConversions.h"
#include "convert/Recodings.h"
#include "tests/reference/VectorPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>

namespace {

using convert::ByteConversion;

// Valid UTF-16 to UTF-8, for expectations written once for both encodings.
std::string Utf8(std::u16string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // increment consumes the low half, which is read without a bounds check, so the text
            // must not end on a high half.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            // The shift binds tighter than the or. For п, U+043F, the bytes are 0xC0 | 0x10 = D0
            // and 0x80 | 0x3F = BF.
            bytes += static_cast<char>(0xC0 | c >> 6);
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += static_cast<char>(0xE0 | c >> 12);
            bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // U+1F600 comes out as F0 9F 98 80, taking three bits and then six at a time.
            bytes += static_cast<char>(0xF0 | c >> 18);
            bytes += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

// Character by character.
std::string ConvertedUtf8(std::string_view text, ByteConversion conversion) {
    std::string result;
    convert::ConvertUtf8(text, conversion, result);
    return result;
}

// In blocks, as the filter converts.
std::string PreparedUtf8(std::string_view text, ByteConversion conversion) {
    std::string result;
    convert::Utf8Conversion(conversion).Convert(text, result);
    return result;
}

// In blocks on each path the processor runs, against the character-by-character way.
void ExpectEveryPathAgrees(std::string_view text, ByteConversion conversion) {
    const std::string expected = ConvertedUtf8(text, conversion);
    // The block converter takes this property as an argument, so it is worked out once here for
    // all paths.
    const bool oneForOne = convert::IsOneForOne(conversion);
    for (const convert::VectorPath path : reference::PathsThisProcessorRuns()) {
        // The converter must append to what the string already holds. Starting from a non-empty
        // string catches a path that clears it or writes from its beginning.
        std::string result = "prefix";
        convert::ConvertUtf8InBlocks(text, conversion, oneForOne, result, path);
        // Comparing inside ASSERT_TRUE keeps a failure from printing texts of many thousands of
        // bytes; the path and the length are reported instead. A failure leaves only this helper,
        // so the calling test goes on with its next text.
        ASSERT_TRUE(result == "prefix" + expected)
            << convert::NameOf(path) << ", text of " << text.size();
    }
}

// One input and its expected result, both in UTF-16. The strings own their text and carry a
// length, so a row can hold a NUL, provided it is built with an explicit count.
struct TextCase {
    const char* what;
    ByteConversion conversion;
    std::u16string text;
    std::u16string expected;
};

// Most rows mix letters that convert with characters that must stay. In Қазақ only the middle
// letters change case, since Қ and қ have no 1251 byte. Output may also be longer than input: in
// the lookalike row the two characters before the no-break space become seven.
const TextCase TextCases[] = {
    {"emoji", convert::SwapLayouts, u"ghbdtn 😀!", u"привет 😀!"},
    {"emoji touching both ends of a run", convert::SwapLayouts, u"😀ghbdtn😀", u"😀привет😀"},
    {"combining accent kept on the converted letter", convert::SwapLayouts, u"e\u0301", u"у\u0301"},
    {"Latin letters outside 1251", convert::SwapLayouts, u"Café ghbdtn", u"Сфаé привет"},
    {"Ukrainian letters 1251 holds but no table lists", convert::Transliterate, u"Київ, Ґанок",
     u"Kiїv, Ґanok"},
    {"Kazakh letters outside 1251", convert::SwapCase, u"Қазақ", u"ҚАЗАқ"},
    {"CJK", convert::SwapLayouts, u"中文 ghbdtn", u"中文 привет"},
    {"line separator", convert::SwapCase, u"a\u2028B", u"A\u2028b"},
    {"no-break space is 1251's own", convert::Transliterate, u"\u00A0Щ\u00A0", u"\u00A0Sh\u00A0"},
    {"blank widens, no-break space does not", convert::LookalikeLatin, u"Ж \u00A0😀",
     u"}I{    \u00A0😀"},
    {"byte order mark", convert::SwapLayouts, u"\uFEFFghbdtn", u"\uFEFFпривет"},
    {"every conversion byte by byte", convert::RusLayoutToEng, u"руддщ ✓", u"hello ✓"},
    {"Eng to Rus", convert::EngLayoutToRus, u"ghbdtn→", u"привет→"},
    // The 866 bytes of a recoding to DOS are read as 1251, as on the clipboard.
    {"to DOS", convert::RecodeWinToDos, u"Привет 😀", u"ЏаЁўҐв 😀"},
    {"from DOS", convert::RecodeDosToWin, u"ЏаЁўҐв 😀", u"Привет 😀"},
    {"1251 characters 866 lacks", convert::RecodeWinToDos, u"«a»€", u"?a??"},
    {"NUL and line breaks kept", convert::SwapCase, std::u16string(u"a\0b\r\n", 5),
     std::u16string(u"A\0B\r\n", 5)},
    {"empty", convert::SwapLayouts, u"", u""},
};

TEST(UnicodeText, CharactersOutside1251PassThroughInBothEncodings) {
    for (const TextCase& c : TextCases) {
        // The same row goes through the UTF-16 converter, the character-by-character UTF-8 one and
        // the block one, so a failure in just one of them points to that converter and not to the
        // conversion's table.
        EXPECT_EQ(convert::ConvertUtf16(c.text, c.conversion), c.expected) << c.what;
        EXPECT_EQ(ConvertedUtf8(Utf8(c.text), c.conversion), Utf8(c.expected)) << c.what;
        EXPECT_EQ(PreparedUtf8(Utf8(c.text), c.conversion), Utf8(c.expected)) << c.what;
    }
}

TEST(UnicodeText, UnpairedSurrogatesBecomeReplacementCharacters) {
    // The texts are lists of units because a universal character name cannot denote a surrogate. A
    // lone half must not swallow its neighbour: the g after D83D still becomes п. Halves in the
    // wrong order give two replacements, and in the last row the proper pair survives while the
    // trailing half is replaced.
    const struct {
        std::u16string text;
        std::u16string expected;
    } cases[] = {
        {{0xD83D, u'g'}, {0xFFFD, u'п'}},
        {{u'g', 0xDE00}, {u'п', 0xFFFD}},
        {{0xDE00, 0xD83D}, {0xFFFD, 0xFFFD}},
        {{u'g', 0xD83D, 0xDE00, 0xD83D}, {u'п', 0xD83D, 0xDE00, 0xFFFD}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convert::ConvertUtf16(c.text, convert::SwapLayouts), c.expected);
    }
}

TEST(UnicodeText, BytesThatAreNotUtf8PassThroughAsTheyAre) {
    // Unlike lone surrogates in UTF-16, bad bytes are kept and not replaced. The overlong row
    // matters because C1 A7 would decode to 0x67, the letter g, if the length were not checked,
    // and would then be converted. In the cut sequences the g is no continuation byte, so it is
    // converted as a letter of its own.
    const struct {
        const char* what;
        std::string text;
        std::string expected;
    } cases[] = {
        {"stray bytes", "\xFFghbdtn\x80", "\xFF" + Utf8(u"привет") + "\x80"},
        {"lead byte without its continuation", "\xD0g\xE2\x80", "\xD0" + Utf8(u"п") + "\xE2\x80"},
        {"overlong letter g", "\xC1\xA7\xE0\x81\xA7", "\xC1\xA7\xE0\x81\xA7"},
        {"encoded surrogate", "\xED\xA0\x80g", "\xED\xA0\x80" + Utf8(u"п")},
        {"cut four-byte sequence", "\xF0\x9F\x98g", "\xF0\x9F\x98" + Utf8(u"п")},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80g", "\xF4\x90\x80\x80" + Utf8(u"п")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConvertedUtf8(c.text, convert::SwapLayouts), c.expected) << c.what;
        EXPECT_EQ(PreparedUtf8(c.text, convert::SwapLayouts), c.expected) << c.what;
    }
}

TEST(UnicodeText, IncompleteTailIsWhatTheNextBytesMightComplete) {
    // A tail counts only if it starts with a lead byte that still lacks continuations, so it is at
    // most three bytes, as for F0 9F 98. Continuation bytes without a lead give 0, because nothing
    // that follows could complete them.
    const struct {
        std::string text;
        std::size_t tail;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"a\xD0", 1},
        {"\xD0\x9F", 0},
        {"a\xE2\x80", 2},
        {"\xE2\x80\x94", 0},
        {"\xF0\x9F\x98", 3},
        {"\xF0\x9F\x98\x80", 0},
        {"\x80\x80", 0},
        {"\x80\x80\x80\x80", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convert::IncompleteUtf8Tail(c.text), c.tail) << c.text;
    }
}

// Each fault stands after eight ASCII bytes too, where the check reads eight bytes at a time.
TEST(UnicodeText, ValidUtf8IsWellFormedThroughout) {
    const struct {
        std::string text;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"\xD0\x9F\xD1\x80\xD0\xB8", true},         // Cyrillic
        {"\xE2\x80\x94\xEF\xBF\xBD", true},         // a dash, U+FFFD
        {"\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", true}, // an emoji, U+10FFFF
        {"\x80", false},                            // a continuation alone
        {"\xD0", false},                            // a sequence cut at the end
        {"\xD0 ", false},
        {"\xE2\x80", false},
        {"\xC0\x80", false}, // overlong forms
        {"\xE0\x80\x80", false},
        {"\xF0\x80\x80\x80", false},
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", false},
        {"\xFF", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convert::IsValidUtf8(c.text), c.valid) << c.text;
        // The nine ASCII bytes carry the case past the first group of eight. The П after it means
        // that a cut sequence now meets a lead byte instead of the end of the text, and must still
        // be refused.
        EXPECT_EQ(convert::IsValidUtf8("ascii-run" + c.text + "\xD0\x9F"), c.valid) << c.text;
    }
}

// Long texts, where ASCII goes eight bytes at a time and runs fill the gathering buffer: both
// encodings give the same characters.
TEST(UnicodeText, LongMixedTextsAgreeInBothEncodings) {
    const std::u16string pieces[] = {u"ghbdtn ", u"мир",  u"😀",    u"Қ",      u"a",
                                     u"\r\n",    u"中文", u"Щука", u"\u00A0", u"x"};
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    // The second conversion can lengthen the text, so the output does not keep step with the
    // input.
    for (const ByteConversion& conversion :
         {ByteConversion(convert::SwapLayouts), ByteConversion(convert::LookalikeLatin)}) {
        std::u16string text;
        while (text.size() < 40000) {
            // Pieces are added whole, so the emoji's surrogate pair is never split and the text
            // stays valid, as Utf8 requires.
            text += pieces[pick(random)];
        }
        EXPECT_TRUE(ConvertedUtf8(Utf8(text), conversion) ==
                    Utf8(convert::ConvertUtf16(text, conversion)));
    }
}

// A text cut anywhere converts as the whole when each piece keeps its incomplete tail back.
TEST(UnicodeText, PiecesConvertAsTheWhole) {
    // The sample also holds a broken sequence in the middle and another at the very end, so cuts
    // fall inside malformed bytes as well as inside good characters.
    const std::string text = Utf8(u"ghbdtn, мир — 😀 Café") + "\xE2\x80" + "g\xF0\x9F";
    const std::string whole = ConvertedUtf8(text, convert::Transliterate);
    // Both ends are included, so either piece may be empty before the tail is moved.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        std::string first(text.substr(0, cut));
        const std::size_t kept = convert::IncompleteUtf8Tail(first);
        // The kept bytes move to the front of the second piece. With cut 9 the first piece ends in
        // D0, the first byte of м, so kept is 1: eight bytes are converted here and the second
        // piece starts at byte 8 with the whole letter. At the last cut the unfinished F0 9F is
        // kept back and then converted by itself.
        std::string result =
            ConvertedUtf8(std::string_view(first).substr(0, cut - kept), convert::Transliterate);
        result += ConvertedUtf8(text.substr(cut - kept), convert::Transliterate);
        EXPECT_EQ(result, whole) << cut;
    }
}

// Converting in blocks gives exactly the bytes of the character-by-character way, for every
// conversion on every path.
class PreparedUtf8AgreesWithCharacterByCharacter : public testing::TestWithParam<convert::Command> {
};

// Every single byte and every two-byte sequence, well-formed or not, between an ASCII letter and
// a Cyrillic one, and then the invalid and longer sequences.
TEST_P(PreparedUtf8AgreesWithCharacterByCharacter, OnEveryShortSequence) {
    std::string text;
    for (int lead = 0; lead < 256; ++lead) {
        for (int next = 0; next < 256; ++next) {
            // Each pair adds five bytes, 327,680 in all. The letter ж starts with a lead byte, D0,
            // so it cannot complete a sequence the pair leaves open, and any converter that reads
            // too far spoils a letter that should have changed.
            text += "a";
            text += static_cast<char>(lead);
            text += static_cast<char>(next);
            text += Utf8(u"ж");
        }
    }
    text +=
        "\xC0\x80\xE0\x80\x80\xED\xA0\x80\xE2\x80\x94\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x90\x80\x80";
    ExpectEveryPathAgrees(text, GetParam().conversion);
}

// Random mixes long enough to fill the gathering buffer many times, cut at every length near
// their ends, so that each kind of character meets each other kind and the text's end; runs of
// ASCII long enough to be copied whole begin anywhere within a vector.
TEST_P(PreparedUtf8AgreesWithCharacterByCharacter, OnRandomMixedTexts) {
    // The broken fragments can join when they land side by side: D0 followed by 80 is a valid Ѐ,
    // while D0 before a digit stays a stray byte. Ѐ, ѝ and Қ are Cyrillic letters without a 1251
    // byte, so being in the Cyrillic range is not enough for a character to convert.
    const std::string pieces[] = {"ghbdtn ",
                                  Utf8(u"мир"),
                                  Utf8(u"ЁЖИК ёж"),
                                  Utf8(u"😀"),
                                  Utf8(u"Қ"),
                                  Utf8(u"é"),
                                  "0123456789",
                                  "\r\n",
                                  Utf8(u"«—€»"),
                                  Utf8(u"中"),
                                  "\xD0",
                                  "\x80",
                                  "\xE2\x80",
                                  "\xF0\x9F\x98",
                                  "\xC1\xA7",
                                  "\xFF",
                                  Utf8(u" "),
                                  Utf8(u"Ђђ ЎўЏџ Її Ѐѝ"),
                                  Utf8(u"съешь же ещё этих мягких французских булок"),
                                  std::string(140, 'q')};
    std::mt19937 random(5);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    for (int round = 0; round < 4; ++round) {
        std::string text;
        // Size is counted in bytes here, and the last piece may carry the text a little past the
        // limit.
        while (text.size() < 70000) {
            text += pieces[pick(random)];
        }
        ExpectEveryPathAgrees(text, GetParam().conversion);
        // Each step checks the first bytes alone, the last bytes alone, and the text without its
        // last bytes, for lengths 0 to 11. The cuts ignore character borders, so a text may begin
        // with continuation bytes or end inside a sequence. Step 0 covers the empty text.
        for (std::size_t cut = 0; cut < 12; ++cut) {
            ExpectEveryPathAgrees(std::string_view(text).substr(0, cut), GetParam().conversion);
            ExpectEveryPathAgrees(std::string_view(text).substr(text.size() - cut),
                                  GetParam().conversion);
            ExpectEveryPathAgrees(std::string_view(text).substr(0, text.size() - cut),
                                  GetParam().conversion);
        }
    }
}

// The suite takes its parameters from the command list itself, so a command added there is tested
// on every path without a change here.
INSTANTIATE_TEST_SUITE_P(Commands, PreparedUtf8AgreesWithCharacterByCharacter,
                         testing::ValuesIn(convert::Commands()),
                         [](const testing::TestParamInfo<convert::Command>& info) {
                             // GoogleTest does not accept a hyphen in a parameter's name, so a
                             // command such as gost-b would be listed as gost_b. Names must stay
                             // distinct after this replacement.
                             std::string name(info.param.name);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
