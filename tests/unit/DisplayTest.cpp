// The display's canonical form, the key of one running program per screen.
#include "platform/core/Display.h"

#include <gtest/gtest.h>

TEST(CanonicalDisplay, TheSpellingsOfOneScreenAreOne) {
    const struct {
        const char* name;
        const char* canonical;
    } cases[] = {
        {":47", ":47.0"},
        {":47.0", ":47.0"},
        {"unix:47", ":47.0"},
        {"unix/:47.0", ":47.0"},
        {":047.00", ":47.0"},
        {":47.1", ":47.1"},       // another screen of the same display
        {"host:47", "host:47.0"}, // another machine's display
        {"[::1]:47", "[::1]:47.0"},
        {"wayland-0", "wayland-0"}, // no X name: as it is
        {":47.x", ":47.x"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CanonicalDisplay(c.name), c.canonical) << c.name;
    }
}
