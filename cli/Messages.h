#pragma once
// The filter's messages in the user's language. The source holds them in English, marked with
// Tr; cli/po/<language>.po translate them (cli/po/messages.sh explains how to add one), and the
// build compiles those into gettext catalogues under share/locale, installed or in the build tree.

#include <string>

// Takes the language from the locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) and finds the
// catalogues in share/locale beside the program's own folder. First thing in main.
void UseLocaleLanguage();

// The message in the user's language, or as it is when there is no translation.
const char* Tr(const char* message);
// The same with its "%s" replaced by value.
std::string Tr(const char* message, const std::string& value);
