/*
 * Takes the options that choose a variant of a command, checks that they fit together, and builds
 * the Filter that does the work. TakeExtraOption stores values one at a time, ExtraOptionsError
 * then judges the combination, and MakeFilter comes last. MakeFilter dereferences optionals and
 * looked-up rows without testing them, so it may run only when ExtraOptionsError found nothing
 * wrong. The repairing and recoding filters hold their converter through a shared pointer, so
 * copies of such a Filter work on the same converter.
 */
#include "cli/ExtraCommands.h"

#include "cli/Arguments.h"
#include "cli/Filter.h"
#include "cli/Messages.h"
#include "convert/Commands.h"
#include "convert/Recoding.h"
#include "convert/Repair.h"
#include "convert/TranslitSchemes.h"

#include <iostream>
#include <memory>

namespace {

constexpr std::string_view CharsetList =
    "utf-8, cp1251, cp866, koi8-r, koi8-u, iso-8859-5, mac-cyrillic or cp1252";

// The value of an option given as "--name value" or "--name=value".
std::optional<std::string> ValueOf(const std::vector<std::string>& arguments, std::size_t& i) {
    const std::string& argument = arguments[i];
    // IsOption has matched the name by now and no option name holds "=", so the first "=" is the
    // one that ends the name. "--from=cp866" gives "cp866"; "--from=" gives an empty value, not a
    // missing one.
    if (const auto equals = argument.find('='); equals != std::string::npos) {
        return argument.substr(equals + 1);
    }
    if (i + 1 < arguments.size()) {
        // Leaves i on the value, so that a caller stepping on from i passes over it. The next
        // argument is taken whatever it looks like: in "--from --to" the value is "--to".
        return arguments[++i];
    }
    return std::nullopt;
}

bool IsOption(const std::string& argument, std::string_view name) {
    // The "=" must come right after the name, or "--total" would pass for "--to".
    return argument == name || (argument.starts_with(name) && argument.size() > name.size() &&
                                argument[name.size()] == '=');
}

} // namespace

bool IsExtraCommand(std::string_view name) {
    return name == "recode" || name == "repair";
}

// True means that the argument was one of these options, even if its value was missing or wrong;
// that is told through `fail` alone. An option given twice keeps its last value.
bool TakeExtraOption(const std::vector<std::string>& arguments, std::size_t& i,
                     ExtraOptions& options, const std::function<void(std::string)>& fail) {
    const std::string& argument = arguments[i];
    if (argument == "--reverse") {
        options.reverse = true;
        return true;
    }
    if (argument == "--explain") {
        options.explain = true;
        return true;
    }
    for (const std::string_view name : {"--from", "--to", "--layout", "--scheme"}) {
        if (!IsOption(argument, name)) {
            continue;
        }
        const std::optional<std::string> value = ValueOf(arguments, i);
        if (!value) {
            fail(Tr("option %s needs a value", std::string(name)));
        } else if (name == "--layout") {
            options.layout = convert::LayoutNamed(*value);
            if (!options.layout) {
                fail(Tr("unknown layout '%s': ru, ua or by", *value));
            }
        } else if (name == "--scheme") {
            options.scheme = *value;
        } else {
            // An unknown name is reported, and the empty result is stored all the same, replacing
            // any earlier value.
            const std::optional<convert::Charset> charset = convert::CharsetNamed(*value);
            if (!charset) {
                fail(Tr("unknown code page '%s'", *value) + ": " + std::string(CharsetList));
            }
            (name == "--from" ? options.from : options.to) = charset;
        }
        return true;
    }
    return false;
}

std::optional<std::string> ExtraOptionsError(std::string_view command, const Arguments& arguments) {
    const ExtraOptions& options = arguments.extras;
    const bool recode = command == "recode";
    // Both sides are truth values, so they differ when recode has neither option or when another
    // command has at least one. Recode with only one of the two passes here and is caught by the
    // next test.
    if (recode != (options.from || options.to)) {
        return recode ? Tr("recode needs --from and --to") : Tr("--from and --to belong to recode");
    }
    if (recode && !(options.from && options.to)) {
        return Tr("recode needs --from and --to");
    }
    // The command may be given by its number, so both spellings are compared, here and for
    // translit below.
    if (options.layout && command != "swap-layouts" && command != "1") {
        return Tr("--layout belongs to swap-layouts");
    }
    if (options.explain && command != "repair") {
        return Tr("--explain belongs to repair");
    }
    // Only a missing scheme is caught here; whether the one given can be reversed is known after
    // its name has been looked up below.
    if (options.reverse && !options.scheme) {
        return Tr("--reverse needs --scheme gost-b");
    }
    if (options.scheme) {
        const std::optional<convert::TranslitScheme> scheme =
            convert::TranslitSchemeNamed(*options.scheme);
        // ChosenCommand builds a row's name from this text and dereferences what it finds, so an
        // unknown scheme has to stop here.
        if (!scheme) {
            return Tr("unknown scheme '%s'", *options.scheme);
        }
        if (command != "translit" && command != "7") {
            return Tr("--scheme belongs to translit");
        }
        if (options.reverse && *scheme != convert::TranslitScheme::GostB) {
            return Tr("--reverse needs --scheme gost-b");
        }
    }
    // A scheme named as a command is UTF-8 too; the repair takes whatever bytes come.
    const bool schemeNamed = arguments.command != nullptr &&
                             arguments.command->text == convert::CommandText::Utf8 &&
                             !IsExtraCommand(command);
    if ((options.scheme || schemeNamed) && arguments.encoding == Encoding::Raw) {
        return Tr("the schemes read and write UTF-8");
    }
    return std::nullopt;
}

namespace {

// Repairs piece by piece, telling on standard error what it found: the chains with --explain,
// the words whose letters were lost always.
Filter RepairFilter(bool explain) {
    // The lambda below captures the pointer, so each copy of it feeds the same Repairer, and the
    // notes are taken from the one that did the repair.
    const auto repairer = std::make_shared<convert::Repairer>(explain);
    return Filter(
        [repairer, explain](std::string_view text, std::string& result) {
            repairer->Repair(text, result);
            // Notes are taken after each call, so in a long stream they appear while the
            // conversion is still going on.
            for (const convert::Repairer::Note& note : repairer->TakeNotes()) {
                const std::string line = Tr("line %s", std::to_string(note.line));
                if (note.kind == convert::Repairer::Note::Kind::Lost) {
                    std::cerr << "tesvar-convert: " << line << ": "
                              << Tr("letters lost, left as they are: %s", note.text) << '\n';
                } else if (explain) {
                    std::cerr << line << ": " << note.text << '\n';
                }
            }
        },
        convert::Repairer::KeptBack);
}

} // namespace

std::string ExtraHelpText() {
    return Tr(R"(More commands and options:
  recode --from A --to B    recode between utf-8, cp1251, cp866, koi8-r, koi8-u,
                            iso-8859-5, mac-cyrillic and cp1252 (bytes in and out);
                            what B cannot hold becomes "?"
  repair [--explain]        undo one or two wrong decodings of Cyrillic text
                            (РџСЂРёРІРµС‚ -> Привет); --explain names them on standard
                            error; words with lost letters ("?") are left and reported
  translit --scheme S       a standard romanisation, UTF-8: icao, gost-a, gost-b, bgn,
                            scientific or wikipedia; with gost-b, --reverse goes back
  swap-layouts --layout L   the layout swap for ru (the default), ua or by
)");
}

namespace {

// The table's row the options choose: a scheme or another layout is a command of its own there.
const convert::Command& ChosenCommand(const Arguments& arguments) {
    const ExtraOptions& options = arguments.extras;
    if (options.scheme) {
        // "icao" looks up "translit-icao", and "gost-b" with --reverse looks up
        // "translit-gost-b-reverse". The command in the arguments is not consulted on this path.
        return *convert::FindCommand("translit-" + *options.scheme +
                                     (options.reverse ? "-reverse" : ""));
    }
    // The dereference needs a command from the table; MakeFilter deals with repair and recode
    // before it comes here.
    return convert::InLayout(*arguments.command,
                             options.layout.value_or(convert::KeyboardLayout::Russian));
}

} // namespace

// Repair and recode never look at the encoding option: they get filters of their own before it is
// read.
Filter MakeFilter(const Arguments& arguments) {
    const ExtraOptions& options = arguments.extras;
    if (options.command == "repair") {
        return RepairFilter(options.explain);
    }
    if (options.command == "recode") {
        // ExtraOptionsError lets recode through only with both code pages set, which these
        // dereferences rely on.
        const auto recoding = std::make_shared<convert::Recoding>(*options.from, *options.to);
        return Filter([recoding](std::string_view text,
                                 std::string& result) { recoding->Convert(text, result); },
                      [recoding](std::string_view piece) { return recoding->KeptBack(piece); });
    }
    const convert::Command& command = ChosenCommand(arguments);
    // A UTF-8 command brings its own rule for the bytes to keep back. The others convert 1251
    // bytes, and the Filter constructor used for them adds the UTF-8 handling unless the encoding
    // is raw.
    if (command.text == convert::CommandText::Utf8) {
        return Filter(command.conversion, command.keptBack);
    }
    return Filter(command.conversion, arguments.encoding);
}
