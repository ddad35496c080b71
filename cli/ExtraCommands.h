#pragma once

#include "convert/Charsets.h"
#include "convert/Layouts.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Filter;
struct Arguments;

// The commands beyond the window's eight (recode, repair) and the options that choose a variant
// of a command (--from, --to, --layout, --scheme, --reverse, --explain).
struct ExtraOptions {
    std::string command; // "recode" or "repair"; empty for the window's commands
    std::optional<convert::Charset> from;
    std::optional<convert::Charset> to;
    std::optional<convert::KeyboardLayout> layout;
    std::optional<std::string> scheme;
    bool reverse = false;
    bool explain = false;
};

bool IsExtraCommand(std::string_view name);

// Takes the option at `arguments[i]` (and its value, moving `i` on) when it is one of these;
// a wrong value goes to `fail`. False when the option is none of them.
bool TakeExtraOption(const std::vector<std::string>& arguments, std::size_t& i,
                     ExtraOptions& options, const std::function<void(std::string)>& fail);

// What is wrong with the options for the command named, if anything.
std::optional<std::string> ExtraOptionsError(std::string_view command, const Arguments& arguments);

// The help's paragraph on these commands and options, translated.
std::string ExtraHelpText();

// The filter the arguments ask for.
Filter MakeFilter(const Arguments& arguments);
