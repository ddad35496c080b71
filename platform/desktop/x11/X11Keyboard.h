#pragma once
// The X keyboard as global shortcuts and the synthesised paste key need it: keys by keysym, the
// modifier masks, and key presses sent through XTest.

#include <QKeyCombination>

#include <xcb/xcb.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

struct _XCBKeySymbols;

// The keysym of a Qt key, 0 for a key that has none here.
std::uint32_t KeySymOf(Qt::Key Key);
// The X modifier mask of Qt's Shift, Ctrl, Alt and Meta.
std::uint16_t ModifierMaskOf(Qt::KeyboardModifiers Modifiers);

class X11Keyboard {
  public:
    explicit X11Keyboard(xcb_connection_t* Connection);
    ~X11Keyboard();
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    // The first key that produces the keysym; 0 when none does.
    xcb_keycode_t KeyCode(std::uint32_t KeySym) const;
    // Every combination of the Num Lock, Caps Lock and Scroll Lock masks, 0 first: a grab
    // must name each, since the server compares the whole modifier state.
    std::vector<std::uint16_t> LockCombinations() const;
    std::uint16_t LockMasks() const;
    // The keys of Control, Alt and Super that are down now: held from the shortcut, they
    // would turn the paste key into another one.
    std::vector<xcb_keycode_t> HeldCommandModifiers() const;

    // Presses or releases a key as if the user had (XTest).
    void Press(xcb_keycode_t Key) const;
    void Release(xcb_keycode_t Key) const;
    // Presses the key Times times with the modifiers held, in the focused window. Control, Alt
    // or Super still held from a shortcut would make it another key: they are released first.
    // False when the keyboard has no such key or the server refused the keys.
    bool Tap(std::uint32_t KeySym, std::initializer_list<std::uint32_t> Modifiers,
             int Times = 1) const;

  private:
    std::uint16_t MaskOfKeySym(std::uint32_t KeySym) const;
    xcb_connection_t* FConnection;
    _XCBKeySymbols* FSymbols;
};
