// Raw key and button presses on a connection of its own, so that Qt's own use of the input
// extension on the application's connection is left alone. Each event carries the sequence
// number of the last request of this connection the server had handled when it made the event:
// a moment is a request's sequence number, and an event after it carries that number or more.
#include "platform/desktop/x11/X11Typing.h"

#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11Keyboard.h"

#include <QGuiApplication>
#include <QPointer>

#include <xcb/xinput.h>

#include <cstdlib>

namespace {

// The connection when the server speaks the input extension's second version.
xcb_connection_t* InputConnection() {
    xcb_connection_t* Connection = xcb_connect(nullptr, nullptr);
    const xcb_query_extension_reply_t* Extension =
        xcb_connection_has_error(Connection) ? nullptr
                                             : xcb_get_extension_data(Connection, &xcb_input_id);
    xcb_input_xi_query_version_reply_t* Version =
        Extension && Extension->present
            ? xcb_input_xi_query_version_reply(
                  Connection, xcb_input_xi_query_version(Connection, 2, 2), nullptr)
            : nullptr;
    const bool Usable = Version && Version->major_version >= 2;
    std::free(Version);
    if (Usable)
        return Connection;
    xcb_disconnect(Connection);
    return nullptr;
}

} // namespace

X11Typing* X11Typing::Instance() {
    static QPointer<X11Typing> Made;
    if (!Made && X11Connection()) {
        if (xcb_connection_t* Connection = InputConnection())
            Made = new X11Typing(Connection);
    }
    return Made;
}

X11Typing::X11Typing(xcb_connection_t* Connection)
    : QObject(qGuiApp), FConnection(Connection),
      FOpcode(xcb_get_extension_data(Connection, &xcb_input_id)->major_opcode),
      FNotifier(xcb_get_file_descriptor(Connection), QSocketNotifier::Read) {
    // Modifiers are held with the shortcuts and with the keys we send.
    if (xcb_get_modifier_mapping_reply_t* Map = xcb_get_modifier_mapping_reply(
            Connection, xcb_get_modifier_mapping(Connection), nullptr)) {
        const xcb_keycode_t* Codes = xcb_get_modifier_mapping_keycodes(Map);
        for (int I = 0; I < 8 * Map->keycodes_per_modifier; ++I)
            FIgnored.insert(Codes[I]);
        std::free(Map);
    }
    struct {
        xcb_input_event_mask_t Head;
        std::uint32_t Bits;
    } Mask = {{XCB_INPUT_DEVICE_ALL_MASTER, 1},
              XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
    xcb_input_xi_select_events(Connection, X11Root(Connection), 1, &Mask.Head);
    xcb_flush(Connection);
    connect(&FNotifier, &QSocketNotifier::activated, this, &X11Typing::Drain);
}

X11Typing::~X11Typing() {
    FNotifier.setEnabled(false);
    xcb_disconnect(FConnection);
}

void X11Typing::Drain() {
    while (xcb_generic_event_t* Event = xcb_poll_for_event(FConnection)) {
        if (IsTyping(Event)) {
            FLastTyped = Event->full_sequence;
            FTyped = true;
        }
        std::free(Event);
    }
}

bool X11Typing::IsTyping(const xcb_generic_event_t* Event) const {
    if ((Event->response_type & 0x7f) != XCB_GE_GENERIC)
        return false;
    const auto* Raw = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(Event);
    if (Raw->extension != FOpcode)
        return false;
    if (Raw->event_type == XCB_INPUT_RAW_KEY_PRESS)
        return !FIgnored.contains(static_cast<xcb_keycode_t>(Raw->detail));
    // The wheel's buttons scroll; they move no caret.
    return Raw->event_type == XCB_INPUT_RAW_BUTTON_PRESS && Raw->detail >= 1 && Raw->detail <= 3;
}

std::uint32_t X11Typing::Now() {
    // The server has handled the keys sent on the application's connection once it answers
    // there; a request here after that is later than all of them.
    if (xcb_connection_t* Application = X11Connection())
        std::free(
            xcb_get_input_focus_reply(Application, xcb_get_input_focus(Application), nullptr));
    const xcb_get_input_focus_cookie_t Mark = xcb_get_input_focus(FConnection);
    std::free(xcb_get_input_focus_reply(FConnection, Mark, nullptr));
    return Mark.sequence;
}

bool X11Typing::TypedSince(std::uint32_t Moment) {
    Drain();
    return FTyped && static_cast<std::int32_t>(FLastTyped - Moment) >= 0;
}

void X11Typing::IgnoreKey(xcb_keycode_t Key) {
    FIgnored.insert(Key);
}
