#pragma once
// A private D-Bus session bus with at-spi2-core's accessibility bus beside it, as a desktop
// session starts them for screen readers. While it lives, DBUS_SESSION_BUS_ADDRESS of this
// process names the session bus; pass Address() to the program, and
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, for it to speak while no screen reader runs.

#include "tests/e2e/Command.h"
#include "tests/e2e/PrivateSessionBus.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

class AccessibilityBus {
  public:
    // StateFolder receives the logs.
    explicit AccessibilityBus(const std::filesystem::path& StateFolder);
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    // Empty when a bus did not come up.
    const std::string& Address() const { return FAddress; }

    // One object as a screen reader reads it ("push button", "frame", …; states as "checked").
    struct Accessible {
        int Depth;
        std::string Role;
        std::string Name;
        std::string Description;
        std::set<std::string> States;
        // Of its actions, separated by ';'.
        std::string KeyBindings;
    };
    // The program's objects, depth first, the application itself first; empty while the
    // program has not registered.
    std::vector<Accessible> Tree(pid_t Program) const;

  private:
    PrivateSessionBus FBus;
    std::unique_ptr<ChildProcess> FLauncher;
    std::string FAddress;
};
