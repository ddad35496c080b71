/*
 * Holds the test overrides in process-wide variables: the Seams setters write them and the plain
 * functions read them for the library, where a capacity of zero means no override.
 */
#include "platform/qt/Seams.h"

#include "platform/qt/internal/SeamState.h"

#include <utility>

namespace {

std::function<void(const Seams::MessageBoxShown&)> MessageBoxAnswer;
std::size_t MemoCapacity = 0;

} // namespace

const std::function<void(const Seams::MessageBoxShown&)>& MessageBoxHandler() {
    return MessageBoxAnswer;
}

std::size_t MemoCapacityOverride() {
    return MemoCapacity;
}

void Seams::SetMessageBoxHandler(std::function<void(const MessageBoxShown&)> Handler) {
    MessageBoxAnswer = std::move(Handler);
}

void Seams::SetMemoCapacity(std::size_t Bytes) {
    MemoCapacity = Bytes;
}
