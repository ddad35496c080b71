/*
 * Checks how commands are looked up and what they do to UTF-16 text. Lookup by name or number must
 * return the table's own entry, and the window's commands must be the leading part of the longer
 * table. The conversion tests then find commands by name and run them through ConvertUtf16, at the
 * end after InLayout has chosen a keyboard layout.
 */
#include "convert/Commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

TEST(CommandTable, EveryCommandIsFoundByItsNameAndByItsNumber) {
    for (const convert::Command& command : convert::Commands()) {
        // Addresses are compared, so an equal copy of the entry would not do.
        EXPECT_EQ(convert::FindCommand(command.name), &command);
        EXPECT_EQ(convert::FindCommand(std::to_string(command.number)), &command);
    }
    // Kept in a variable of its own because the list below holds only a view of its characters.
    const std::string pastTheLast = std::to_string(convert::Commands().size() + 1);
    // Near misses: the match is exact, so a leading zero, a sign, a space, another letter case or
    // part of a name finds nothing.
    for (const std::string_view nothing : {std::string_view(pastTheLast),
                                           {"0"},
                                           {"01"},
                                           {"+1"},
                                           {" 1"},
                                           {"1 "},
                                           {"-1"},
                                           {""},
                                           {"Swap-Layouts"},
                                           {"swap"},
                                           {"swap-layouts "},
                                           {"translit-"},
                                           {"Repair"}}) {
        // The quotes make leading and trailing spaces visible in a failure.
        EXPECT_EQ(convert::FindCommand(nothing), nullptr) << '"' << nothing << '"';
    }
}

// The window's commands lead the whole table under their numbers and the keys users' files
// already hold; the others are found by name and place alone.
TEST(CommandTable, CommandsWithoutAButtonFollowTheWindowsUnderTheirOwnNames) {
    const auto window = convert::Commands();
    const auto all = convert::AllCommands();
    // The same start address means that both spans look at one table, so a place in the window's
    // part is the same place in the whole.
    ASSERT_EQ(window.data(), all.data());
    ASSERT_GT(all.size(), window.size());
    std::set<std::string_view> settings;
    for (const convert::Command& command : all) {
        const int place = convert::PlaceOf(command);
        // Places count from 1, so the entry at index 0 has place 1.
        EXPECT_EQ(&all[place - 1], &command);
        EXPECT_EQ(convert::FindCommand(command.name), &command);
        // The insertion reports false for a setting already in the set, so two commands sharing
        // one fail here.
        EXPECT_TRUE(settings.insert(command.setting).second) << command.setting;
        if (place <= std::ssize(window)) {
            EXPECT_EQ(command.setting, "Command" + std::to_string(command.number));
        } else {
            EXPECT_TRUE(command.globalKey.empty()) << command.name << " has a key of its own";
            // PlaceOf gives these commands a number too, but FindCommand does not accept it as
            // text.
            EXPECT_EQ(convert::FindCommand(std::to_string(place)), nullptr);
        }
    }
}

// Selected text, in the clipboard's and the selection's UTF-16, through each kind of command:
// characters beyond the Basic Multilingual Plane pass whole, an unpaired surrogate becomes
// U+FFFD, as the window's commands treat them.
TEST(CommandTable, CommandsConvertUnicodeTextWhateverTextTheirConversionTakes) {
    // The first text is UTF-8 misread as code page 1251: П is the bytes D0 9F, which show as Рџ.
    // The second is sound already and must stay as it is. Ŝ is outside code page 1251, so that
    // case fails if the result is squeezed through the code page.
    const struct {
        std::string_view command;
        std::u16string_view text;
        std::u16string_view converted;
    } cases[] = {
        {"repair", u"РџСЂРёРІРµС‚ 😀", u"Привет 😀"},
        {"repair", u"Привет, world", u"Привет, world"},
        {"translit-icao", u"Юлия Щербакова 😀", u"Iuliia Shcherbakova 😀"},
        {"translit-gost-b-reverse", u"Shhuka \xD800!", u"Щука \xFFFD!"},
        {"translit-gost-a", u"Щука", u"Ŝuka"},
        {"swap-layouts-ua", u"ghbdsn 😀", u"привіт 😀"},
        {"swap-layouts-by", u"ghsdbnfyyt", u"прывітанне"},
        {"swap-layouts", u"ghbdtn \xDC00", u"привет \xFFFD"},
    };
    for (const auto& [name, text, converted] : cases) {
        const convert::Command* command = convert::FindCommand(name);
        // Stops the test here, since the pointer is dereferenced next.
        ASSERT_NE(command, nullptr) << name;
        EXPECT_EQ(convert::ConvertUtf16(text, *command), converted) << name;
    }
}

// The first Cyrillic layout among the keyboard groups decides the window's three layout commands.
TEST(CommandTable, KeyboardGroupsChooseTheLayoutOfTheLayoutCommands) {
    using convert::KeyboardLayout;
    // Order decides, not the language: by before ru gives Belarusian, ru before ua Russian. An
    // empty name is passed over, no Cyrillic group at all gives Russian, and uk does not count as
    // Ukrainian.
    const struct {
        std::vector<std::string> groups;
        KeyboardLayout layout;
    } groups[] = {
        {{}, KeyboardLayout::Russian},
        {{"us"}, KeyboardLayout::Russian},
        {{"us", "ua"}, KeyboardLayout::Ukrainian},
        {{"de", "by", "ru"}, KeyboardLayout::Belarusian},
        {{"ru", "ua"}, KeyboardLayout::Russian},
        {{"us", "", "ua"}, KeyboardLayout::Ukrainian},
        {{"uk", "rus", "gb"}, KeyboardLayout::Russian},
    };
    for (const auto& [names, layout] : groups) {
        EXPECT_EQ(convert::CyrillicLayoutOf(names), layout) << testing::PrintToString(names);
    }

    // The same keys tell the layouts apart: ghbdsn is привіт in Ukrainian but привыт in Russian,
    // because the s key holds і in one and ы in the other. The swap-case row shows a command that
    // the layout leaves alone.
    const struct {
        std::string_view command;
        KeyboardLayout layout;
        std::u16string_view text;
        std::u16string_view converted;
    } cases[] = {
        {"swap-layouts", KeyboardLayout::Ukrainian, u"ghbdsn", u"привіт"},
        {"swap-layouts", KeyboardLayout::Belarusian, u"ghsdbnfyyt", u"прывітанне"},
        {"swap-layouts", KeyboardLayout::Russian, u"ghbdsn", u"привыт"},
        {"rus-to-eng", KeyboardLayout::Ukrainian, u"руддщ їі", u"hello ]s"},
        {"eng-to-rus", KeyboardLayout::Ukrainian, u"ghbdsn", u"привіт"},
        {"rus-to-eng", KeyboardLayout::Belarusian, u"ўі", u"ob"},
        {"eng-to-rus", KeyboardLayout::Belarusian, u"ghsdbnfyyt", u"прывітанне"},
        {"swap-case", KeyboardLayout::Ukrainian, u"ghbdsn", u"GHBDSN"},
    };
    for (const auto& [name, layout, text, converted] : cases) {
        const convert::Command& command = convert::InLayout(*convert::FindCommand(name), layout);
        EXPECT_EQ(convert::ConvertUtf16(text, command), converted) << name;
    }
}

} // namespace
