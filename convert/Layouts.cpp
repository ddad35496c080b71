#include "convert/Layouts.h"

#include "convert/PairConversions.h"

namespace convert {

void SwapUkrainianLayout(std::string_view source, std::string& result) {
    SubstituteByTable(source, result, UkrainianSwapMap);
}

void SwapBelarusianLayout(std::string_view source, std::string& result) {
    SubstituteByTable(source, result, BelarusianSwapMap);
}

} // namespace convert
