#pragma once
// A virtual X desktop of its own for one test: scripts/virtual-desktop.sh
// starts Xvfb on a free display with openbox and, when asked, the trayer
// notification area. DISPLAY of this process points at it while it runs.

#include <filesystem>
#include <string>

class VirtualDesktop {
  public:
    enum class Tray { With, Without };

    // StateFolder receives the PIDs and the logs of the desktop's processes.
    VirtualDesktop(Tray WithTray, const std::filesystem::path& StateFolder);
    ~VirtualDesktop();
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;

    bool Started() const { return !FDisplay.empty(); }
    const std::string& Display() const { return FDisplay; }
    // The whole screen as a PNG.
    void Screenshot(const std::filesystem::path& File) const;

  private:
    std::filesystem::path FStateFolder;
    std::string FDisplay;
};
