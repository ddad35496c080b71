#pragma once

#include "cli/ExtraCommands.h"
#include "convert/Commands.h"

#include <string>
#include <vector>

enum class Encoding {
    Utf8, // characters outside 1251 and bytes that are not UTF-8 pass through
    Raw,  // the bytes as the window holds them: 1251, or 866 for a recoding from DOS
};

struct Arguments {
    enum class Request { Convert, Help, Version, UsageError };
    Request request = Request::Convert;
    std::string usageError; // what was wrong, for Request::UsageError

    const convert::Command* command = nullptr; // null for a command beyond the window's eight
    ExtraOptions extras;
    Encoding encoding = Encoding::Utf8;
    bool inPlace = false;
    std::vector<std::string> files; // none: standard input; "-" also names it
};

// Options may come anywhere before "--"; --help and --version win over everything else.
Arguments ParseArguments(const std::vector<std::string>& arguments);
