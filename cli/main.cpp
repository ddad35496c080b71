/*
 * Sets the language, undoes unfinished rewrites, reads the arguments and then runs the chosen
 * filter. The order matters: later steps print translated messages, and a file must have its old
 * content back before it is converted again.
 */
#include "cli/Arguments.h"
#include "cli/Files.h"
#include "cli/Filter.h"
#include "cli/Help.h"
#include "cli/Messages.h"

#include <iostream>

int main(int argc, char** argv) {
    UseLocaleLanguage();
    RollBackUnfinishedRewritesTold();
    const Arguments arguments = ParseArguments({argv + 1, argv + argc});
    switch (arguments.request) {
    case Arguments::Request::Help:
        std::cout << HelpText();
        return 0;
    case Arguments::Request::Version:
        std::cout << "tesvar-convert " TESVAR_VERSION "\n";
        return 0;
    case Arguments::Request::UsageError:
        std::cerr << "tesvar-convert: " << arguments.usageError << '\n' << TryHelpText();
        return 2;
    case Arguments::Request::Convert:
        break;
    }
    // Only Request::Convert gets this far, since the other requests have returned above.
    const Filter filter = MakeFilter(arguments);
    return arguments.inPlace ? RewriteFiles(filter, arguments.files)
                             : ConvertToOutput(filter, arguments.files);
}
