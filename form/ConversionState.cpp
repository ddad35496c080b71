/*
 * Runs the window's conversions on shared globals. Each command hands its namesake in convert to
 * ConvertWorkingState, which limits the source to the stated length and passes ResultText for the
 * output. The globals have no lock, so one command must finish before another starts.
 */
#include "form/ConversionState.h"

#include "convert/LetterConversions.h"
#include "convert/PairConversions.h"
#include "platform/core/Exceptions.h"

#include <algorithm>
#include <string_view>

AnsiString SourceText;
int32_t SourceLength = 0;
AnsiString ResultText;

namespace {

using Conversion = void (*)(std::string_view source, std::string& result);

void ConvertWorkingState(Conversion conversion) {
    // A negative length becomes 0 before the cast, which would otherwise make it huge.
    const std::size_t requested = SourceLength > 0 ? static_cast<std::size_t>(SourceLength) : 0;
    // With SourceLength 10 and 4 bytes of text, inRange is 4: those four are converted, then the
    // error is raised.
    const std::size_t inRange = std::min(requested, SourceText.size());
    conversion(std::string_view(SourceText).substr(0, inRange), ResultText);
    if (requested > inRange) {
        throw ERangeError("Range check error");
    }
}

} // namespace

void ReleaseWorkingState() {
    // The temporary takes the buffer and frees it; clear() could keep the capacity.
    AnsiString().swap(SourceText);
    AnsiString().swap(ResultText);
    SourceLength = 0;
}

void SwapLayouts() {
    ConvertWorkingState(convert::SwapLayouts);
}

void RusLayoutToEng() {
    ConvertWorkingState(convert::RusLayoutToEng);
}

void EngLayoutToRus() {
    ConvertWorkingState(convert::EngLayoutToRus);
}

void SwapCase() {
    ConvertWorkingState(convert::SwapCase);
}

void Transliterate() {
    ConvertWorkingState(convert::Transliterate);
}

void LookalikeLatin() {
    ConvertWorkingState(convert::LookalikeLatin);
}
