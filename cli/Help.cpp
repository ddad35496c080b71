#include "cli/Help.h"

#include <cstdlib>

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

constexpr std::string_view English =
    R"(Usage: tesvar-convert COMMAND [OPTION...] [FILE...]
Convert Cyrillic and Latin text: the files in turn, or standard input, to standard output.

Commands (or their numbers, as Ctrl+1...Ctrl+8 in the window):
  1  swap-layouts  text typed in the wrong layout, both ways (ghbdtn -> привет)
  2  rus-to-eng    text typed in the Russian layout instead of the Latin one
  3  eng-to-rus    text typed in the Latin layout instead of the Russian one
  4  swap-case     invert the case of letters (кОЛЯ -> Коля)
  5  dos-to-win    recode DOS 866 to Windows 1251
  6  win-to-dos    recode Windows 1251 to DOS 866
  7  translit      Latin transliteration (Щука -> Shuka)
  8  lookalike     ASCII lookalike letters (Мир -> "M u P ")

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
)";

constexpr std::string_view Russian =
    R"(Использование: tesvar-convert КОМАНДА [ПАРАМЕТР...] [ФАЙЛ...]
Преобразует кириллический и латинский текст: файлы по очереди или стандартный ввод —
в стандартный вывод.

Команды (или их номера, как Ctrl+1...Ctrl+8 в окне программы):
  1  swap-layouts  текст, набранный не в той раскладке, в обе стороны (ghbdtn -> привет)
  2  rus-to-eng    текст, набранный в русской раскладке вместо латинской
  3  eng-to-rus    текст, набранный в латинской раскладке вместо русской
  4  swap-case     инверсия регистра букв (кОЛЯ -> Коля)
  5  dos-to-win    перекодировка DOS 866 в Windows 1251
  6  win-to-dos    перекодировка Windows 1251 в DOS 866
  7  translit      транслитерация латиницей (Щука -> Shuka)
  8  lookalike     похожие буквы ASCII (Мир -> "M u P ")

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
)";

} // namespace

std::string_view HelpText() {
    return SpeaksRussian() ? Russian : English;
}

std::string_view TryHelpText() {
    return SpeaksRussian() ? "Справка: tesvar-convert --help\n" : "Try 'tesvar-convert --help'.\n";
}
