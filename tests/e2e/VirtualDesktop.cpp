#include "tests/e2e/VirtualDesktop.h"

#include "tests/e2e/Command.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const std::string Script = TESVAR_SOURCE_DIR "/scripts/virtual-desktop.sh";

// The script prints "export DISPLAY=:N".
std::string DisplayFrom(const std::string& Output) {
    const std::string Marker = "DISPLAY=";
    size_t At = Output.rfind(Marker);
    if (At == std::string::npos)
        return {};
    size_t End = Output.find_first_of(" \n", At);
    return Output.substr(At + Marker.size(), End - At - Marker.size());
}

} // namespace

VirtualDesktop::VirtualDesktop(Tray WithTray, const std::filesystem::path& StateFolder)
    : FStateFolder(StateFolder) {
    std::vector<std::string> Args = {Script, "start", "--dir", StateFolder.string()};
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
    if (FDisplay.empty())
        return;
    RunCommand({Script, "stop", "--dir", FStateFolder.string()});
    unsetenv("DISPLAY");
}

void VirtualDesktop::Screenshot(const std::filesystem::path& File) const {
    RunCommand({"import", "-window", "root", File.string()});
}
