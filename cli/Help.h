#pragma once

#include <string>
#include <string_view>

// Russian when the locale's language is Russian, English otherwise.
std::string HelpText();
std::string_view TryHelpText();
