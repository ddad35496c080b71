#include "tests/e2e/VirtualDesktop.h"

#include "tests/e2e/Command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

const std::string Script = TESVAR_SOURCE_DIR "/scripts/virtual-desktop.sh";

// The script prints "export DISPLAY=:N TESVAR_DESKTOP=DIR".
std::string DisplayFrom(const std::string& Output) {
    const std::string Marker = " DISPLAY=";
    size_t At = Output.rfind(Marker);
    if (At == std::string::npos)
        return {};
    At += Marker.size();
    return Output.substr(At, Output.find_first_of(" \n", At) - At);
}

} // namespace

VirtualDesktop::VirtualDesktop(Tray WithTray, const std::filesystem::path& StateFolder)
    : FStateFolder(StateFolder) {
    // The desktop also goes when this process ends without running its destructors (a time-out).
    std::vector<std::string> Args = {
        Script, "start", "--dir", StateFolder.string(), "--owner", std::to_string(getpid())};
    if (WithTray == Tray::Without)
        Args.push_back("--no-tray");
    CommandResult Result = RunCommand(Args);
    FDisplay = DisplayFrom(Result.Out);
    if (Result.ExitCode != 0 || FDisplay.empty()) {
        ADD_FAILURE() << "virtual desktop did not start: " << Result.Err;
        FDisplay.clear();
        return;
    }
    setenv("DISPLAY", FDisplay.c_str(), 1);
}

VirtualDesktop::~VirtualDesktop() {
    // Whatever the start reported, nothing of it may outlive the test.
    if (!std::filesystem::exists(FStateFolder))
        return;
    RunCommand({Script, "stop", "--dir", FStateFolder.string()});
    unsetenv("DISPLAY");
}

void VirtualDesktop::Screenshot(const std::filesystem::path& File) const {
    RunCommand({"import", "-window", "root", File.string()});
}
