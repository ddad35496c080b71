#pragma once

#include "convert/ByteMap.h"
#include "convert/LayoutTables.h"

#include <string>
#include <string_view>

// The layout swap for Ukrainian and Belarusian typists: like the window's swap, both ways in
// one pass, the Latin half deciding a character both layouts type.
namespace convert {

inline constexpr ByteMap UkrainianSwapMap =
    MakeByteMap(Concatenated(UkrainianKeys.first, UkrainianKeys.second),
                Concatenated(UkrainianKeys.second, UkrainianKeys.first));
inline constexpr ByteMap BelarusianSwapMap =
    MakeByteMap(Concatenated(BelarusianKeys.first, BelarusianKeys.second),
                Concatenated(BelarusianKeys.second, BelarusianKeys.first));

void SwapUkrainianLayout(std::string_view source, std::string& result);
void SwapBelarusianLayout(std::string_view source, std::string& result);

} // namespace convert
