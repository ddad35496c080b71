#include "convert/Repair.h"

#include "TestText.h"

#include <gtest/gtest.h>

namespace {

using convert::Repairer;

const std::string Sentence = Utf8(u8"Съешь же ещё этих мягких французских булок, да выпей чаю.");

// The sentence garbled by each chain (made with the system's converter), and the chain named.
TEST(Repair, UndoesEachChainAndNamesIt) {
    const struct {
        std::string garbled;
        std::string chain;
    } cases[] = {
        {Utf8(u8"РЎСЉРµС€СЊ Р¶Рµ РµС‰С‘ СЌС‚РёС… РјСЏРіРєРёС… С„СЂР°РЅС†СѓР·СЃРєРёС… Р±СѓР»РѕРє, "
              u8"РґР° РІС‹РїРµР№ С‡Р°СЋ."),
         "utf-8 → read as cp1251"},
        {Utf8(u8"Ñúåøü æå åù¸ ýòèõ ìÿãêèõ ôðàíöóçñêèõ áóëîê, äà âûïåé ÷àþ."),
         "cp1251 → read as cp1252"},
        {Utf8(u8"уЯЕЫШ ЦЕ ЕЭЈ ЬФЙИ НСЗЛЙИ ЖТБОГХЪУЛЙИ ВХМПЛ, ДБ ЧЩРЕК ЮБА."),
         "koi8-r → read as cp1251"},
        {Utf8(u8"п║я┼п╣я┬я▄ п╤п╣ п╣я┴я▒ я█я┌п╦я┘ п╪я▐пЁп╨п╦я┘ я└я─п╟п╫я├я┐п╥я│п╨п╦я┘ "
              u8"п╠я┐п╩п╬п╨, п╢п╟ п╡я▀п©п╣п╧ я┤п╟я▌."),
         "utf-8 → read as koi8-r"},
        {Utf8(u8"\u2018\u043A\u0490\u0438\u043C \u00A6\u0490 \u0490\u0439\u0441 "
              u8"\u043D\u0432\u0401\u0435 \u00AC\u043F\u0408\u0404\u0401\u0435 "
              u8"\u0434\u0430\u00A0\u00AD\u0436\u0433\u00A7\u0431\u0404\u0401\u0435 "
              u8"\u040E\u0433\u00AB\u00AE\u0404, \u00A4\u00A0 \u045E\u043B\u0407\u0490\u00A9 "
              u8"\u0437\u00A0\u043E."),
         "cp866 → read as cp1251"},
    };
    for (const auto& c : cases) {
        Repairer repairer;
        std::string result;
        repairer.Repair(c.garbled, result);
        EXPECT_EQ(result, Sentence) << c.chain;
        const std::vector<Repairer::Note> notes = repairer.TakeNotes();
        ASSERT_EQ(notes.size(), 1u) << c.chain;
        EXPECT_EQ(notes[0].text, c.chain);
    }
}

TEST(Repair, UndoesTwoWrongDecodings) {
    Repairer repairer;
    std::string result;
    repairer.Repair(
        Utf8(u8"\u0420\u00A0\u0421\u045F\u0420\u040E\u0420\u201A\u0420\u00A0\u0421\u2018\u0420"
             u8"\u00A0\u0420\u2020\u0420\u00A0\u0412\u00B5\u0420\u040E\u0432\u0402\u0459, "
             u8"\u0420\u00A0\u0421\u0098\u0420\u00A0\u0421\u2018\u0420\u040E\u0420\u201A!"),
        result);
    EXPECT_EQ(result, Utf8(u8"Привет, мир!"));
    EXPECT_EQ(repairer.TakeNotes().at(0).text,
              "utf-8 → read as cp1251, then utf-8 → read as cp1251");
}

// KOI8-R read as 1251 turns Russian letters into Russian letters, some words into other words
// ("ЧЕМ" for "вел", "В" for "б"); among the garbled words of its line such a word is garbled too.
TEST(Repair, AWordThatReadsWellGarbledIsRepairedWithItsLine) {
    const struct {
        std::string garbled;
        std::string original;
    } cases[] = {
        {Utf8(u8"лПЗДБ ВЕДОСЛ ЕУФ ЛХТЙГХ, ЪОБЮЙФ ЙМЙ ПО ВПМЕО, ЙМЙ ЛХТЙГБ."),
         Utf8(u8"Когда бедняк ест курицу, значит или он болен, или курица.")},
        {Utf8(u8"вМБЗПЮЕУФЙЧЩК ОЕ ЕМ МХЛБ, Б ЛБЛ ОБЫЕМ - УЯЕМ У ЛПЦХТПК."),
         Utf8(u8"Благочестивый не ел лука, а как нашел - съел с кожурой.")},
        {Utf8(u8"еУМЙ ЦЕОБ - ЧБЫ БОЗЕМ ИТБОЙФЕМШ, ЪОБЮЙФ, ЧЩ - ЧДПЧЕГ."),
         Utf8(u8"Если жена - ваш ангел хранитель, значит, вы - вдовец.")},
        {Utf8(u8"нХЦЮЙОЩ ДЕМСФУС ОБ ФЕИ, ЛФП ЧПУЛМЙГБЕФ \"нОЕ В ФБЛХА!\""),
         Utf8(u8"Мужчины делятся на тех, кто восклицает \"Мне б такую!\"")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convert::Repaired(c.garbled), c.original);
        // The same line as the second of a paragraph goes the way of the last line's chain.
        const std::string second = convert::Repaired(c.garbled + "\n" + c.garbled);
        EXPECT_EQ(second, c.original + "\n" + c.original);
    }
}

TEST(Repair, CleanTextIsLeftByteForByte) {
    const std::string clean[] = {
        Sentence,
        Utf8(
            u8"ЖЗЛ, ЖКХ и СССР — «кавычки», №5, 10 000 ₽ и 20 °C.\r\n"),
        "int main(int argc, char** argv) { return argc > 1 ? 0 : 1; } // done?\n",
        Utf8(u8"Mixed: Привет, world; café naïve, Größe, façade.\n"),
        Utf8(u8"Син прийшов зі школи і каже: «Ґанок, їжак, єнот».\n"),
        "What??? \xFF\xFE not UTF-8 \xD0\n",
        "",
    };
    for (const std::string& text : clean) {
        Repairer repairer;
        std::string result;
        repairer.Repair(text, result);
        EXPECT_EQ(result, text);
        EXPECT_TRUE(repairer.TakeNotes().empty()) << text;
    }
}

// Some chain turns each of these into Cyrillic that the letter model likes better, but a lone
// character beyond ASCII or a run of signs tells nothing of garbling.
TEST(Repair, LoneSignsAndLettersInCleanTextAreLeft) {
    const std::string clean[] = {
        Utf8(u8"the whole test takes about 12½ minutes (17 minutes of processor time)\n"),
        Utf8(u8"    AccentedLatin = 39,   // Latin letters beyond ASCII: é, ß, Ð, ...\n"),
        Utf8(u8"`ghbdtn 😀 Café` → `привет 😀 Сфаé`, where the `é` stays\n"),
        Utf8(u8"    0xE3 /* г */, 0xF8 /* ш */, 0xF9 /* щ */, 0xE7 /* з */, 0xF5 /* х */, 0xFA /* "
             u8"ъ */,\n"),
        Utf8(u8"    {'o', 0xA2 /* ў */}, {'O', 0xA1 /* Ў */},\n"),
        Utf8(u8"x = ½·(a+b); 20°C ± 0,5; © 2024\n"),
        Utf8(u8"├── convert\n│   └── Repair.cpp\n"),
    };
    for (const std::string& text : clean) {
        EXPECT_EQ(convert::Repaired(text), text);
    }
}

TEST(Repair, OnlyTheGarbledWordsOfAMixedLineChange) {
    EXPECT_EQ(convert::Repaired(Utf8(u8"Тема: РџСЂРёРІРµС‚ РѕС‚ РґСЂСѓР·РµР№ (from friends)\n")),
              Utf8(u8"Тема: Привет от друзей (from friends)\n"));
}

// The clean word beside the garbled one keeps the chain that made it (866 read as 1251) from
// showing; a double chain that goes through the right repair to a worse one must not show instead.
TEST(Repair, ADoubleChainDoesNotTakeAGoodRepairFurther) {
    const std::string text = Utf8(u8"as the clipboard holds them (`Привет` → `ЏаЁўҐв` and back)\n");
    const std::string repaired =
        Utf8(u8"as the clipboard holds them (`Привет` → `Привет` and back)\n");
    const std::string result = convert::Repaired(text);
    EXPECT_TRUE(result == text || result == repaired) << result;
}

TEST(Repair, LostLettersAreLeftAndReported) {
    Repairer repairer;
    std::string result;
    const std::string text = Utf8(u8"Р?СЂРёРІРµС‚ ok\n?????? ???\n");
    repairer.Repair(text, result);
    EXPECT_EQ(result, text);
    const std::vector<Repairer::Note> notes = repairer.TakeNotes();
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].line, 1u);
    EXPECT_EQ(notes[0].text, Utf8(u8"Р?СЂРёРІРµС‚"));
    EXPECT_EQ(notes[1].line, 2u);
    EXPECT_EQ(notes[2].text, "???");
}

// Lines garbled alike are repaired alike, and a clean line between them stays clean.
TEST(Repair, LinesOfAParagraphAreRepairedAlike) {
    const std::string garbled = Utf8(u8"Ñúåøü æå åù¸ ýòèõ ìÿãêèõ ôðàíöóçñêèõ áóëîê.\n");
    EXPECT_EQ(convert::Repaired(garbled + Utf8(u8"Привет!\nÄà.\n\nÃäå?\n")),
              Sentence.substr(0, Sentence.find(',')) + Utf8(u8".\nПривет!\nДа.\n\nГде?\n"));
}

TEST(Repair, APieceKeepsBackItsUnfinishedLine) {
    EXPECT_EQ(Repairer::KeptBack("one\ntwo"), 3u);
    EXPECT_EQ(Repairer::KeptBack("one\n"), 0u);
    EXPECT_EQ(Repairer::KeptBack("no break"), 0u);
}

} // namespace
