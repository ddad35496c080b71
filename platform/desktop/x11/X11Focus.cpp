/*
 * Answers questions about windows by asking the X server anew on each call. Class questions walk
 * up the window tree, since the focus may be on an inner window that has no class of its own;
 * ownership questions compare window ids. A missing reply counts as no window or no class, so a
 * failed query leads to a negative answer instead of an error.
 */
#include "platform/desktop/x11/X11Focus.h"

#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11Keyboard.h"

#include <cctype>
#include <cstdlib>
#include <set>
#include <string>

namespace {

// The class of the window or of its nearest ancestor that has one, in lower case.
std::string WindowClass(xcb_connection_t* Connection, xcb_window_t Window) {
    const xcb_window_t Root = X11Root(Connection);
    // The root's own class is not read: reaching it means that no ancestor had one.
    while (Window != XCB_NONE && Window != XCB_INPUT_FOCUS_POINTER_ROOT && Window != Root) {
        // The length is in units of four bytes: 64 reads at most 256 bytes.
        xcb_get_property_reply_t* Property = xcb_get_property_reply(
            Connection,
            xcb_get_property(Connection, 0, Window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64),
            nullptr);
        std::string Class;
        if (Property) {
            // Instance and class, each ended by a zero byte.
            const auto* Value = static_cast<const char*>(xcb_get_property_value(Property));
            const std::string Both(Value, xcb_get_property_value_length(Property));
            // From "xterm\0XTerm\0" this keeps "XTerm\0", and the next line cuts it to "XTerm".
            // Without a zero byte the whole value is taken.
            Class = Both.substr(Both.find('\0') == std::string::npos ? 0 : Both.find('\0') + 1);
            Class = Class.substr(0, Class.find('\0'));
            std::free(Property);
        }
        if (!Class.empty()) {
            for (char& C : Class)
                C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
            return Class;
        }
        xcb_query_tree_reply_t* Tree =
            xcb_query_tree_reply(Connection, xcb_query_tree(Connection, Window), nullptr);
        Window = Tree ? Tree->parent : XCB_NONE;
        std::free(Tree);
    }
    return {};
}

} // namespace

xcb_window_t FocusedWindow(xcb_connection_t* Connection) {
    xcb_get_input_focus_reply_t* Focus =
        xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr);
    const xcb_window_t Window = Focus ? Focus->focus : XCB_NONE;
    std::free(Focus);
    return Window;
}

bool IsApplicationWindow(xcb_connection_t* Connection, xcb_window_t Window) {
    return !WindowClass(Connection, Window).empty();
}

bool IsTerminal(xcb_connection_t* Connection, xcb_window_t Window) {
    const std::string Class = WindowClass(Connection, Window);
    static const std::set<std::string> Terminals = {
        "urxvt", "rxvt", "st",     "st-256color", "konsole", "kitty",   "alacritty",
        "tilix", "foot", "sakura", "guake",       "tilda",   "yakuake", "kgx",
    };
    // The substring covers names like "xterm"; the set lists those without "term" in them. An
    // empty class matches neither.
    return Class.find("term") != std::string::npos || Terminals.contains(Class);
}

bool SameProgram(xcb_connection_t* Connection, xcb_window_t One, xcb_window_t Other) {
    // A program's windows share the upper bits of their ids, outside the server's mask of the
    // ids a program may choose.
    const std::uint32_t ProgramBits = ~xcb_get_setup(Connection)->resource_id_mask;
    const auto IsWindow = [](xcb_window_t Window) {
        return Window != XCB_NONE && Window != XCB_INPUT_FOCUS_POINTER_ROOT;
    };
    // With a mask of 0x1fffff, 0x3a00007 and 0x3a00124 both give 0x3a00000 and match, while
    // 0x3c00001 does not. The two special focus values are ruled out first, or two missing windows
    // would count as one program.
    return IsWindow(One) && IsWindow(Other) && (One & ProgramBits) == (Other & ProgramBits);
}

bool OwnsPrimary(xcb_connection_t* Connection, xcb_window_t Window) {
    xcb_get_selection_owner_reply_t* Owner = xcb_get_selection_owner_reply(
        Connection, xcb_get_selection_owner(Connection, XCB_ATOM_PRIMARY), nullptr);
    const xcb_window_t Holder = Owner ? Owner->owner : XCB_NONE;
    std::free(Owner);
    // Without an owner Holder is XCB_NONE, which matches no window.
    return SameProgram(Connection, Holder, Window);
}
