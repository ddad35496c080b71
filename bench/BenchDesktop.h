#pragma once
// A virtual desktop of its own for a benchmark when there is no display
// (scripts/virtual-desktop.sh); it goes when the benchmark ends, however it
// ends. DISPLAY of this process points at it while it runs.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

struct BenchDesktop {
    enum class Tray { With, Without };
    explicit BenchDesktop(Tray WithTray) {
        if (std::getenv("DISPLAY"))
            return;
        const std::string Start = std::string(TESVAR_SOURCE_DIR "/scripts/virtual-desktop.sh start ") +
                                  (WithTray == Tray::With ? "" : "--no-tray ") + "--owner " +
                                  std::to_string(getpid());
        FILE* Script = popen(Start.c_str(), "r");
        char Line[512] = {};
        while (Script && std::fgets(Line, sizeof Line, Script)) {
            const std::string Text = Line;
            Display = Field(Text, " DISPLAY=");
            Folder = Field(Text, " TESVAR_DESKTOP=");
        }
        if (Script)
            pclose(Script);
        if (!Display.empty())
            setenv("DISPLAY", Display.c_str(), 1);
    }
    ~BenchDesktop() {
        if (!Folder.empty())
            std::system((TESVAR_SOURCE_DIR "/scripts/virtual-desktop.sh stop " + Folder).c_str());
    }
    BenchDesktop(const BenchDesktop&) = delete;
    BenchDesktop& operator=(const BenchDesktop&) = delete;

    // The script prints "export DISPLAY=:N TESVAR_DESKTOP=DIR".
    static std::string Field(const std::string& Text, const std::string& Marker) {
        std::size_t At = Text.find(Marker);
        if (At == std::string::npos)
            return {};
        At += Marker.size();
        return Text.substr(At, Text.find_first_of(" \r\n", At) - At);
    }
    std::string Display;
    std::string Folder;
};
