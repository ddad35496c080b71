#pragma once
// The conversion commands, one row each: the window's column and Ctrl+digit keys, the global
// shortcuts and the filter all take their commands from this list. A new command is a row here
// and its conversion; the window adds its own button.

#include <span>
#include <string>
#include <string_view>

namespace convert {

struct Command {
    // Ctrl+number in the window, "Command<number>" in the shortcut file, the filter's number.
    int number;
    std::string_view name; // the filter's name
    void (*conversion)(std::string_view source, std::string& result);
    std::string_view caption;   // the window's button
    std::string_view globalKey; // the global shortcut until the user binds another; "" for none
    std::string_view summary;   // one line of the filter's help, in English (see Translatable)
};

// Marks a text that the filter shows in the user's language: its message catalogues are made
// from the texts so marked (cli/po/).
constexpr std::string_view Translatable(std::string_view text) {
    return text;
}

// In the window's order.
std::span<const Command> Commands();

// The command with this name or number, nullptr for none.
const Command* FindCommand(std::string_view nameOrNumber);

} // namespace convert
