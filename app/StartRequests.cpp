/*
 * Turns a command line into a one-line request, and carries out such a line on the main window.
 * The two functions meet only in the text: a target word, one blank, then the command's name, so
 * RunCommandRequest splits at the first blank.
 */
#include "app/StartRequests.h"

#include "convert/Commands.h"
#include "form/Form.h"
#include "platform/desktop/SingleInstance.h"
#include "platform/vcl/Application.h"

#include <exception>
#include <string_view>

namespace {

constexpr std::string_view Selection = "selection";
constexpr std::string_view Clipboard = "clipboard";

} // namespace

std::optional<std::string> StartRequest(int argc, char* argv[], std::string& Error) {
    // The first option found decides, and later arguments are not looked at; "--tray" alone
    // matches neither target and gives the restore request.
    for (int N = 1; N < argc; ++N) {
        for (const std::string_view Target : {Selection, Clipboard}) {
            if (argv[N] != "--" + std::string(Target))
                continue;
            // An option at the end of the line gets nullptr too, and so the same error as an
            // unknown command.
            const convert::Command* Command =
                N + 1 < argc ? convert::FindCommand(argv[N + 1]) : nullptr;
            if (Command == nullptr) {
                Error = "--" + std::string(Target) + " needs a command: its number (1-" +
                        std::to_string(convert::Commands().size()) + ") or its name";
                return std::nullopt;
            }
            return std::string(Target) + " " + std::string(Command->name);
        }
    }
    return RestoreRequest;
}

void RunCommandRequest(const std::string& Request) {
    const std::size_t Blank = Request.find(' ');
    // A restore request holds no blank and ends here.
    if (Blank == std::string::npos || FMain == nullptr)
        return;
    const convert::Command* Command =
        convert::FindCommand(std::string_view(Request).substr(Blank + 1));
    if (Command == nullptr)
        return;
    const std::string_view Target = std::string_view(Request).substr(0, Blank);
    try {
        if (Target == Selection)
            FMain->GlobalShortcutPress(convert::PlaceOf(*Command));
        else if (Target == Clipboard)
            FMain->ClipboardCommand(convert::PlaceOf(*Command));
    } catch (const std::exception& E) {
        Application->ShowException(E);
    }
}
