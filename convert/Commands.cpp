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
     Translatable("text typed in the wrong layout, both ways (ghbdtn -> привет)")},
    {2, "rus-to-eng", RusLayoutToEng, "Рус -> Eng", "",
     Translatable("text typed in the Russian layout instead of the Latin one")},
    {3, "eng-to-rus", EngLayoutToRus, "Eng ->Рус", "",
     Translatable("text typed in the Latin layout instead of the Russian one")},
    {4, "swap-case", SwapCase, "кОЛЯ в Коля", "Shift+Pause",
     Translatable("invert the case of letters (кОЛЯ -> Коля)")},
    // The window runs these two only in the code page its DOS/WIN indicator names; the filter
    // and the global shortcuts always do.
    {5, "dos-to-win", RecodeDosToWin, "DOS в WIN", "",
     Translatable("recode DOS 866 to Windows 1251")},
    {6, "win-to-dos", RecodeWinToDos, "WIN в DOS", "",
     Translatable("recode Windows 1251 to DOS 866")},
    {7, "translit", Transliterate, "Translit", "",
     Translatable("Latin transliteration (Щука -> Shuka)")},
    {8, "lookalike", LookalikeLatin, "TpaHc/luT", "",
     Translatable("ASCII lookalike letters (Мир -> \"M u P \")")},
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
