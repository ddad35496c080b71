/*
 * Draws words and separators from one shared generator, so the text a caller gets depends on the
 * order of its calls.
 */
#include "tests/support/MixedWords.h"

#include "tests/support/CodePageText.h"

#include <array>

std::string MixedWords::NextWord() {
    static const std::array<std::u16string, 16> Words = {
        u"Привет", u"мир",   u"ghbdtn", u"текст",       u"keyboard", u"раскладка",
        u"Съешь",  u"щука",  u"Hello",  u"world",       u"ЁЖИК",     u"2024",
        u"ещё,",   u"этих.", u"vbh!",   u"французских",
    };
    // Both ends are included, hence the minus one: 16 words give 0 to 15.
    std::uniform_int_distribution<std::size_t> Pick(0, Words.size() - 1);
    return Cp1251(Words[Pick(FRandom)]);
}

bool MixedWords::OneInTen() {
    return std::uniform_int_distribution<int>(0, 9)(FRandom) == 0;
}

const char* MixedWords::Separator() {
    return OneInTen() ? "\r\n" : " ";
}
