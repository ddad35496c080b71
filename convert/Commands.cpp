/*
 * Holds the one table of conversion commands, finds rows in it by name, number or keyboard layout,
 * and runs a row's conversion on UTF-16 or UTF-8 text. The lookups hand out references and
 * pointers into the static table, not copies, and PlaceOf relies on that to work out a row's
 * position. A compile-time check keeps the numbering, captions and names consistent, so a badly
 * placed row stops the build. When a conversion runs, the row's text kind decides whether it gets
 * the whole text in UTF-8 or goes through the code page 1251 route.
 */
#include "convert/Commands.h"

#include "convert/Layouts.h"
#include "convert/LetterConversions.h"
#include "convert/PairConversions.h"
#include "convert/Recodings.h"
#include "convert/Repair.h"
#include "convert/TranslitSchemes.h"
#include "convert/UnicodeText.h"

#include <charconv>
#include <iterator>

namespace convert {
namespace {

// The standard schemes as conversions of their own.
template <TranslitScheme Scheme> void ByScheme(std::string_view source, std::string& result) {
    // The table holds plain function pointers with no room for a scheme, so the scheme is fixed by
    // the template argument.
    TransliterateByScheme(Scheme, source, result);
}

// Gives the member function the plain signature the table needs; every call makes its own
// Repairer.
void Repair(std::string_view source, std::string& result) {
    Repairer(false).Repair(source, result);
}

using enum CommandText;

// Numbered rows must stay in front, in number order. PlaceOf counts through the whole table, so a
// row inserted in the middle shifts the place of all rows after it. A Utf8 row names a function
// for the bytes to keep back, a Cp1251 row has nullptr; WellFormed does not check this pairing.
constexpr Command Table[] = {
    {1, "swap-layouts", SwapLayouts, Cp1251, nullptr, "Command1", "Рус <=> Eng", "Pause",
     Translatable("text typed in the wrong layout, both ways (ghbdtn -> привет)")},
    {2, "rus-to-eng", RusLayoutToEng, Cp1251, nullptr, "Command2", "Рус -> Eng", "",
     Translatable("text typed in the Russian layout instead of the Latin one")},
    {3, "eng-to-rus", EngLayoutToRus, Cp1251, nullptr, "Command3", "Eng ->Рус", "",
     Translatable("text typed in the Latin layout instead of the Russian one")},
    {4, "swap-case", SwapCase, Cp1251, nullptr, "Command4", "кОЛЯ в Коля", "Shift+Pause",
     Translatable("invert the case of letters (кОЛЯ -> Коля)")},
    // The window runs these two only in the code page its DOS/WIN indicator names; the filter
    // and the global shortcuts always do.
    {5, "dos-to-win", RecodeDosToWin, Cp1251, nullptr, "Command5", "DOS в WIN", "",
     Translatable("recode DOS 866 to Windows 1251")},
    {6, "win-to-dos", RecodeWinToDos, Cp1251, nullptr, "Command6", "WIN в DOS", "",
     Translatable("recode Windows 1251 to DOS 866")},
    {7, "translit", Transliterate, Cp1251, nullptr, "Command7", "Translit", "",
     Translatable("Latin transliteration (Щука -> Shuka)")},
    {8, "lookalike", LookalikeLatin, Cp1251, nullptr, "Command8", "TpaHc/luT", "",
     Translatable("ASCII lookalike letters (Мир -> \"M u P \")")},
    // Without a button or a key of their own until the user binds one. The filter's help
    // describes them with its options (repair, translit --scheme, swap-layouts --layout).
    {0, "repair", Repair, Utf8, Repairer::KeptBack, "Repair", "", "", ""},
    {0, "translit-icao", ByScheme<TranslitScheme::Icao>, Utf8, UnfinishedWord, "TranslitIcao",
     "", "", ""},
    {0, "translit-gost-a", ByScheme<TranslitScheme::GostA>, Utf8, UnfinishedWord,
     "TranslitGostA", "", "", ""},
    {0, "translit-gost-b", ByScheme<TranslitScheme::GostB>, Utf8, UnfinishedWord,
     "TranslitGostB", "", "", ""},
    {0, "translit-gost-b-reverse", UntransliterateGostB, Utf8, UnfinishedWord,
     "TranslitGostBReverse", "", "", ""},
    {0, "translit-bgn", ByScheme<TranslitScheme::Bgn>, Utf8, UnfinishedWord, "TranslitBgn", "",
     "", ""},
    {0, "translit-scientific", ByScheme<TranslitScheme::Scientific>, Utf8, UnfinishedWord,
     "TranslitScientific", "", "", ""},
    {0, "translit-wikipedia", ByScheme<TranslitScheme::Wikipedia>, Utf8, UnfinishedWord,
     "TranslitWikipedia", "", "", ""},
    {0, "swap-layouts-ua", SwapUkrainianLayout, Cp1251, nullptr, "SwapLayoutsUa", "", "", ""},
    {0, "ua-to-eng", UkrainianLayoutToLatin, Cp1251, nullptr, "UaToEng", "", "", ""},
    {0, "eng-to-ua", LatinLayoutToUkrainian, Cp1251, nullptr, "EngToUa", "", "", ""},
    {0, "swap-layouts-by", SwapBelarusianLayout, Cp1251, nullptr, "SwapLayoutsBy", "", "", ""},
    {0, "by-to-eng", BelarusianLayoutToLatin, Cp1251, nullptr, "ByToEng", "", "", ""},
    {0, "eng-to-by", LatinLayoutToBelarusian, Cp1251, nullptr, "EngToBy", "", "", ""},
};

// The window's commands come first, numbered by their places, each with its button; the others
// have neither. No two commands share a name or a key in the shortcut file: the shortcut file,
// another start and the filter name a command either way.
consteval std::size_t WindowCommandCount() {
    std::size_t count = 0;
    // Stops at the first row numbered 0. A numbered row further down is not counted, and
    // WellFormed then rejects it.
    while (count < std::size(Table) && Table[count].number != 0) {
        ++count;
    }
    return count;
}

// Compares each row with those before it, which covers every pair once. For a window row at index
// 0 the number must be 1; the first row after the window's commands must have number 0 and no
// caption.
consteval bool WellFormed() {
    for (std::size_t k = 0; k < std::size(Table); ++k) {
        const bool window = k < WindowCommandCount();
        if (window ? Table[k].number != int(k) + 1 || Table[k].caption.empty()
                   : Table[k].number != 0 || !Table[k].caption.empty()) {
            return false;
        }
        for (std::size_t other = 0; other < k; ++other) {
            if (Table[k].name == Table[other].name || Table[k].setting == Table[other].setting) {
                return false;
            }
        }
    }
    return true;
}
static_assert(WellFormed());

} // namespace

std::span<const Command> Commands() {
    return std::span(Table).first(WindowCommandCount());
}

std::span<const Command> AllCommands() {
    return Table;
}

const Command& InLayout(const Command& command, KeyboardLayout layout) {
    // The variants of commands 1 to 3, in their order.
    constexpr std::string_view Ukrainian[] = {"swap-layouts-ua", "ua-to-eng", "eng-to-ua"};
    // The bounds check below measures Ukrainian alone, so this array needs the same number of
    // entries in the same order.
    constexpr std::string_view Belarusian[] = {"swap-layouts-by", "by-to-eng", "eng-to-by"};
    // Rows without a button have number 0 and come back unchanged, as do commands 4 and up. The
    // subtraction below therefore yields an index from 0 to 2.
    if (layout == KeyboardLayout::Russian || command.number < 1 ||
        command.number > std::ssize(Ukrainian)) {
        return command;
    }
    const auto& variants = layout == KeyboardLayout::Ukrainian ? Ukrainian : Belarusian;
    // Dereferenced without a test, so each name in the two arrays must exist in Table: renaming a
    // row means renaming it here too. Command 2 for the Ukrainian layout takes variants[1],
    // "ua-to-eng".
    return *FindCommand(variants[command.number - 1]);
}

int PlaceOf(const Command& command) {
    // Pointer subtraction, so `command` must be the table's own row; a copied Command would give a
    // meaningless place.
    return static_cast<int>(&command - Table) + 1;
}

const Command* FindCommand(std::string_view nameOrNumber) {
    int number = 0;
    const char* end = nameOrNumber.data() + nameOrNumber.size();
    const auto [stop, error] = std::from_chars(nameOrNumber.data(), end, number);
    // The whole string must parse, so "1st" is looked up as a name. "0" is too, because as a
    // number it would match the first row without a button. Empty input fails in from_chars, so
    // front() is not reached.
    const bool isNumber = error == std::errc() && stop == end && nameOrNumber.front() != '0';
    for (const Command& command : Table) {
        if (isNumber ? command.number == number : command.name == nameOrNumber) {
            return &command;
        }
    }
    return nullptr;
}

std::u16string ConvertUtf16(std::u16string_view text, const Command& command) {
    if (command.text == CommandText::Cp1251) {
        return ConvertUtf16(text, command.conversion);
    }
    std::string result;
    // The converted text is a temporary that lives until the call returns, long enough for the
    // view the conversion receives.
    command.conversion(Utf16ToUtf8(text), result);
    return Utf8ToUtf16(result);
}

void ConvertUtf8(std::string_view text, const Command& command, std::string& result) {
    // Both branches write to the caller's string directly, with no UTF-16 step between.
    if (command.text == CommandText::Cp1251) {
        ConvertUtf8(text, command.conversion, result);
    } else {
        command.conversion(text, result);
    }
}

} // namespace convert
