// Runs the in-process window tests with one application object, on Qt's
// offscreen platform unless a display is asked for explicitly.
#include "platform/vcl/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The tests read Qt's own texts in English, whatever the user's language.
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("LANGUAGE");
    testing::InitGoogleTest(&argc, argv);
    TApplication App(argc, argv);
    Application->Initialize();
    return RUN_ALL_TESTS();
}
