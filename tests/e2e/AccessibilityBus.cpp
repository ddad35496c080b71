#include "tests/e2e/AccessibilityBus.h"

#include "tests/e2e/Wait.h"

#include <csignal>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Fields(const std::string& Line) {
    std::vector<std::string> Result;
    std::istringstream In(Line);
    for (std::string Field; std::getline(In, Field, '\t');)
        Result.push_back(Field);
    // A line ending in empty fields loses them to getline.
    Result.resize(6);
    return Result;
}

std::set<std::string> States(const std::string& List) {
    std::set<std::string> Result;
    std::istringstream In(List);
    for (std::string State; std::getline(In, State, ',');)
        Result.insert(State);
    return Result;
}

} // namespace

AccessibilityBus::AccessibilityBus(const fs::path& StateFolder) : FBus(StateFolder) {
    if (FBus.Address().empty())
        return;
    ChildProcess::Options Launcher;
    Launcher.OutputFile = StateFolder / "at-spi-bus-launcher.log";
    FLauncher = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"},
        Launcher);
    if (WaitUntil([] { return PrivateSessionBus::HasOwner("org.a11y.Bus"); }))
        FAddress = FBus.Address();
}

// Asked to end, the launcher takes the accessibility bus and its registry with it.
AccessibilityBus::~AccessibilityBus() {
    if (FLauncher && FLauncher->Running()) {
        kill(FLauncher->Pid(), SIGTERM);
        FLauncher->WaitForExit(5s);
    }
}

// Debian's python, which has the GObject bindings; another one first on the PATH may not.
std::vector<AccessibilityBus::Accessible> AccessibilityBus::Tree(pid_t Program) const {
    const CommandResult Result =
        RunCommand({"/usr/bin/python3", TESVAR_SOURCE_DIR "/tests/e2e/helpers/accessible-tree.py",
                    std::to_string(Program)});
    std::vector<Accessible> Objects;
    if (Result.ExitCode != 0)
        return Objects;
    std::istringstream In(Result.Out);
    for (std::string Line; std::getline(In, Line);) {
        const std::vector<std::string> Field = Fields(Line);
        Objects.push_back(
            {std::stoi(Field[0]), Field[1], Field[2], Field[3], States(Field[4]), Field[5]});
    }
    return Objects;
}
