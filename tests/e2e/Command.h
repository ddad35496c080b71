#pragma once
// Running the X tools and the program under test as child processes, without
// a shell in between.

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct CommandResult {
    int ExitCode = -1; // -1 when the command could not run or was killed
    std::string Out;
    std::string Err;
};

// Discard is for commands that leave a process of their own behind holding
// the output open (xclip serving the clipboard).
enum class Output { Capture, Discard };

// Runs a command to its end, feeding Input to its standard input.
CommandResult RunCommand(const std::vector<std::string>& Args, const std::string& Input = {},
                         Output Mode = Output::Capture);

// Like RunCommand, but fails the current test when the command does not exit
// with 0, and returns its standard output.
std::string RunChecked(const std::vector<std::string>& Args, const std::string& Input = {});

// A started child process whose exit code can be awaited.
class ChildProcess {
  public:
    struct Options {
        std::filesystem::path WorkingDirectory;
        std::map<std::string, std::string> Environment; // set on top of ours
        std::filesystem::path OutputFile;               // standard output and error
    };
    ChildProcess(const std::vector<std::string>& Args, const Options& Opts);
    // Kills the process when it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return FPid; }
    bool Running();
    // The exit code (-1 after a signal) once the process has exited within
    // the timeout.
    std::optional<int> WaitForExit(std::chrono::milliseconds Timeout);
    void Kill();

  private:
    bool Reap(int Flags);
    pid_t FPid = -1;
    std::optional<int> FStatus;
};
