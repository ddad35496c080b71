/*
 * Starts dbus-daemon as a child, polls its log for the printed address and exports that to this
 * process's environment, where the dbus-send of HasOwner finds it.
 */
#include "tests/e2e/PrivateSessionBus.h"

#include "tests/e2e/Wait.h"

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

PrivateSessionBus::PrivateSessionBus(const fs::path& StateFolder) {
    ChildProcess::Options Bus;
    Bus.OutputFile = StateFolder / "dbus.log";
    // With --nofork the daemon stays the process FBus tracks, so resetting FBus ends it.
    FBus = std::make_unique<ChildProcess>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--print-address=1"}, Bus);
    std::string Address;
    // The log may still be missing or empty, so each try reopens it; on a timeout FAddress stays
    // empty.
    if (!WaitUntil([&] {
            std::ifstream In(Bus.OutputFile);
            std::getline(In, Address);
            return !Address.empty();
        }))
        return;
    setenv("DBUS_SESSION_BUS_ADDRESS", Address.c_str(), 1);
    FAddress = Address;
}

PrivateSessionBus::~PrivateSessionBus() {
    FBus.reset();
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

bool PrivateSessionBus::HasOwner(const std::string& Name) {
    return RunCommand({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                       "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                       "string:" + Name})
               .Out.find("boolean true") != std::string::npos;
}
