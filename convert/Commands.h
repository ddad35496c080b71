#pragma once
// The conversion commands, one row each: the window's column and Ctrl+digit keys, the global
// shortcuts, the commands from another start and the filter all take their commands from this
// list. A new command is a row here and its conversion; a window command's button is the
// window's own.

#include "convert/Layouts.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace convert {

// The text a command's conversion takes and gives.
enum class CommandText {
    Cp1251, // code page 1251 bytes, byte for byte: other characters pass around it
    Utf8,   // the whole text, as the repair and the standard schemes need it
};

struct Command {
    // The window's commands: Ctrl+number in the window, the filter's number. 0 for the commands
    // that have no button.
    int number;
    std::string_view name; // the filter's name, also for "--selection NAME"
    void (*conversion)(std::string_view source, std::string& result);
    CommandText text;
    // For a UTF-8 command: how many bytes at the end of a piece of a stream to convert with the
    // next piece (a 1251 command needs none: only a cut character is kept back).
    std::size_t (*keptBack)(std::string_view piece);
    std::string_view setting;   // its key in the shortcut file
    std::string_view caption;   // the window's button; "" without one
    std::string_view globalKey; // the global shortcut until the user binds another; "" for none
    std::string_view summary;   // one line of the filter's help, in English (see Translatable)
};

// Marks a text that the filter shows in the user's language: its message catalogues are made
// from the texts so marked (cli/po/).
constexpr std::string_view Translatable(std::string_view text) {
    return text;
}

// The window's commands, in the window's order.
std::span<const Command> Commands();

// The window's commands, then those without a button: the repair, the standard schemes and the
// other layouts' swap, which the selection shortcuts, another start and the filter also offer.
std::span<const Command> AllCommands();

// The command for a typist of this layout: the layout's own variant of the window's swap,
// Рус -> Eng and Eng -> Рус; any other command as it is.
const Command& InLayout(const Command& command, KeyboardLayout layout);

// Its place in AllCommands(), from 1: a window command's number.
int PlaceOf(const Command& command);

// The command with this name or number, nullptr for none.
const Command* FindCommand(std::string_view nameOrNumber);

// The command's conversion of Unicode text: whole for a UTF-8 command, by its runs code page
// 1251 holds for the others (see ConvertUtf16 and ConvertUtf8).
std::u16string ConvertUtf16(std::u16string_view text, const Command& command);
void ConvertUtf8(std::string_view text, const Command& command, std::string& result);

} // namespace convert
