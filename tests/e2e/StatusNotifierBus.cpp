/*
 * Runs a StatusNotifier host on a private session bus and questions tray items through it. One
 * long-lived helper process watches for items and lists them in a file, which is polled here;
 * every other request starts the same helper program once with a different subcommand and reads
 * its printed answer.
 */
#include "tests/e2e/StatusNotifierBus.h"

#include "tests/e2e/Wait.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string FirstLine(const fs::path& File) {
    std::ifstream In(File);
    std::string Line;
    std::getline(In, Line);
    return Line;
}

// One trailing newline is dropped so that a property compares equal to plain text; an empty answer
// stays empty.
std::string Host(const std::vector<std::string>& Args) {
    std::vector<std::string> Command = {TESVAR_STATUS_NOTIFIER_HOST};
    Command.insert(Command.end(), Args.begin(), Args.end());
    std::string Out = RunChecked(Command);
    if (!Out.empty() && Out.back() == '\n')
        Out.pop_back();
    return Out;
}

} // namespace

StatusNotifierBus::StatusNotifierBus(const fs::path& StateFolder)
    : FItems(StateFolder / "status-notifier-items"), FBus(StateFolder) {
    if (FBus.Address().empty())
        return;
    ChildProcess::Options Host;
    Host.OutputFile = StateFolder / "status-notifier-host.log";
    FHost = std::make_unique<ChildProcess>(
        std::vector<std::string>{TESVAR_STATUS_NOTIFIER_HOST, "watch", FItems.string()}, Host);
    // The address is published only once the watcher name has an owner, so a host that did not
    // come up leaves Address() empty even though the bus runs.
    if (WaitUntil([] { return PrivateSessionBus::HasOwner("org.kde.StatusNotifierWatcher"); }))
        FAddress = FBus.Address();
}

StatusNotifierBus::~StatusNotifierBus() {
    FHost.reset();
}

std::string StatusNotifierBus::WaitForItem() const {
    std::string Entry;
    // An unwritten file reads as an empty line and keeps the wait going. After a timeout Entry is
    // empty and so is the result.
    WaitUntil([&] { return !(Entry = FirstLine(FItems)).empty(); });
    return Entry.substr(0, Entry.find(' '));
}

std::string StatusNotifierBus::Property(const std::string& Item, const std::string& Name) const {
    return Host({"property", Item, Name});
}

std::vector<StatusNotifierBus::MenuEntry>
StatusNotifierBus::MenuLayout(const std::string& Item, const std::string& Menu) const {
    std::vector<MenuEntry> Entries;
    std::istringstream In(Host({"layout", Item, Menu}));
    // The helper prints id, type and label separated by tabs: "5\tstandard\tTranslit" has tabs at
    // 1 and 10 and gives 5, "standard", "Translit".
    for (std::string Line; std::getline(In, Line);) {
        const size_t Tab1 = Line.find('\t');
        const size_t Tab2 = Line.find('\t', Tab1 + 1);
        Entries.push_back({std::stoi(Line.substr(0, Tab1)), Line.substr(Tab1 + 1, Tab2 - Tab1 - 1),
                           Line.substr(Tab2 + 1)});
    }
    return Entries;
}

void StatusNotifierBus::Click(const std::string& Item, const std::string& Menu, int Id) const {
    Host({"click", Item, Menu, std::to_string(Id)});
}

void StatusNotifierBus::Activate(const std::string& Item, int Count, bool Secondary) const {
    Host({Secondary ? "secondary" : "activate", Item, std::to_string(Count)});
}

void StatusNotifierBus::ContextMenu(const std::string& Item) const {
    Host({"context", Item});
}
