/*
 * A caught signal becomes a call of OnSignal from the event loop, where ordinary code may run, as
 * it may not in a signal handler. Notify can reach only the globals WriteEnd and Listener, so the
 * constructor sets both before it installs a handler, and the destructor puts the former handlers
 * back before it clears WriteEnd and closes the pipe. The globals serve one object at a time.
 */
#include "platform/desktop/EndSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array Caught = {SIGTERM, SIGINT, SIGHUP};

// The pipe's write end, for the handler; -1 when nothing listens.
volatile sig_atomic_t WriteEnd = -1;
// A child forked without a new program shares the pipe: its signals are its own.
volatile pid_t Listener = 0;

void Notify(int Signal) {
    if (getpid() != Listener) {
        // The signal stays blocked while its handler runs, so the raised one takes its default
        // effect once Notify returns.
        signal(Signal, SIG_DFL);
        raise(Signal);
        return;
    }
    // The interrupted code may be about to read errno, which write can change.
    const int SavedErrno = errno;
    const auto Byte = static_cast<unsigned char>(Signal);
    // A full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t Written = write(WriteEnd, &Byte, 1);
    errno = SavedErrno;
}

} // namespace

struct EndSignals::Impl {
    int Pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> Notifier;
    std::array<struct sigaction, Caught.size()> Former{};
    std::array<bool, Caught.size()> Installed{};
};

EndSignals::EndSignals(std::function<void()> OnSignal) : FImpl(std::make_unique<Impl>()) {
    // Without a pipe the signals keep their usual effect.
    if (pipe2(FImpl->Pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    WriteEnd = FImpl->Pipe[1];
    Listener = getpid();
    FImpl->Notifier = std::make_unique<QSocketNotifier>(FImpl->Pipe[0], QSocketNotifier::Read);
    QObject::connect(FImpl->Notifier.get(), &QSocketNotifier::activated,
                     [this, OnSignal = std::move(OnSignal)] {
                         unsigned char Drained[16];
                         // SIGTERM and SIGINT before the loop's next turn leave two bytes but make
                         // one call.
                         while (read(FImpl->Pipe[0], Drained, sizeof Drained) > 0) {
                         }
                         OnSignal();
                     });
    struct sigaction Action {};
    Action.sa_handler = Notify;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (std::size_t I = 0; I < Caught.size(); ++I) {
        sigaction(Caught[I], nullptr, &FImpl->Former[I]);
        if (FImpl->Former[I].sa_handler == SIG_IGN)
            continue;
        FImpl->Installed[I] = sigaction(Caught[I], &Action, nullptr) == 0;
    }
}

EndSignals::~EndSignals() {
    for (std::size_t I = 0; I < Caught.size(); ++I) {
        if (FImpl->Installed[I])
            sigaction(Caught[I], &FImpl->Former[I], nullptr);
    }
    WriteEnd = -1;
    // The notifier goes before the descriptor it watches is closed.
    FImpl->Notifier.reset();
    for (int End : FImpl->Pipe) {
        if (End >= 0)
            close(End);
    }
}
