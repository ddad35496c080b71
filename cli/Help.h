#pragma once

#include <string_view>

// Russian when the locale's language is Russian, English otherwise.
std::string_view HelpText();
std::string_view TryHelpText();
