/*
 * Converts code page 1251 text between the Latin keys and the Ukrainian or Belarusian layout, and
 * picks a typist's Cyrillic layout from keyboard group names. The maps are built at compile time
 * from the key tables, so a conversion is one table pass that appends one byte to `result` for
 * each source byte. Growing `result` may move its storage, so `source` must not be a view into it.
 */
#include "convert/Layouts.h"

#include "convert/ByteMap.h"
#include "convert/LayoutTables.h"
#include "convert/PairConversions.h"

namespace convert {
namespace {

// The Latin keys come first in the joined tables and decide a byte found in both halves: an
// apostrophe becomes 0xBA here, although the ` key gives an apostrophe in this layout.
constexpr ByteMap UkrainianSwapMap =
    MakeByteMap(Concatenated(UkrainianKeys.first, UkrainianKeys.second),
                Concatenated(UkrainianKeys.second, UkrainianKeys.first));
constexpr ByteMap BelarusianSwapMap =
    MakeByteMap(Concatenated(BelarusianKeys.first, BelarusianKeys.second),
                Concatenated(BelarusianKeys.second, BelarusianKeys.first));
// With one direction only, the apostrophe goes back to the key that types it, `.
constexpr ByteMap UkrainianToLatinMap =
    MakeByteMap(UkrainianKeys.second, UkrainianKeys.first);
constexpr ByteMap LatinToUkrainianMap =
    MakeByteMap(UkrainianKeys.first, UkrainianKeys.second);
constexpr ByteMap BelarusianToLatinMap =
    MakeByteMap(BelarusianKeys.second, BelarusianKeys.first);
constexpr ByteMap LatinToBelarusianMap =
    MakeByteMap(BelarusianKeys.first, BelarusianKeys.second);

} // namespace

// The match is exact, so "us" and "RU" both give nullopt.
std::optional<KeyboardLayout> LayoutNamed(std::string_view name) {
    if (name == "ru") {
        return KeyboardLayout::Russian;
    }
    if (name == "ua") {
        return KeyboardLayout::Ukrainian;
    }
    if (name == "by") {
        return KeyboardLayout::Belarusian;
    }
    return std::nullopt;
}

// Unknown groups are passed over and order decides: "us", "ua", "ru" gives Ukrainian.
KeyboardLayout CyrillicLayoutOf(std::span<const std::string> groups) {
    for (const std::string& group : groups) {
        if (const std::optional<KeyboardLayout> layout = LayoutNamed(group)) {
            return *layout;
        }
    }
    return KeyboardLayout::Russian;
}

void SwapUkrainianLayout(std::string_view source, std::string& result) {
    SubstituteByTable(source, result, UkrainianSwapMap);
}

void SwapBelarusianLayout(std::string_view source, std::string& result) {
    SubstituteByTable(source, result, BelarusianSwapMap);
}

void UkrainianLayoutToLatin(std::string_view source, std::string& result) {
    SubstituteByTable(source, result, UkrainianToLatinMap);
}

void LatinLayoutToUkrainian(std::string_view source, std::string& result) {
    SubstituteByTable(source, result, LatinToUkrainianMap);
}

void BelarusianLayoutToLatin(std::string_view source, std::string& result) {
    SubstituteByTable(source, result, BelarusianToLatinMap);
}

void LatinLayoutToBelarusian(std::string_view source, std::string& result) {
    SubstituteByTable(source, result, LatinToBelarusianMap);
}

} // namespace convert
