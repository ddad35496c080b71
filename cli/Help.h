#pragma once

#include <string>

// In the user's language (cli/Messages.h).
std::string HelpText();
std::string TryHelpText();
