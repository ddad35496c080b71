/*
 * Finds a command in a fixed table of eight, by name or by a single digit, and returns a pointer
 * into that table, which stays valid for the whole run.
 */
#include "cli/Commands.h"

#include "convert/LetterConversions.h"
#include "convert/PairConversions.h"
#include "convert/Recodings.h"

#include <array>

namespace {

// In the window's order, so that command k is Ctrl+k there.
constexpr std::array<Command, 8> Commands{{
    {"swap-layouts", convert::SwapLayouts},
    {"rus-to-eng", convert::RusLayoutToEng},
    {"eng-to-rus", convert::EngLayoutToRus},
    {"swap-case", convert::SwapCase},
    {"dos-to-win", convert::RecodeDosToWin},
    {"win-to-dos", convert::RecodeWinToDos},
    {"translit", convert::Transliterate},
    {"lookalike", convert::LookalikeLatin},
}};

} // namespace

const Command* FindCommand(std::string_view nameOrNumber) {
    for (std::size_t k = 0; k < Commands.size(); ++k) {
        // Index 4 gives the digit "5", so "5" and "dos-to-win" find the same row; the digit works
        // only while the table has at most nine rows.
        const char number = static_cast<char>('1' + k);
        if (nameOrNumber == Commands[k].name || nameOrNumber == std::string_view(&number, 1)) {
            return &Commands[k];
        }
    }
    return nullptr;
}
