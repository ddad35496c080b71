/*
 * Checks how Cyrillic text is romanised under several schemes, and that System B text can be
 * turned back into Cyrillic. The two helpers wrap converters that write into a caller's string, so
 * tests can compare returned values. The round-trip tests pass the output of Romanised to
 * FromGostB and demand the starting bytes, first for chosen sentences and then for an installed
 * dictionary.
 */
#include "convert/TranslitSchemes.h"

#include "TestText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using convert::TranslitScheme;

std::string Romanised(TranslitScheme scheme, std::string_view text) {
    std::string result;
    convert::TransliterateByScheme(scheme, text, result);
    return result;
}

std::string FromGostB(std::string_view text) {
    std::string result;
    convert::UntransliterateGostB(text, result);
    return result;
}

// The examples the standards and their usual guides give.
TEST(TranslitSchemes, StandardExamples) {
    // Many rows put a letter where its neighbours decide the spelling. Under GostB, Ц is C before
    // и and ы (Cirk, Cy'gan) but Cz before а (Czaplya), and Щ is Shh in Щука but SHH in ЩУКА.
    const struct {
        TranslitScheme scheme;
        std::u8string_view cyrillic;
        std::u8string_view latin;
    } cases[] = {
        {TranslitScheme::Icao, u8"Юлия Щербакова", u8"Iuliia Shcherbakova"},
        {TranslitScheme::Icao, u8"ЁЛКИН Подъячев Хрущёв", u8"ELKIN Podieiachev Khrushchev"},
        {TranslitScheme::GostA, u8"Щёлково, Съешь, Чебышёв", u8"Ŝëlkovo, Sʺešʹ, Čebyšëv"},
        {TranslitScheme::GostA, u8"Ґанок, Єва, Їжак, Іра, Ўсё", u8"G̀anok, Êva, Ïžak, Ìra, Ǔsë"},
        {TranslitScheme::GostB, u8"Щука, Цирк, Цапля, Цыган, Съезд, Эхо, Мыло, Ёлка",
         u8"Shhuka, Cirk, Czaplya, Cy'gan, S``ezd, E`xo, My'lo, Yolka"},
        {TranslitScheme::GostB, u8"ЩУКА ОБЪЁМ", u8"SHHUKA OB``YOM"},
        {TranslitScheme::Bgn, u8"Ельцин, Набережные Челны, Объём, Юрьев, Майя",
         u8"Yel’tsin, Naberezhnyye Chelny, Ob”yëm, Yur’yev, Mayya"},
        {TranslitScheme::Bgn, u8"Екатеринбург, Чехов", u8"Yekaterinburg, Chekhov"},
        {TranslitScheme::Scientific, u8"Хрущёв, Щедрин, Чайковский, Объём, Юрьев",
         u8"Xruščëv, Ščedrin, Čajkovskij, Ob″ëm, Jur′ev"},
        {TranslitScheme::Wikipedia, u8"Дмитрий Достоевский, Юрий, Толстой, Красный",
         u8"Dmitry Dostoyevsky, Yury, Tolstoy, Krasny"},
        {TranslitScheme::Wikipedia, u8"Ельцин, Хрущёв, Артём, Мария, Подъячев",
         u8"Yeltsin, Khrushchov, Artyom, Mariya, Podyachev"},
        // Only Cyrillic letters change.
        {TranslitScheme::Icao, u8"x 😀 №5\r\n", u8"x 😀 №5\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Romanised(c.scheme, Utf8(c.cyrillic)), Utf8(c.latin));
    }
}

TEST(TranslitSchemes, SystemBComesBackExactly) {
    // The last text has a plain apostrophe beside letters, though System B also uses that sign in
    // y' for ы, and ends on a capital Щ with no letter after it to show the case of the word.
    const std::string texts[] = {
        Utf8(u8"Съешь же ещё этих мягких французских булок, да выпей чаю!"),
        Utf8(u8"ОБЪЕКТ Вьетнам ЦЕНТР цветок Эхо-эхо ЩЁКИ, «ёжик» и 2 ЦЫПЛЁНКА.\n"),
        Utf8(u8"д'Артаньян, Жанна и Щ"),
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(FromGostB(Romanised(TranslitScheme::GostB, text)), text);
    }
}

// Every word of the system's Russian dictionary.
TEST(TranslitSchemes, SystemBComesBackExactlyForEveryDictionaryWord) {
    std::ifstream dictionary("/usr/share/hunspell/ru_RU.dic");
    ASSERT_TRUE(dictionary) << "hunspell-ru is not installed";
    std::string line;
    std::getline(dictionary, line); // the count
    std::string words;
    std::size_t count = 0;
    while (std::getline(dictionary, line)) {
        // Affix flags follow a slash in this format. An entry without one is kept whole, because
        // find then gives npos.
        words += line.substr(0, line.find('/'));
        words += '\n';
        ++count;
    }
    // Keeps the test from passing on an empty or truncated word list.
    ASSERT_GT(count, 100000u);
    const std::string back = FromGostB(Romanised(TranslitScheme::GostB, words));
    // The loop below stops when either stream runs out, so a result that lost its last words would
    // pass without this check.
    ASSERT_EQ(back.size(), words.size());
    std::istringstream original(words), returned(back);
    // Going word by word makes a failure show the one word that differs, not two texts of the
    // dictionary's size.
    for (std::string word, again; std::getline(original, word) && std::getline(returned, again);) {
        ASSERT_EQ(again, word);
    }
}

TEST(TranslitSchemes, NamesAndUnfinishedWords) {
    EXPECT_EQ(convert::TranslitSchemeNamed("gost-b"), TranslitScheme::GostB);
    EXPECT_EQ(convert::TranslitSchemeNamed("iso9"), std::nullopt);
    // The count covers the letters after the last break. A text that is one word without a break
    // gives 0, not 4.
    EXPECT_EQ(convert::UnfinishedWord("one two"), 3u);
    EXPECT_EQ(convert::UnfinishedWord("one\n"), 0u);
    EXPECT_EQ(convert::UnfinishedWord("word"), 0u);
}

} // namespace
