#pragma once
// A private D-Bus session bus with the tests' own StatusNotifier host on it, for the program
// to put its icon on where no XEmbed tray runs. While it lives, DBUS_SESSION_BUS_ADDRESS of
// this process names the bus; pass Address() to the program.

#include "tests/e2e/Command.h"
#include "tests/e2e/PrivateSessionBus.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class StatusNotifierBus {
  public:
    // StateFolder receives the logs and the list of registered items.
    explicit StatusNotifierBus(const std::filesystem::path& StateFolder);
    ~StatusNotifierBus();
    StatusNotifierBus(const StatusNotifierBus&) = delete;
    StatusNotifierBus& operator=(const StatusNotifierBus&) = delete;

    // Empty when the bus or the host did not come up.
    const std::string& Address() const { return FAddress; }

    // The bus name of the first item registered with the host; empty when none came in time.
    std::string WaitForItem() const;
    // A property of the item as text (of a tooltip, its title).
    std::string Property(const std::string& Item, const std::string& Name) const;

    struct MenuEntry {
        int Id;
        std::string Type; // "standard" or "separator"
        std::string Label;
    };
    std::vector<MenuEntry> MenuLayout(const std::string& Item, const std::string& Menu) const;
    // The host's "clicked" event on a menu entry.
    void Click(const std::string& Item, const std::string& Menu, int Id) const;
    // Asks the item for its context menu; a failure of the test when the request does not
    // return in time.
    void ContextMenu(const std::string& Item) const;
    // Activates the item Count times in a row, as clicks on it in a panel; Secondary as
    // middle clicks.
    void Activate(const std::string& Item, int Count, bool Secondary = false) const;

  private:
    std::filesystem::path FItems;
    PrivateSessionBus FBus;
    std::unique_ptr<ChildProcess> FHost;
    std::string FAddress;
};
