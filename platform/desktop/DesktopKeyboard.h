#pragma once
// Keys sent through the desktop itself to whichever window has its focus, native Wayland windows
// included, where the X server's synthesised keys reach only X11 windows. The desktop lets them
// through only with the user's consent.

#include <cstdint>
#include <functional>
#include <initializer_list>

class TDesktopKeyboard {
  public:
    virtual ~TDesktopKeyboard() = default;

    // Ready runs, through the event loop, once the desktop lets our keys through (true) or
    // will not (false: no such service, or the user refused). The first call asks the desktop,
    // which may ask the user; the answer is kept for the rest of the run.
    virtual void Open(std::function<void(bool Allowed)> Ready) = 0;
    // The desktop will not take our keys, as far as is known: false before the first answer.
    virtual bool Refused() const = 0;
    // Presses the key Times times with the modifiers held, after the keys given before; false
    // when the keyboard is not open. Passed runs once the desktop has taken the last of them, or
    // they went nowhere because the desktop ended the session.
    virtual bool Tap(std::uint32_t KeySym, std::initializer_list<std::uint32_t> Modifiers,
                     int Times = 1, std::function<void()> Passed = nullptr) = 0;
};
