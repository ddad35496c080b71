#pragma once
// Qt's key and mouse state in the forms' terms.

#include "platform/vcl/Classes.h"

#include <Qt>

#include <cstdint>

class QKeyEvent;

// The virtual-key code of a key press, 0 for a key without one. Digits of
// the main row are recognised by the physical key (xkb key codes 10..19),
// whatever the layout and Shift make of them; keypad digits are
// VK_NUMPAD0..9 and never count as the main row.
std::uint16_t VirtualKey(const QKeyEvent& Event);
TShiftState KeyShift(Qt::KeyboardModifiers Modifiers);
TShiftState MouseShift(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers);
