/*
 * Turns Qt's key codes and state flags into Windows virtual-key codes and shift-state sets.
 * VirtualKey asks its sources in a fixed order: the keypad flag, the physical key, Qt's own key,
 * then the table. KeyShift and MouseShift add up single flags, MouseShift starting from KeyShift's
 * result. Nothing is kept between calls.
 */
#include "platform/vcl/internal/InputTranslation.h"

#include <QKeyEvent>

namespace {

// xkb key codes (X11 and Wayland) of the main row's 1 .. 9 and 0.
constexpr quint32 FirstDigitKeyCode = 10;
constexpr quint32 LastDigitKeyCode = 19;

struct KeyCode {
    int QtKey;
    std::uint16_t Vk;
};

constexpr KeyCode OtherKeys[] = {
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},      {Qt::Key_Backtab, 0x09},
    {Qt::Key_Return, 0x0D},    {Qt::Key_Enter, 0x0D},    {Qt::Key_Shift, 0x10},
    {Qt::Key_Control, 0x11},   {Qt::Key_Alt, 0x12},      {Qt::Key_Pause, 0x13},
    {Qt::Key_CapsLock, 0x14},  {Qt::Key_Escape, 0x1B},   {Qt::Key_Space, 0x20},
    {Qt::Key_PageUp, 0x21},    {Qt::Key_PageDown, 0x22}, {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},      {Qt::Key_Left, 0x25},     {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27},     {Qt::Key_Down, 0x28},     {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, 0x2E},
};

} // namespace

std::uint16_t VirtualKey(const QKeyEvent& Event) {
    const int Key = Event.key();
    const bool IsDigit = Key >= Qt::Key_0 && Key <= Qt::Key_9;
    // This test comes first because Qt gives keypad digits the same Key_0 .. Key_9 as the main
    // row. Any other key with the keypad flag yields 0 and never reaches the table.
    if (Event.modifiers() & Qt::KeypadModifier)
        return IsDigit ? static_cast<std::uint16_t>(VK_NUMPAD0 + (Key - Qt::Key_0)) : 0;
    const quint32 KeyCode = Event.nativeScanCode();
    // Codes 10 .. 18 count up from '1' and 19 is '0': code 12 gives '1' + 2 = '3', even where
    // Shift makes Qt report another key.
    if (KeyCode >= FirstDigitKeyCode && KeyCode <= LastDigitKeyCode)
        return KeyCode == LastDigitKeyCode
                   ? '0'
                   : static_cast<std::uint16_t>('1' + (KeyCode - FirstDigitKeyCode));
    // Without a native key code (synthesised events) Qt's key is all there is.
    if (IsDigit && KeyCode == 0)
        return static_cast<std::uint16_t>(Key);
    if (Key >= Qt::Key_A && Key <= Qt::Key_Z)
        return static_cast<std::uint16_t>(Key);
    // F1 .. F12 are consecutive in both numberings: F5 gives 0x70 + 4 = 0x74.
    if (Key >= Qt::Key_F1 && Key <= Qt::Key_F12)
        return static_cast<std::uint16_t>(0x70 + (Key - Qt::Key_F1));
    for (const auto& [QtKey, Vk] : OtherKeys) {
        if (QtKey == Key)
            return Vk;
    }
    return 0;
}

TShiftState KeyShift(Qt::KeyboardModifiers Modifiers) {
    TShiftState Shift = 0;
    if (Modifiers & Qt::ShiftModifier)
        Shift |= ssShift;
    if (Modifiers & Qt::AltModifier)
        Shift |= ssAlt;
    if (Modifiers & Qt::ControlModifier)
        Shift |= ssCtrl;
    return Shift;
}

TShiftState MouseShift(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers) {
    TShiftState Shift = KeyShift(Modifiers);
    if (Buttons & Qt::LeftButton)
        Shift |= ssLeft;
    if (Buttons & Qt::RightButton)
        Shift |= ssRight;
    if (Buttons & Qt::MiddleButton)
        Shift |= ssMiddle;
    return Shift;
}
