// Start-up of the program against a minimal Qt Widgets program with a tray
// icon: the time from exec until the window manager maps the main window
// (a MapNotify on the root window, read as it arrives), and the resident
// memory a second later, the program's children included; beside the elapsed
// time, the processor time the program had used when the window was mapped. The two are
// started in turn, each time with a fresh per-user store (HOME,
// XDG_CONFIG_HOME, XDG_RUNTIME_DIR in a folder of their own) and no session
// bus, so that both icons go into the desktop's notification area. Without
// DISPLAY a virtual desktop with a tray host is started for the run.
//
//   startup_bench [PAIRS]     (default 21 pairs, after one of each not counted)
#include "bench/BenchDesktop.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Sample {
    double MapMs;
    double CpuMs;
    double RssMiB;
};

// Smaller windows (tray icons) and menus are not the main window.
bool IsMainWindow(xcb_connection_t* X, const xcb_map_notify_event_t& Map) {
    if (Map.override_redirect)
        return false;
    xcb_get_geometry_reply_t* Geometry =
        xcb_get_geometry_reply(X, xcb_get_geometry(X, Map.window), nullptr);
    const bool Big = Geometry && Geometry->width >= 300 && Geometry->height >= 200;
    std::free(Geometry);
    return Big;
}

// Waits for the main window to be mapped; the moment its notice arrived.
std::optional<Clock::time_point> WaitForMap(xcb_connection_t* X, Clock::time_point Deadline) {
    pollfd Wait{xcb_get_file_descriptor(X), POLLIN, 0};
    while (Clock::now() < Deadline) {
        while (xcb_generic_event_t* Event = xcb_poll_for_event(X)) {
            const Clock::time_point Arrived = Clock::now();
            const bool Mapped = (Event->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                                IsMainWindow(X, *reinterpret_cast<xcb_map_notify_event_t*>(Event));
            std::free(Event);
            if (Mapped)
                return Arrived;
        }
        if (xcb_connection_has_error(X))
            return std::nullopt;
        ::poll(&Wait, 1, 50);
    }
    return std::nullopt;
}

double RssMiB(pid_t Pid) {
    std::ifstream Status("/proc/" + std::to_string(Pid) + "/status");
    std::string Word;
    while (Status >> Word)
        if (Word == "VmRSS:") {
            double KiB = 0;
            Status >> KiB;
            return KiB / 1024;
        }
    return 0;
}

// Time on a processor of all the process's threads so far (the first figure of
// each thread's schedstat, in ns): what a loaded machine disturbs far less than
// the elapsed time.
double CpuMs(pid_t Pid) {
    double Total = 0;
    std::error_code Error;
    for (const auto& Task : fs::directory_iterator("/proc/" + std::to_string(Pid) + "/task", Error)) {
        std::ifstream Stat(Task.path() / "schedstat");
        double Ns = 0;
        Stat >> Ns;
        Total += Ns / 1e6;
    }
    return Total;
}

// The process and the children it started (the clipboard keeper, if any).
double TreeRssMiB(pid_t Pid) {
    double Total = RssMiB(Pid);
    std::ifstream Children("/proc/" + std::to_string(Pid) + "/task/" + std::to_string(Pid) +
                           "/children");
    for (pid_t Child; Children >> Child;)
        Total += RssMiB(Child);
    return Total;
}

void End(pid_t Pid) {
    ::kill(Pid, SIGTERM);
    const Clock::time_point Deadline = Clock::now() + std::chrono::seconds(10);
    int Status = 0;
    while (::waitpid(Pid, &Status, WNOHANG) == 0) {
        if (Clock::now() > Deadline) {
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, &Status, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::vector<std::string> Environment(const fs::path& Home) {
    std::vector<std::string> Values;
    const char* Cache = std::getenv("XDG_CACHE_HOME");
    const char* RealHome = std::getenv("HOME");
    // Font and shader caches stay warm, as in any session after its first program.
    const std::string CacheHome =
        Cache ? Cache : std::string(RealHome ? RealHome : "/tmp") + "/.cache";
    for (char** Entry = environ; *Entry; ++Entry) {
        const std::string Value = *Entry;
        const std::string Name = Value.substr(0, Value.find('='));
        if (Name != "HOME" && Name != "XDG_CONFIG_HOME" && Name != "XDG_RUNTIME_DIR" &&
            Name != "XDG_CACHE_HOME" && Name != "DBUS_SESSION_BUS_ADDRESS")
            Values.push_back(Value);
    }
    Values.push_back("HOME=" + Home.string());
    Values.push_back("XDG_CONFIG_HOME=" + (Home / "config").string());
    Values.push_back("XDG_RUNTIME_DIR=" + (Home / "runtime").string());
    Values.push_back("XDG_CACHE_HOME=" + CacheHome);
    Values.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + (Home / "no-bus").string());
    Values.push_back("QT_QPA_PLATFORM=xcb");
    return Values;
}

std::optional<Sample> StartOnce(const char* Program, xcb_connection_t* X) {
    char Template[] = "/tmp/tesvar-startup.XXXXXX";
    if (!::mkdtemp(Template))
        return std::nullopt;
    const fs::path Home = Template;
    fs::create_directories(Home / "runtime");
    fs::permissions(Home / "runtime", fs::perms::owner_all);
    std::vector<std::string> Values = Environment(Home);
    std::vector<char*> Env;
    for (std::string& Value : Values)
        Env.push_back(Value.data());
    Env.push_back(nullptr);
    std::string Path = Program;
    char* Argv[] = {Path.data(), nullptr};
    posix_spawn_file_actions_t Files;
    posix_spawn_file_actions_init(&Files);
    posix_spawn_file_actions_addopen(&Files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&Files, 2, "/dev/null", O_WRONLY, 0);

    // Notices of earlier runs are not this one's.
    while (xcb_generic_event_t* Old = xcb_poll_for_event(X))
        std::free(Old);
    pid_t Pid = 0;
    const Clock::time_point Started = Clock::now();
    const int Failed = posix_spawn(&Pid, Program, &Files, nullptr, Argv, Env.data());
    posix_spawn_file_actions_destroy(&Files);
    std::optional<Sample> Result;
    if (Failed == 0) {
        if (const auto Mapped = WaitForMap(X, Started + std::chrono::seconds(30))) {
            const double Cpu = CpuMs(Pid);
            std::this_thread::sleep_for(std::chrono::seconds(1));
            Result = Sample{std::chrono::duration<double, std::milli>(*Mapped - Started).count(),
                            Cpu, TreeRssMiB(Pid)};
        }
        End(Pid);
    }
    fs::remove_all(Home);
    return Result;
}

double Quantile(std::vector<double> Values, double Share) {
    std::sort(Values.begin(), Values.end());
    return Values[static_cast<std::size_t>(Share * static_cast<double>(Values.size() - 1) + 0.5)];
}

std::string LoadAverage() {
    std::ifstream Load("/proc/loadavg");
    std::string One, Five, Fifteen;
    Load >> One >> Five >> Fifteen;
    return One + " " + Five + " " + Fifteen;
}

struct Series {
    const char* Name;
    const char* Program;
    std::vector<double> Ms, Cpu, MiB;
};

void Print(const Series& S) {
    std::printf("%-8s to the map, ms: median %6.1f  quartiles %6.1f – %6.1f  min %6.1f | "
                "processor ms: median %6.1f  quartiles %6.1f – %6.1f | idle RSS MiB: "
                "median %5.1f  min %5.1f  max %5.1f\n",
                S.Name, Quantile(S.Ms, 0.5), Quantile(S.Ms, 0.25), Quantile(S.Ms, 0.75),
                Quantile(S.Ms, 0), Quantile(S.Cpu, 0.5), Quantile(S.Cpu, 0.25),
                Quantile(S.Cpu, 0.75), Quantile(S.MiB, 0.5), Quantile(S.MiB, 0),
                Quantile(S.MiB, 1));
}

} // namespace

int main(int argc, char** argv) {
    const int Pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    BenchDesktop Desktop(BenchDesktop::Tray::With);
    int Screen = 0;
    xcb_connection_t* X = xcb_connect(nullptr, &Screen);
    if (xcb_connection_has_error(X)) {
        std::fputs("startup_bench: no X display\n", stderr);
        return 1;
    }
    xcb_screen_iterator_t Screens = xcb_setup_roots_iterator(xcb_get_setup(X));
    for (int N = 0; N < Screen; ++N)
        xcb_screen_next(&Screens);
    const std::uint32_t Mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(X, Screens.data->root, XCB_CW_EVENT_MASK, &Mask);
    xcb_flush(X);

    Series Minimal{"minimal", MINIMAL_PROGRAM, {}, {}, {}};
    Series Tesvar{"Tesvar", TESVAR_PROGRAM, {}, {}, {}};
    const std::string LoadBefore = LoadAverage();
    // One of each first, not counted: the files come into the page cache.
    StartOnce(Minimal.Program, X);
    StartOnce(Tesvar.Program, X);
    for (int N = 0; N < Pairs; ++N) {
        // In turn, and each first every other time, so that a drift of the load falls on both.
        Series* Order[2] = {&Minimal, &Tesvar};
        if (N % 2)
            std::swap(Order[0], Order[1]);
        for (Series* S : Order) {
            const std::optional<Sample> Got = StartOnce(S->Program, X);
            if (!Got) {
                std::fprintf(stderr, "startup_bench: %s showed no window\n", S->Name);
                return 1;
            }
            S->Ms.push_back(Got->MapMs);
            S->Cpu.push_back(Got->CpuMs);
            S->MiB.push_back(Got->RssMiB);
            std::printf("%-8s %6.1f ms (processor %6.1f ms) %5.1f MiB\n", S->Name, Got->MapMs,
                        Got->CpuMs, Got->RssMiB);
            std::fflush(stdout);
        }
    }
    xcb_disconnect(X);
    std::printf("\n%d pairs; load average %s before, %s after\n", Pairs, LoadBefore.c_str(),
                LoadAverage().c_str());
    Print(Minimal);
    Print(Tesvar);
    std::vector<double> PairRatios;
    for (std::size_t N = 0; N < Tesvar.Ms.size(); ++N)
        PairRatios.push_back(Tesvar.Ms[N] / Minimal.Ms[N]);
    std::printf("Tesvar / minimal: start-up %.2f (medians; median of the pairs' ratios %.2f; "
                "goal <= 1.2), processor time to the map %.2f, idle memory %.2f (goal <= 1.2)\n",
                Quantile(Tesvar.Ms, 0.5) / Quantile(Minimal.Ms, 0.5), Quantile(PairRatios, 0.5),
                Quantile(Tesvar.Cpu, 0.5) / Quantile(Minimal.Cpu, 0.5),
                Quantile(Tesvar.MiB, 0.5) / Quantile(Minimal.MiB, 0.5));
    return 0;
}
