// Started where there is no display at all, the program says so in one line of its own and
// ends with exit code 1 instead of aborting.
#include "tests/e2e/Command.h"

#include <gtest/gtest.h>

TEST(NoDisplayTest, OneLineOfOurOwnAndExitCodeOne) {
    const CommandResult Result = RunCommand(
        {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM", TESVAR_PROGRAM});
    EXPECT_EQ(Result.ExitCode, 1);
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Result.Err, "Tesvar: no display to show the window on (neither DISPLAY nor "
                          "WAYLAND_DISPLAY is set).\n");
}
