#pragma once
// Waiting for a condition with a deadline: the machine may be busy, so no
// fixed pause is ever assumed to be long enough.

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

// Generous enough for a loaded two-core machine, short enough to fail fast.
constexpr std::chrono::milliseconds DefaultTimeout = 30s;

// Polls Condition until it holds; false when the deadline passed first.
template <class Condition>
bool WaitUntil(Condition&& Holds, std::chrono::milliseconds Timeout = DefaultTimeout) {
    const auto End = std::chrono::steady_clock::now() + Timeout;
    for (;;) {
        if (Holds())
            return true;
        if (std::chrono::steady_clock::now() >= End)
            return false;
        std::this_thread::sleep_for(50ms);
    }
}
