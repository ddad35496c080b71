#pragma once

#include "convert/CodePageTables.h"
#include "platform/core/AnsiString.h"

#include <string>
#include <string_view>

// The two 8-bit code pages the program's text comes in.
enum class CodePage {
    Ansi1251, // Windows Cyrillic: the editor, the clipboard, files
    Oem866,   // DOS Cyrillic: text after a recoding to DOS
};

constexpr char16_t ByteToUnicode(CodePage page, unsigned char byte) {
    return page == CodePage::Ansi1251 ? codepage_tables::Cp1251[byte]
                                      : codepage_tables::Cp866[byte];
}

// SubstituteByte when the code page has no byte for the character.
constexpr unsigned char UnicodeToByte(CodePage page, char32_t character) {
    return codepage_tables::ByteOf(page == CodePage::Ansi1251 ? codepage_tables::Cp1251Reverse
                                                              : codepage_tables::Cp866Reverse,
                                   character);
}
