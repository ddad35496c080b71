#pragma once
// Kills a program with SIGKILL in the middle of a rewrite, at a point the test chooses rather
// than one a race picks: the child runs under ptrace one system call at a time, and is killed
// at the first stop where the file's size shows the rewrite has begun.

#include <csignal>
#include <functional>
#include <string>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// To be called in the child first: it stops until its parent traces it (an exec stops it too).
inline void AwaitTracer() {
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    ::raise(SIGSTOP);
}

// Runs the traced child until `path` no longer has `size` bytes, calls `atKill` then (the
// child stopped, so what it left on disk can be looked at) and kills it. False when the child
// ended before.
inline bool KillOnceResized(
    pid_t child, const std::string& path, off_t size, const std::function<void()>& atKill = [] {}) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        return false;
    }
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_EXITKILL | PTRACE_O_TRACESYSGOOD);
    int pending = 0;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, child, nullptr, pending) != 0 ||
            ::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
            return false;
        }
        // A stop at a system call or the first one passes no signal on; any other does.
        const int stop = WSTOPSIG(status);
        pending = stop == (SIGTRAP | 0x80) || stop == SIGTRAP || stop == SIGSTOP ? 0 : stop;
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && info.st_size != size) {
            atKill();
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        }
    }
}
