#include "convert/Commands.h"

#include "convert/LetterConversions.h"
#include "convert/PairConversions.h"
#include "convert/Recodings.h"

#include <charconv>
#include <iterator>

namespace convert {
namespace {

constexpr Command Table[] = {
    {1, "swap-layouts", SwapLayouts, "Рус <=> Eng", "Pause",
     "text typed in the wrong layout, both ways (ghbdtn -> привет)",
     "текст, набранный не в той раскладке, в обе стороны (ghbdtn -> привет)"},
    {2, "rus-to-eng", RusLayoutToEng, "Рус -> Eng", "",
     "text typed in the Russian layout instead of the Latin one",
     "текст, набранный в русской раскладке вместо латинской"},
    {3, "eng-to-rus", EngLayoutToRus, "Eng ->Рус", "",
     "text typed in the Latin layout instead of the Russian one",
     "текст, набранный в латинской раскладке вместо русской"},
    {4, "swap-case", SwapCase, "кОЛЯ в Коля", "Shift+Pause",
     "invert the case of letters (кОЛЯ -> Коля)", "инверсия регистра букв (кОЛЯ -> Коля)"},
    // The window runs these two only in the code page its DOS/WIN indicator names; the filter
    // and the global shortcuts always do.
    {5, "dos-to-win", RecodeDosToWin, "DOS в WIN", "", "recode DOS 866 to Windows 1251",
     "перекодировка DOS 866 в Windows 1251"},
    {6, "win-to-dos", RecodeWinToDos, "WIN в DOS", "", "recode Windows 1251 to DOS 866",
     "перекодировка Windows 1251 в DOS 866"},
    {7, "translit", Transliterate, "Translit", "", "Latin transliteration (Щука -> Shuka)",
     "транслитерация латиницей (Щука -> Shuka)"},
    {8, "lookalike", LookalikeLatin, "TpaHc/luT", "", "ASCII lookalike letters (Мир -> \"M u P \")",
     "похожие буквы ASCII (Мир -> \"M u P \")"},
};

// Numbers are places in the list, and no two commands share a name: the shortcut file and the
// filter name a command either way.
consteval bool NumberedInOrderWithDistinctNames() {
    for (int k = 0; k < std::ssize(Table); ++k) {
        if (Table[k].number != k + 1) {
            return false;
        }
        for (int other = 0; other < k; ++other) {
            if (Table[k].name == Table[other].name) {
                return false;
            }
        }
    }
    return true;
}
static_assert(NumberedInOrderWithDistinctNames());

} // namespace

std::span<const Command> Commands() {
    return Table;
}

const Command* FindCommand(std::string_view nameOrNumber) {
    int number = 0;
    const char* end = nameOrNumber.data() + nameOrNumber.size();
    const auto [stop, error] = std::from_chars(nameOrNumber.data(), end, number);
    const bool isNumber = error == std::errc() && stop == end && nameOrNumber.front() != '0';
    for (const Command& command : Table) {
        if (isNumber ? command.number == number : command.name == nameOrNumber) {
            return &command;
        }
    }
    return nullptr;
}

} // namespace convert
