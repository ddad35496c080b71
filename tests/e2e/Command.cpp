/*
 * Runs programs by fork and exec in two ways. RunCommand feeds the input through a pipe, drains
 * both outputs and waits for the end in one call, and RunChecked adds a test expectation to that.
 * ChildProcess returns once it has forked and sends the output to a file; Running, WaitForExit and
 * Kill learn of the exit through Reap, which keeps the code in FStatus. In both ways a failed exec
 * shows up as exit code 127.
 */
#include "tests/e2e/Command.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// The pointers borrow the strings of Args, which must stay alive and unchanged until exec. The
// array is built before fork, so the child has nothing to allocate.
std::vector<char*> ArgvOf(const std::vector<std::string>& Args) {
    std::vector<char*> Argv;
    for (const std::string& Arg : Args)
        Argv.push_back(const_cast<char*>(Arg.c_str()));
    Argv.push_back(nullptr);
    return Argv;
}

std::string Joined(const std::vector<std::string>& Args) {
    std::string Text;
    for (const std::string& Arg : Args)
        Text += (Text.empty() ? "" : " ") + Arg;
    return Text;
}

// Reads both pipes to their ends without letting either fill up.
void ReadBoth(int OutFd, int ErrFd, std::string& Out, std::string& Err) {
    pollfd Fds[2] = {{OutFd, POLLIN, 0}, {ErrFd, POLLIN, 0}};
    std::string* Sinks[2] = {&Out, &Err};
    int Open = 2;
    while (Open > 0) {
        if (poll(Fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int I = 0; I < 2; ++I) {
            // poll skips a negative fd, which is how a finished pipe drops out. A closed pipe may
            // report POLLHUP alone, so any event leads to a read, and its 0 marks the end.
            if (Fds[I].fd < 0 || Fds[I].revents == 0)
                continue;
            char Buffer[4096];
            ssize_t N = read(Fds[I].fd, Buffer, sizeof Buffer);
            if (N > 0) {
                Sinks[I]->append(Buffer, static_cast<size_t>(N));
            } else if (N == 0 || errno != EINTR) {
                close(Fds[I].fd);
                Fds[I].fd = -1;
                --Open;
            }
        }
    }
}

// An exit with 3 gives 3; a death by SIGKILL gives -1.
int ExitCodeOf(int Status) {
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

} // namespace

CommandResult RunCommand(const std::vector<std::string>& Args, const std::string& Input,
                         Output Mode) {
    // A command that exits without reading its input must not kill the tests.
    signal(SIGPIPE, SIG_IGN);
    int In[2], Out[2], Err[2];
    // Close-on-exec keeps the pipes out of the program except for the copies dup2 makes, which
    // lack the flag. Under Discard no write end outlives the exec, so ReadBoth meets the end at
    // once.
    if (pipe2(In, O_CLOEXEC) != 0 || pipe2(Out, O_CLOEXEC) != 0 || pipe2(Err, O_CLOEXEC) != 0)
        return {};
    std::vector<char*> Argv = ArgvOf(Args);
    pid_t Pid = fork();
    if (Pid == 0) {
        dup2(In[0], STDIN_FILENO);
        if (Mode == Output::Capture) {
            dup2(Out[1], STDOUT_FILENO);
            dup2(Err[1], STDERR_FILENO);
        } else {
            int Null = open("/dev/null", O_WRONLY);
            dup2(Null, STDOUT_FILENO);
            dup2(Null, STDERR_FILENO);
        }
        execvp(Argv[0], Argv.data());
        // _exit skips the exit handlers and buffered output copied from the test process.
        _exit(127);
    }
    // If the parent kept its write ends of Out and Err, ReadBoth would never see their end.
    close(In[0]);
    close(Out[1]);
    close(Err[1]);
    CommandResult Result;
    if (Pid < 0) {
        close(In[1]);
        close(Out[0]);
        close(Err[0]);
        return Result;
    }
    // A write may take only part of the input. EPIPE from a child that stopped reading ends the
    // loop, and its output and exit code are still collected.
    for (size_t Done = 0; Done < Input.size();) {
        ssize_t N = write(In[1], Input.data() + Done, Input.size() - Done);
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0)
            break;
        Done += static_cast<size_t>(N);
    }
    // Gives the child its end of input; a command that reads to the end would otherwise never
    // finish.
    close(In[1]);
    ReadBoth(Out[0], Err[0], Result.Out, Result.Err);
    int Status = 0;
    while (waitpid(Pid, &Status, 0) < 0 && errno == EINTR) {
    }
    Result.ExitCode = ExitCodeOf(Status);
    return Result;
}

std::string RunChecked(const std::vector<std::string>& Args, const std::string& Input) {
    CommandResult Result = RunCommand(Args, Input);
    EXPECT_EQ(Result.ExitCode, 0) << Joined(Args) << " failed: " << Result.Err;
    return Result.Out;
}

ChildProcess::ChildProcess(const std::vector<std::string>& Args, const Options& Opts) {
    std::vector<std::string> Env;
    for (char** Var = environ; *Var; ++Var) {
        std::string Entry = *Var;
        // With PATH in Options, an inherited "PATH=/usr/bin" is compared as "PATH" and left out,
        // so the name is not passed twice.
        if (!Opts.Environment.contains(Entry.substr(0, Entry.find('='))))
            Env.push_back(Entry);
    }
    for (const auto& [Name, Value] : Opts.Environment)
        Env.push_back(Name + "=" + Value);
    std::vector<char*> Argv = ArgvOf(Args);
    std::vector<char*> Envp = ArgvOf(Env);
    FPid = fork();
    if (FPid == 0) {
        // Opened before chdir, so a relative OutputFile is resolved against the parent's folder.
        int Log = open(Opts.OutputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        int Null = open("/dev/null", O_RDONLY);
        dup2(Null, STDIN_FILENO);
        dup2(Log, STDOUT_FILENO);
        dup2(Log, STDERR_FILENO);
        if (!Opts.WorkingDirectory.empty() && chdir(Opts.WorkingDirectory.c_str()) != 0)
            _exit(126);
        execvpe(Argv[0], Argv.data(), Envp.data());
        _exit(127);
    }
    EXPECT_GT(FPid, 0) << "cannot start " << Joined(Args);
}

ChildProcess::~ChildProcess() {
    Kill();
}

// A child can be waited for only once, so the first success is remembered. With WNOHANG waitpid
// returns 0 for a live child, which gives false.
bool ChildProcess::Reap(int Flags) {
    if (FStatus)
        return true;
    if (FPid <= 0)
        return false;
    int Status = 0;
    pid_t Done;
    while ((Done = waitpid(FPid, &Status, Flags)) < 0 && errno == EINTR) {
    }
    if (Done != FPid)
        return false;
    FStatus = ExitCodeOf(Status);
    return true;
}

bool ChildProcess::Running() {
    return FPid > 0 && !Reap(WNOHANG);
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds Timeout) {
    const auto End = std::chrono::steady_clock::now() + Timeout;
    // Reap comes first, so even a zero timeout checks once.
    while (!Reap(WNOHANG) && std::chrono::steady_clock::now() < End)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return FStatus;
}

void ChildProcess::Kill() {
    if (!Running())
        return;
    kill(FPid, SIGKILL);
    // Blocks until the killed child is collected, leaving no zombie.
    Reap(0);
}
