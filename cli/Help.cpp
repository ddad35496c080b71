#include "cli/Help.h"

#include "convert/Commands.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The language of messages as the C library chooses it: the first of these that is set.
bool SpeaksRussian() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return std::string_view(value).starts_with("ru");
        }
    }
    return false;
}

// The help in one language: the list of commands goes between its usage and its options.
struct Language {
    std::string_view usage;
    // Around the last command's number.
    std::string_view commandsHeading;
    std::string_view commandsHeadingEnd;
    std::string_view convert::Command::*summary;
    std::string_view options;
};

constexpr Language English{
    R"(Usage: tesvar-convert COMMAND [OPTION...] [FILE...]
Convert Cyrillic and Latin text: the files in turn, or standard input, to standard output.

)",
    "Commands (or their numbers, as Ctrl+1...Ctrl+",
    " in the window):\n",
    &convert::Command::summary,
    R"(
Options:
  -i, --in-place       rewrite each file instead of writing standard output;
                       the old content stays whole until the new one is complete
  --encoding utf-8     (default) UTF-8 text; characters code page 1251 cannot hold
                       and bytes that are not UTF-8 pass through unchanged
  --encoding raw       bytes as they are: code page 1251 (866 for dos-to-win)
  -h, --help           show this help and exit
  --version            show the version and exit

Line breaks and NUL bytes are kept as they are. In UTF-8, dos-to-win and win-to-dos
read and write the 866 bytes as code page 1251 text, as the clipboard holds them.

Exit status: 0 done, 1 a file could not be read or written (the others are still
converted), 2 wrong usage.
)",
};

constexpr Language Russian{
    R"(Использование: tesvar-convert КОМАНДА [ПАРАМЕТР...] [ФАЙЛ...]
Преобразует кириллический и латинский текст: файлы по очереди или стандартный ввод —
в стандартный вывод.

)",
    "Команды (или их номера, как Ctrl+1...Ctrl+",
    " в окне программы):\n",
    &convert::Command::summaryRussian,
    R"(
Параметры:
  -i, --in-place       переписать каждый файл вместо вывода; старое содержимое
                       остаётся целым, пока новое не записано полностью
  --encoding utf-8     (по умолчанию) текст UTF-8; символы, которых нет в кодовой
                       странице 1251, и байты не UTF-8 остаются как есть
  --encoding raw       байты как есть: кодовая страница 1251 (866 для dos-to-win)
  -h, --help           показать эту справку и выйти
  --version            показать версию и выйти

Переводы строк и нулевые байты сохраняются. В UTF-8 команды dos-to-win и win-to-dos
читают и пишут байты 866 как текст в кодовой странице 1251, как их держит буфер обмена.

Код возврата: 0 — готово, 1 — файл не удалось прочитать или записать (остальные
всё равно преобразуются), 2 — неверный вызов.
)",
};

std::string Help(const Language& language) {
    const auto commands = convert::Commands();
    std::size_t nameWidth = 0;
    for (const convert::Command& command : commands) {
        nameWidth = std::max(nameWidth, command.name.size());
    }
    std::string text(language.usage);
    text += language.commandsHeading;
    text += std::to_string(commands.back().number);
    text += language.commandsHeadingEnd;
    for (const convert::Command& command : commands) {
        const std::string number = std::to_string(command.number);
        text.append(3 - std::min<std::size_t>(number.size(), 2), ' ') += number;
        text += "  ";
        text += command.name;
        text.append(nameWidth + 2 - command.name.size(), ' ');
        text += command.*language.summary;
        text += '\n';
    }
    text += language.options;
    return text;
}

} // namespace

std::string HelpText() {
    return Help(SpeaksRussian() ? Russian : English);
}

std::string_view TryHelpText() {
    return SpeaksRussian() ? "Справка: tesvar-convert --help\n" : "Try 'tesvar-convert --help'.\n";
}
