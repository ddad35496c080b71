// A second start while the program runs brings the running program's window back and ends;
// a program killed outright does not stop the next start.
#include "tests/e2e/TesvarTest.h"

#include <csignal>

namespace fs = std::filesystem;

using SingleInstanceTest = TesvarTest;

TEST_F(SingleInstanceTest, ASecondStartRestoresTheRunningProgramAndEnds) {
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    ASSERT_TRUE(Program->WaitForTrayIcon());
    Program->Click(Places::Minimise);
    ASSERT_TRUE(WaitUntil([&] { return !X11::IsViewable(Program->MainWindow()); }));

    TesvarProcess Second(ProgramOptions());
    bool SecondShowedSomething = false;
    ASSERT_TRUE(WaitUntil([&] {
        SecondShowedSomething |= !X11::MappedWindows(Second.Pid()).empty();
        return !Second.Running();
    })) << "the second start did not end";
    EXPECT_EQ(Second.WaitForExit(), 0);
    EXPECT_FALSE(SecondShowedSomething) << "the second start showed a window or an icon";

    EXPECT_TRUE(WaitUntil([&] { return X11::IsViewable(Program->MainWindow()); }))
        << "the running program's window did not come back";
    EXPECT_TRUE(Program->Running());
    EXPECT_TRUE(Program->WaitForTrayIcon());
}

TEST_F(SingleInstanceTest, AProgramKilledOutrightDoesNotStopTheNextStart) {
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    ASSERT_TRUE(Program->WaitForTrayIcon());
    ::kill(Program->Pid(), SIGKILL);
    ASSERT_EQ(Program->WaitForExit(), -1);
    bool SocketLeft = false;
    for (const fs::directory_entry& Entry : fs::directory_iterator(Scratch() / "runtime"))
        SocketLeft |= Entry.is_socket();
    ASSERT_TRUE(SocketLeft) << "the killed program left no socket behind";

    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    EXPECT_TRUE(Program->WaitForTrayIcon());
    // And it answers later starts in its turn.
    TesvarProcess Third(ProgramOptions());
    EXPECT_EQ(Third.WaitForExit(), 0);
    EXPECT_TRUE(Program->Running());
}
