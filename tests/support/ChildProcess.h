#pragma once
// Runs a piece of a test in a child process: with limits of its own (a small file size
// limit as a full disk), or as the unprivileged user "nobody" when the tests run as root,
// so that file permissions bind.

#include "platform/core/Exceptions.h"

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

enum class ChildUser { Same, Unprivileged };

// The message of the Exception the action raised in the child, "" when it raised none.
inline AnsiString RunInChild(const std::function<void()>& Action, ChildUser User) {
    int Channel[2];
    if (::pipe(Channel) != 0) {
        return "(no pipe)";
    }
    const pid_t Child = ::fork();
    if (Child == 0) {
        ::close(Channel[0]);
        AnsiString Outcome;
        if (User == ChildUser::Unprivileged && ::geteuid() == 0 &&
            (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            Outcome = "(cannot drop privileges)";
        } else {
            try {
                Action();
            } catch (const Exception& E) {
                Outcome = E.Message();
            }
        }
        const bool Sent = ::write(Channel[1], Outcome.data(), Outcome.size()) >= 0;
        ::_exit(Sent ? 0 : 1);
    }
    ::close(Channel[1]);
    AnsiString Outcome;
    char Buffer[256];
    for (ssize_t Got; (Got = ::read(Channel[0], Buffer, sizeof Buffer)) > 0;) {
        Outcome.append(Buffer, static_cast<std::size_t>(Got));
    }
    ::close(Channel[0]);
    int Status = 0;
    ::waitpid(Child, &Status, 0);
    return Outcome;
}
