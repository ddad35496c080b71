// Loading and saving the editor's text as a whole file of raw bytes.
#include "platform/core/TextFile.h"
#include "platform/vcl/Memo.h"

#include <limits>

void TStrings::LoadFromFile(const AnsiString& FileName) {
    // One byte beyond the capacity is enough for SetText to refuse an oversized file, so an
    // endless device never fills the memory.
    const std::size_t Capacity = TMemo::Capacity();
    const std::size_t Limit =
        Capacity < std::numeric_limits<std::size_t>::max() ? Capacity + 1 : Capacity;
    SetText(ReadTextFile(FileName, Limit));
}

void TStrings::SaveToFile(const AnsiString& FileName) {
    WriteTextFile(FileName, GetText());
}
