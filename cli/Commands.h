#pragma once

#include "convert/UnicodeText.h"

#include <string_view>

// The eight commands by name, or by the window's Ctrl+digit number.
struct Command {
    std::string_view name;
    convert::ByteConversion conversion;
};

// Nullptr for a name or number that names no command.
const Command* FindCommand(std::string_view nameOrNumber);
