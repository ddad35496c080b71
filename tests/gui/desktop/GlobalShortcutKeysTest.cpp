// Keys of global shortcuts as the X server knows them: the keysym that finds the key and the
// modifier bits that the grab names.
#include "platform/desktop/x11/X11Keyboard.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

namespace {

TEST(GlobalShortcutKeys, QtKeysFindTheirKeySyms) {
    const struct {
        Qt::Key Key;
        std::uint32_t KeySym;
    } Cases[] = {
        {Qt::Key_Pause, XK_Pause},
        {Qt::Key_Insert, XK_Insert},
        // Letters by the unshifted keysym, the one on the key's first level.
        {Qt::Key_A, XK_a},
        {Qt::Key_Z, XK_z},
        {Qt::Key_Agrave, XK_agrave},
        {Qt::Key_multiply, XK_multiply},
        {Qt::Key_1, XK_1},
        {Qt::Key_Comma, XK_comma},
        {Qt::Key_F1, XK_F1},
        {Qt::Key_F35, XK_F35},
        {Qt::Key_Enter, XK_KP_Enter},
        {Qt::Key_unknown, 0},
        {Qt::Key_VolumeUp, 0},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(KeySymOf(Case.Key), Case.KeySym) << std::hex << Case.Key;
}

TEST(GlobalShortcutKeys, ModifiersBecomeTheirXMasks) {
    EXPECT_EQ(ModifierMaskOf(Qt::NoModifier), 0);
    EXPECT_EQ(ModifierMaskOf(Qt::ShiftModifier | Qt::ControlModifier),
              XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL);
    EXPECT_EQ(ModifierMaskOf(Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier),
              XCB_MOD_MASK_1 | XCB_MOD_MASK_4);
}

} // namespace
