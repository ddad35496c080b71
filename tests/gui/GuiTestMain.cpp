// Runs the in-process window tests with one application object, on Qt's
// offscreen platform unless a display is asked for explicitly.
#include "platform/qt/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    TApplication App(argc, argv);
    Application->Initialize();
    return RUN_ALL_TESTS();
}
