#pragma once
// SIGTERM, SIGINT and SIGHUP reach the event loop as a call instead of ending the program
// at once: the signal handler only writes into a pipe, which a socket notifier reads.

#include <functional>
#include <memory>

class EndSignals {
  public:
    // Catches each signal once: a second one of the same kind ends the program as it
    // would have without us. A signal ignored at start (nohup) stays ignored.
    explicit EndSignals(std::function<void()> OnSignal);
    // The signals' former handling comes back.
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

  private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};
