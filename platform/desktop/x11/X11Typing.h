#pragma once
// Whether the user has typed or clicked anywhere on the display since a given moment: the X
// input extension's raw events reach a program whichever window has the focus, without
// taking any key from it.

#include <QObject>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdint>
#include <set>

class X11Typing : public QObject {
  public:
    // The watcher of the application's display, made on first use; nullptr when it has no
    // X11 display or the server lacks the input extension's second version.
    static X11Typing* Instance();
    ~X11Typing() override;

    // A moment to compare with later: every key the program synthesised before is older.
    std::uint32_t Now();
    // Whether a key other than a modifier or one of our shortcuts, or a mouse button, was
    // pressed after Moment.
    bool TypedSince(std::uint32_t Moment);
    // Presses of this key are the program's shortcuts, not typing.
    void IgnoreKey(xcb_keycode_t Key);

  private:
    explicit X11Typing(xcb_connection_t* Connection);
    void Drain();
    bool IsTyping(const xcb_generic_event_t* Event) const;

    xcb_connection_t* FConnection;
    std::uint8_t FOpcode;
    QSocketNotifier FNotifier;
    std::set<xcb_keycode_t> FIgnored;
    bool FTyped = false;
    std::uint32_t FLastTyped = 0;
};
