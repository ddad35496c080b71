/*
 * Builds the help text from translated paragraphs and a list generated from the command table, so
 * that a command added to the table appears without a change here. Each call translates afresh, so
 * the language must have been set before.
 */
#include "cli/Help.h"

#include "cli/ExtraCommands.h"
#include "cli/Messages.h"
#include "convert/Commands.h"

#include <algorithm>

namespace {

// "  1  swap-layouts  " and the command's line, translated, for each command of the table.
std::string CommandLines() {
    const auto commands = convert::Commands();
    std::size_t nameWidth = 0;
    for (const convert::Command& command : commands) {
        // The longest name sets the column, so the whole table is read once before any line is
        // written.
        nameWidth = std::max(nameWidth, command.name.size());
    }
    std::string text;
    for (const convert::Command& command : commands) {
        const std::string number = std::to_string(command.number);
        // Right-aligns the numbers: "7" gets two spaces before it and "12" gets one. A longer
        // number still gets one.
        text.append(3 - std::min<std::size_t>(number.size(), 2), ' ') += number;
        text += "  ";
        text += command.name;
        // Were the longest name 12 characters, "swap-case" with its 9 would get 5 spaces, and the
        // summaries would start in one column.
        text.append(nameWidth + 2 - command.name.size(), ' ');
        // Tr needs a terminated string, which a string_view does not promise. Without a
        // translation it returns the very pointer it was given, so the temporary copy must live
        // until the text is appended, as it does within this statement.
        text += Tr(std::string(command.summary).c_str());
        text += '\n';
    }
    return text;
}

} // namespace

// The first paragraph is wrapped in std::string because Tr returns a bare pointer there, and
// adding '\n' to that would move the pointer instead of appending.
std::string HelpText() {
    // One message a paragraph, so that a change to one leaves the others translated.
    return std::string(Tr(R"(Usage: tesvar-convert COMMAND [OPTION...] [FILE...]
Convert Cyrillic and Latin text: the files in turn, or standard input, to standard output.
)")) + '\n' +
           Tr("Commands (or their numbers, as Ctrl+1...Ctrl+%s in the window):\n",
              std::to_string(convert::Commands().back().number)) +
           CommandLines() + '\n' + Tr(R"(Options:
  -i, --in-place       rewrite each file instead of writing standard output;
                       the old content stays whole until the new one is complete
  --encoding utf-8     (default) UTF-8 text; characters code page 1251 cannot hold
                       and bytes that are not UTF-8 pass through unchanged
  --encoding raw       bytes as they are: code page 1251 (866 for dos-to-win)
  -h, --help           show this help and exit
  --version            show the version and exit
)") + '\n' + ExtraHelpText() + '\n' +
           Tr(R"(Line breaks and NUL bytes are kept as they are. In UTF-8, dos-to-win and win-to-dos
read and write the 866 bytes as code page 1251 text, as the clipboard holds them.
)") + '\n' +
           Tr(R"(Exit status: 0 done, 1 a file could not be read or written (the others are still
converted), 2 wrong usage.
)");
}

std::string TryHelpText() {
    return Tr("Try 'tesvar-convert --help'.\n");
}
