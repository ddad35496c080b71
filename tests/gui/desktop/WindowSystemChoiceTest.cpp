// Which platform the program asks Qt for: X11 under a Wayland session that has an X server,
// unless the user chose one.
#include "platform/desktop/WindowSystemChoice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace {

using Environment = std::map<std::string, std::string>;

// The environment comes in as a map, so these cases neither read nor change the variables of the
// test process.
bool ChoosesX11(const Environment& Variables) {
    return RunOnX11Instead([&](const char* Name) -> const char* {
        // A name missing from the map gives nullptr, as getenv does, so an unset variable stays
        // distinct from an empty one.
        auto Found = Variables.find(Name);
        return Found == Variables.end() ? nullptr : Found->second.c_str();
    });
}

TEST(WindowSystemChoiceTest, X11OnlyUnderWaylandWithAnXServerAndNoChoiceOfTheUser) {
    struct Case {
        const char* Name;
        Environment Variables;
        bool X11;
    };
    // Either WAYLAND_DISPLAY or a session type of wayland is enough for Wayland, but DISPLAY must
    // also be set and not empty, and a value in QT_QPA_PLATFORM rules X11 out.
    const Case Cases[] = {
        {"X11 session", {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, false},
        {"Wayland with XWayland", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, true},
        {"Wayland session type only", {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":1"}}, true},
        {"Wayland without an X server", {{"WAYLAND_DISPLAY", "wayland-0"}}, false},
        {"empty DISPLAY", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}}, false},
        {"user's choice",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}},
         false},
        {"no display at all", {}, false},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(ChoosesX11(C.Variables), C.X11) << C.Name;
}

// Sets or unsets an environment variable for one test and puts it back.
class ScopedVariable {
  public:
    // The old value is copied before the change, since setenv may invalidate what getenv returned.
    // The name is kept as a bare pointer and must outlive the object.
    ScopedVariable(const char* Name, const char* Value) : FName(Name) {
        if (const char* Old = std::getenv(Name))
            FOld = Old;
        Value ? setenv(Name, Value, 1) : unsetenv(Name);
    }
    // An empty FOld means the variable was unset before, while a variable that held an empty
    // string gets that string back.
    ~ScopedVariable() { FOld ? setenv(FName, FOld->c_str(), 1) : unsetenv(FName); }

  private:
    const char* FName;
    std::optional<std::string> FOld;
};

TEST(WindowSystemChoiceTest, TheChoiceLastsOnlyUntilQtHasReadIt) {
    ScopedVariable Wayland("WAYLAND_DISPLAY", "wayland-0");
    ScopedVariable Display("DISPLAY", ":0");
    {
        // The null value unsets the variable, so that the program is free to choose. Choice is
        // destroyed before Platform, which then restores the outer value.
        ScopedVariable Platform("QT_QPA_PLATFORM", nullptr);
        X11UnderWayland Choice;
        EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "xcb");
        Choice.Forget();
        EXPECT_EQ(std::getenv("QT_QPA_PLATFORM"), nullptr);
    }
    // With the user's own value in place, Forget must leave it alone.
    ScopedVariable Platform("QT_QPA_PLATFORM", "wayland");
    X11UnderWayland Choice;
    Choice.Forget();
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "wayland");
}

} // namespace
