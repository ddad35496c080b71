#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The layout swap for Ukrainian and Belarusian typists: like the window's swap, both ways in
// one pass, the Latin half deciding a character both layouts type; and one way, like the
// window's Рус -> Eng and Eng -> Рус.
namespace convert {

enum class KeyboardLayout { Russian, Ukrainian, Belarusian };

// "ru", "ua" or "by", as the X keyboard and the filter's --layout name them.
std::optional<KeyboardLayout> LayoutNamed(std::string_view name);

// The Cyrillic layout of a typist with these keyboard groups ("us", "ua"): the first of the
// three, Russian when none is among them.
KeyboardLayout CyrillicLayoutOf(std::span<const std::string> groups);

void SwapUkrainianLayout(std::string_view source, std::string& result);
void SwapBelarusianLayout(std::string_view source, std::string& result);
void UkrainianLayoutToLatin(std::string_view source, std::string& result);
void LatinLayoutToUkrainian(std::string_view source, std::string& result);
void BelarusianLayoutToLatin(std::string_view source, std::string& result);
void LatinLayoutToBelarusian(std::string_view source, std::string& result);

} // namespace convert
