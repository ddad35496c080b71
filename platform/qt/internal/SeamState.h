#pragma once
// What the tests' seams have set.

#include "platform/qt/Seams.h"

const std::function<void(const Seams::MessageBoxShown&)>& MessageBoxHandler();
// 0 when no capacity is set.
std::size_t MemoCapacityOverride();
