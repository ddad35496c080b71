// Runs the window tests that need real drawing on an X server: a virtual desktop of their own
// (Xvfb and openbox, no tray), Qt's xcb platform on it.
#include "platform/vcl/Application.h"
#include "tests/e2e/VirtualDesktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

int main(int argc, char** argv) {
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("LANGUAGE");
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no desktop.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    std::string Scratch =
        (std::filesystem::temp_directory_path() / "tesvar-display-XXXXXX").string();
    if (!mkdtemp(Scratch.data()))
        return 1;
    int Result = 1;
    {
        VirtualDesktop Desktop(VirtualDesktop::Tray::Without,
                               std::filesystem::path(Scratch) / "desktop");
        if (Desktop.Started()) {
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            TApplication App(argc, argv);
            Application->Initialize();
            Result = RUN_ALL_TESTS();
        }
    }
    std::filesystem::remove_all(Scratch);
    return Result;
}
