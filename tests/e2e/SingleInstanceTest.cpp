// A second start while the program runs brings the running program's window back and ends;
// a program killed outright does not stop the next start; neighbours that flood the program's
// socket or a program that cannot answer make no second program.
#include "tests/e2e/TesvarTest.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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

namespace {

// The program's socket in its runtime folder.
std::optional<fs::path> SocketOf(const fs::path& Runtime) {
    for (const fs::directory_entry& Entry : fs::directory_iterator(Runtime))
        if (Entry.is_socket())
            return Entry.path();
    return std::nullopt;
}

// A connection to the socket that has not been closed by the other end; -1 when none was made.
int Connect(const fs::path& Socket) {
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    Socket.string().copy(Address.sun_path, sizeof Address.sun_path - 1);
    if (::connect(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof Address) != 0) {
        ::close(Fd);
        return -1;
    }
    return Fd;
}

bool ClosedByTheOtherEnd(int Fd) {
    return WaitUntil([&] {
        char Byte;
        const ssize_t Got = ::recv(Fd, &Byte, 1, MSG_DONTWAIT);
        return Got == 0 || (Got < 0 && errno != EAGAIN);
    });
}

} // namespace

// ":N", ":N.0" and "unix:N" name one screen: one program.
TEST_F(SingleInstanceTest, EverySpellingOfTheDisplayFindsTheRunningProgram) {
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    ASSERT_TRUE(Program->WaitForTrayIcon());
    const std::string Display = std::getenv("DISPLAY");
    const std::string Number = Display.substr(Display.rfind(':') + 1);
    for (const std::string& Spelling : {":" + Number + ".0", "unix:" + Number}) {
        TesvarProcess::Options Options = ProgramOptions();
        Options.Environment["DISPLAY"] = Spelling;
        TesvarProcess Second(Options);
        EXPECT_EQ(Second.WaitForExit(), 0) << Spelling;
        EXPECT_TRUE(X11::MappedWindows(Second.Pid()).empty()) << Spelling;
    }
    EXPECT_TRUE(Program->Running());
}

// Connections that never speak, or speak without end, are bounded: the program keeps its
// socket and answers the next start.
TEST_F(SingleInstanceTest, AFloodOfSilentOrEndlessConnectionsLeavesTheProgramAnswering) {
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    ASSERT_TRUE(Program->WaitForTrayIcon());
    const std::optional<fs::path> Socket = SocketOf(Scratch() / "runtime");
    ASSERT_TRUE(Socket);
    rlimit Files{};
    ::getrlimit(RLIMIT_NOFILE, &Files);
    Files.rlim_cur = Files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &Files);

    const int Endless = Connect(*Socket);
    ASSERT_GE(Endless, 0);
    std::vector<int> Silent;
    for (int I = 0; I < 1020; ++I)
        if (const int Fd = Connect(*Socket); Fd >= 0)
            Silent.push_back(Fd);
    // A line that never ends is cut off long before it fills the program's memory.
    const std::string Chunk(64 * 1024, 'x');
    std::size_t Sent = 0;
    WaitUntil([&] {
        const ssize_t Wrote = ::send(Endless, Chunk.data(), Chunk.size(), MSG_NOSIGNAL);
        Sent += Wrote > 0 ? static_cast<std::size_t>(Wrote) : 0;
        return Wrote < 0 && errno != EAGAIN;
    });
    EXPECT_LT(Sent, 16u << 20) << "the program kept reading an endless line";
    ::close(Endless);
    // The silent ones are dropped.
    for (const int Fd : Silent)
        EXPECT_TRUE(ClosedByTheOtherEnd(Fd));
    for (const int Fd : Silent)
        ::close(Fd);

    EXPECT_TRUE(fs::is_socket(*Socket));
    Program->Click(Places::Minimise);
    ASSERT_TRUE(WaitUntil([&] { return !X11::IsViewable(Program->MainWindow()); }));
    TesvarProcess Second(ProgramOptions());
    EXPECT_EQ(Second.WaitForExit(), 0);
    EXPECT_TRUE(WaitUntil([&] { return X11::IsViewable(Program->MainWindow()); }));
    EXPECT_TRUE(Program->Running());
}

// A running program that cannot answer (stopped) still holds the place: starts meanwhile end
// without becoming programs of their own, and the program answers again once it goes on.
TEST_F(SingleInstanceTest, StartsWhileTheRunningProgramIsStoppedAllEnd) {
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    ASSERT_TRUE(Program->WaitForTrayIcon());
    ASSERT_EQ(::kill(Program->Pid(), SIGSTOP), 0);
    std::vector<std::unique_ptr<TesvarProcess>> Starts;
    for (int I = 0; I < 20; ++I)
        Starts.push_back(std::make_unique<TesvarProcess>(ProgramOptions()));
    for (const auto& Start : Starts) {
        EXPECT_EQ(Start->WaitForExit(), 0);
        EXPECT_TRUE(X11::MappedWindows(Start->Pid()).empty());
    }
    ASSERT_EQ(::kill(Program->Pid(), SIGCONT), 0);
    EXPECT_TRUE(Program->Running());
    TesvarProcess Later(ProgramOptions());
    EXPECT_EQ(Later.WaitForExit(), 0);
}

// A FIFO in the place of the shortcut file holds nothing up: the window comes, and the
// program ends on a signal.
TEST_F(SingleInstanceTest, AFifoAtTheShortcutFileDoesNotHoldTheStart) {
    const fs::path Folder = Scratch() / "config-home" / "Morvelt";
    fs::create_directories(Folder);
    ASSERT_EQ(::mkfifo((Folder / "Tesvar-shortcuts.conf").c_str(), 0600), 0);
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    ASSERT_EQ(::kill(Program->Pid(), SIGTERM), 0);
    EXPECT_EQ(Program->WaitForExit(), 0);
}
