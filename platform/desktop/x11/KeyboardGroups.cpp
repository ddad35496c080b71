/*
 * Reads the keyboard layouts' names from a property of the X root window; a failure at any step
 * gives an empty list.
 */
#include "platform/desktop/KeyboardGroups.h"

#include "platform/desktop/x11/X11Connection.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::vector<std::string> Split(const std::string& Text, char Separator) {
    std::vector<std::string> Parts;
    // Empty parts in the middle are kept, so that later fields hold their index, but a separator
    // at the very end adds none: "us,,ru," gives "us", "" and "ru".
    for (std::size_t Start = 0; Start < Text.size();) {
        const std::size_t End = std::min(Text.find(Separator, Start), Text.size());
        Parts.push_back(Text.substr(Start, End - Start));
        Start = End + 1;
    }
    return Parts;
}

} // namespace

// The keyboard extension's settings on the root window: rules, model, layouts, variants and
// options, each ended by a zero byte; the layouts separated by commas.
std::vector<std::string> KeyboardGroups() {
    xcb_connection_t* Connection = X11Connection();
    if (Connection == nullptr)
        return {};
    const xcb_atom_t Names = X11Atom(Connection, "_XKB_RULES_NAMES", true);
    if (Names == XCB_ATOM_NONE)
        return {};
    // The length counts units of four bytes, so at most 4096 bytes are read.
    xcb_get_property_reply_t* Property = xcb_get_property_reply(
        Connection,
        xcb_get_property(Connection, 0, X11Root(Connection), Names, XCB_ATOM_STRING, 0, 1024),
        nullptr);
    if (Property == nullptr)
        return {};
    // Built with its length, because the value has zero bytes inside.
    const std::string Value(static_cast<const char*>(xcb_get_property_value(Property)),
                            xcb_get_property_value_length(Property));
    std::free(Property);
    const std::vector<std::string> Fields = Split(Value, '\0');
    // From "evdev", "pc105", "us,ru" the third field gives "us" and "ru".
    return Fields.size() > 2 ? Split(Fields[2], ',') : std::vector<std::string>{};
}
