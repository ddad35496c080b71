/*
 * Turns the command-line words into one Arguments value. A single pass sorts them into options and
 * operands; the checks after it run in a fixed order, and the first operand becomes the command,
 * the rest its files. An error met during the pass is held until the pass ends, so a help or
 * version request later in the line still wins over it.
 */
#include "cli/Arguments.h"

#include "cli/Messages.h"

#include <optional>

namespace {

// Spellings match exactly: "utf8" is accepted, "Utf-8" gives nullopt.
std::optional<Encoding> EncodingNamed(const std::string& name) {
    if (name == "utf-8" || name == "UTF-8" || name == "utf8") {
        return Encoding::Utf8;
    }
    if (name == "raw") {
        return Encoding::Raw;
    }
    return std::nullopt;
}

Arguments UsageError(std::string message) {
    // Starts from a fresh value, so options parsed before the error do not reach the caller.
    Arguments failed;
    failed.request = Arguments::Request::UsageError;
    failed.usageError = std::move(message);
    return failed;
}

} // namespace

Arguments ParseArguments(const std::vector<std::string>& arguments) {
    Arguments parsed;
    std::vector<std::string> operands;
    std::optional<std::string> error;
    const auto fail = [&](std::string message) {
        // The first error is kept and later ones are dropped.
        if (!error) {
            error = std::move(message);
        }
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // After "--" even "-i" is an operand; a lone "-" and an empty word are operands anywhere.
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            operands.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            parsed.request = Arguments::Request::Help;
        } else if (argument == "--version") {
            // Help wins over version in either order.
            if (parsed.request != Arguments::Request::Help) {
                parsed.request = Arguments::Request::Version;
            }
        } else if (argument == "-i" || argument == "--in-place") {
            parsed.inPlace = true;
        } else if (argument == "--encoding" || argument.starts_with("--encoding=")) {
            std::optional<std::string> name;
            if (argument != "--encoding") {
                // "--encoding=" yields an empty name, reported as unknown rather than missing.
                name = argument.substr(argument.find('=') + 1);
            } else if (i + 1 < arguments.size()) {
                // Consumes the next word whatever it is: in "--encoding -i" the "-i" is the name,
                // and inPlace stays unset.
                name = arguments[++i];
            }
            if (!name) {
                fail(Tr("option --encoding needs a value: utf-8 or raw"));
            } else if (const std::optional<Encoding> encoding = EncodingNamed(*name)) {
                parsed.encoding = *encoding;
            } else {
                fail(Tr("unknown encoding '%s': utf-8 or raw", *name));
            }
        } else if (!TakeExtraOption(arguments, i, parsed.extras, fail)) {
            fail(Tr("unknown option '%s'", argument));
        }
    }
    if (parsed.request != Arguments::Request::Convert) {
        return parsed;
    }
    if (error) {
        return UsageError(*error);
    }
    if (operands.empty()) {
        return UsageError(Tr("no command given"));
    }
    parsed.command = convert::FindCommand(operands.front());
    // A null parsed.command is accepted for an extra command.
    if (IsExtraCommand(operands.front())) {
        parsed.extras.command = operands.front();
    } else if (parsed.command == nullptr) {
        return UsageError(Tr("unknown command '%s'", operands.front()));
    }
    // parsed.files is still empty during this check.
    if (const std::optional<std::string> wrong = ExtraOptionsError(operands.front(), parsed)) {
        return UsageError(*wrong);
    }
    parsed.files.assign(operands.begin() + 1, operands.end());
    if (parsed.inPlace && parsed.files.empty()) {
        return UsageError(Tr("--in-place needs files to rewrite"));
    }
    for (const std::string& file : parsed.files) {
        if (parsed.inPlace && file == "-") {
            return UsageError(Tr("--in-place cannot rewrite standard input"));
        }
    }
    return parsed;
}
