#pragma once
// A private D-Bus session bus for one test. While it lives, DBUS_SESSION_BUS_ADDRESS of this
// process names it; pass Address() to the program.

#include "tests/e2e/Command.h"

#include <filesystem>
#include <memory>
#include <string>

class PrivateSessionBus {
  public:
    // StateFolder receives the bus's log.
    explicit PrivateSessionBus(const std::filesystem::path& StateFolder);
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the bus did not come up.
    const std::string& Address() const { return FAddress; }
    // Whether a program owns the name on the bus.
    static bool HasOwner(const std::string& Name);

  private:
    std::unique_ptr<ChildProcess> FBus;
    std::string FAddress;
};
