/*
 * Translates Qt keys into X keysyms, keycodes and modifier masks, and sends key events through
 * XTest. A shortcut goes from Qt key to keysym to keycode, while a synthesised key starts from its
 * keysym. The modifiers of Num Lock and Scroll Lock are looked up in the server's modifier map,
 * since they differ between keyboards. Throughout, 0 stands for a missing keysym or keycode.
 */
#include "platform/desktop/x11/X11Keyboard.h"

#include <X11/keysym.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

std::uint32_t KeySymOf(Qt::Key Key) {
    if (Key >= Qt::Key_F1 && Key <= Qt::Key_F35)
        return XK_F1 + (Key - Qt::Key_F1);
    // Qt names letters by their capital; the key is found by its unshifted keysym.
    if ((Key >= Qt::Key_A && Key <= Qt::Key_Z) ||
        (Key >= Qt::Key_Agrave && Key <= Qt::Key_THORN && Key != Qt::Key_multiply))
        return Key + 0x20;
    // The rest of Latin-1 has the same number in Qt and X: Key_1 and XK_1 are both 0x31. The
    // multiplication sign, 0xd7, belongs here because 0xf7 is the division sign and not its small
    // form.
    if (Key >= Qt::Key_Space && Key <= Qt::Key_ydiaeresis)
        return Key;
    // Beyond Latin-1 no common offset links the two numberings, so the keys are paired one by one.
    static constexpr std::array<std::pair<Qt::Key, std::uint32_t>, 26> Special = {{
        {Qt::Key_Escape, XK_Escape},
        {Qt::Key_Tab, XK_Tab},
        {Qt::Key_Backtab, XK_ISO_Left_Tab},
        {Qt::Key_Backspace, XK_BackSpace},
        {Qt::Key_Return, XK_Return},
        {Qt::Key_Enter, XK_KP_Enter},
        {Qt::Key_Insert, XK_Insert},
        {Qt::Key_Delete, XK_Delete},
        {Qt::Key_Pause, XK_Pause},
        {Qt::Key_Print, XK_Print},
        {Qt::Key_SysReq, XK_Sys_Req},
        {Qt::Key_Clear, XK_Clear},
        {Qt::Key_Home, XK_Home},
        {Qt::Key_End, XK_End},
        {Qt::Key_Left, XK_Left},
        {Qt::Key_Up, XK_Up},
        {Qt::Key_Right, XK_Right},
        {Qt::Key_Down, XK_Down},
        {Qt::Key_PageUp, XK_Page_Up},
        {Qt::Key_PageDown, XK_Page_Down},
        {Qt::Key_CapsLock, XK_Caps_Lock},
        {Qt::Key_NumLock, XK_Num_Lock},
        {Qt::Key_ScrollLock, XK_Scroll_Lock},
        {Qt::Key_Menu, XK_Menu},
        {Qt::Key_Help, XK_Help},
        {Qt::Key_Cancel, XK_Cancel},
    }};
    for (const auto& [Named, Sym] : Special) {
        if (Named == Key)
            return Sym;
    }
    return 0;
}

// Alt and Meta are taken as Mod1 and Mod4, the usual layout, without asking the server. Ctrl+Alt
// gives 0x04 | 0x08 = 0x0c.
std::uint16_t ModifierMaskOf(Qt::KeyboardModifiers Modifiers) {
    std::uint16_t Mask = 0;
    if (Modifiers & Qt::ShiftModifier)
        Mask |= XCB_MOD_MASK_SHIFT;
    if (Modifiers & Qt::ControlModifier)
        Mask |= XCB_MOD_MASK_CONTROL;
    if (Modifiers & Qt::AltModifier)
        Mask |= XCB_MOD_MASK_1;
    if (Modifiers & Qt::MetaModifier)
        Mask |= XCB_MOD_MASK_4;
    return Mask;
}

namespace {

// The modifier map: for each of the eight modifiers, the keys that set it.
struct ModifierMap {
    explicit ModifierMap(xcb_connection_t* Connection)
        : Reply(xcb_get_modifier_mapping_reply(Connection, xcb_get_modifier_mapping(Connection),
                                               nullptr)) {}
    ~ModifierMap() { std::free(Reply); }
    // A copy would free the same reply twice.
    ModifierMap(const ModifierMap&) = delete;
    ModifierMap& operator=(const ModifierMap&) = delete;

    std::vector<xcb_keycode_t> KeysOf(int Modifier) const {
        if (!Reply)
            return {};
        // The keycodes lie in eight rows of equal length: with four per row, Control, index 2, has
        // entries 8 to 11. Unused entries are 0 and are skipped.
        const xcb_keycode_t* Codes = xcb_get_modifier_mapping_keycodes(Reply);
        const int PerModifier = Reply->keycodes_per_modifier;
        std::vector<xcb_keycode_t> Keys;
        for (int I = 0; I < PerModifier; ++I) {
            if (xcb_keycode_t Code = Codes[Modifier * PerModifier + I])
                Keys.push_back(Code);
        }
        return Keys;
    }

    xcb_get_modifier_mapping_reply_t* Reply;
};

} // namespace

X11Keyboard::X11Keyboard(xcb_connection_t* Connection)
    : FConnection(Connection), FSymbols(xcb_key_symbols_alloc(Connection)) {}

X11Keyboard::~X11Keyboard() {
    xcb_key_symbols_free(FSymbols);
}

xcb_keycode_t X11Keyboard::KeyCode(std::uint32_t KeySym) const {
    // The list is ours to free and ends with XCB_NO_SYMBOL; it is null when no key has the keysym.
    xcb_keycode_t* Codes = xcb_key_symbols_get_keycode(FSymbols, KeySym);
    const xcb_keycode_t First = Codes ? Codes[0] : 0;
    std::free(Codes);
    return First == XCB_NO_SYMBOL ? 0 : First;
}

// With Num Lock on Mod2, index 4, the result is 1 << 4 = 0x10. A key that is missing or sets no
// modifier gives 0.
std::uint16_t X11Keyboard::MaskOfKeySym(std::uint32_t KeySym) const {
    const xcb_keycode_t Key = KeyCode(KeySym);
    if (Key == 0)
        return 0;
    const ModifierMap Map(FConnection);
    for (int Modifier = 0; Modifier < 8; ++Modifier) {
        for (xcb_keycode_t Code : Map.KeysOf(Modifier)) {
            if (Code == Key)
                return static_cast<std::uint16_t>(1u << Modifier);
        }
    }
    return 0;
}

std::uint16_t X11Keyboard::LockMasks() const {
    // Caps Lock has a fixed bit. A lock the keyboard lacks adds 0 and so no combinations.
    return XCB_MOD_MASK_LOCK | MaskOfKeySym(XK_Num_Lock) | MaskOfKeySym(XK_Scroll_Lock);
}

std::vector<std::uint16_t> X11Keyboard::LockCombinations() const {
    const std::uint16_t All = LockMasks();
    // Every subset of the mask's bits, in increasing order.
    std::vector<std::uint16_t> Combinations;
    // The subtraction carries through the bits outside the mask to the next subset: for 0x12 it
    // gives 0x00, 0x02, 0x10 and 0x12. The end is tested after the push, so the full mask is
    // included, and a mask of 0 still yields one entry.
    for (std::uint16_t Subset = 0;; Subset = (Subset - All) & All) {
        Combinations.push_back(Subset);
        if (Subset == All)
            return Combinations;
    }
}

std::vector<xcb_keycode_t> X11Keyboard::HeldCommandModifiers() const {
    xcb_query_keymap_reply_t* Keymap =
        xcb_query_keymap_reply(FConnection, xcb_query_keymap(FConnection), nullptr);
    if (!Keymap)
        return {};
    const ModifierMap Map(FConnection);
    std::vector<xcb_keycode_t> Held;
    for (int Modifier : {XCB_MAP_INDEX_CONTROL, XCB_MAP_INDEX_1, XCB_MAP_INDEX_4}) {
        for (xcb_keycode_t Code : Map.KeysOf(Modifier)) {
            // One bit for each keycode: 37 is bit 5 of byte 4.
            if (Keymap->keys[Code / 8] & (1u << (Code % 8)))
                Held.push_back(Code);
        }
    }
    std::free(Keymap);
    return Held;
}

// Only queues the event; it goes out with the next flush.
void X11Keyboard::Press(xcb_keycode_t Key) const {
    xcb_test_fake_input(FConnection, XCB_KEY_PRESS, Key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

void X11Keyboard::Release(xcb_keycode_t Key) const {
    xcb_test_fake_input(FConnection, XCB_KEY_RELEASE, Key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

bool X11Keyboard::Tap(std::uint32_t KeySym, std::initializer_list<std::uint32_t> Modifiers,
                      int Times) const {
    const xcb_keycode_t Key = KeyCode(KeySym);
    std::vector<xcb_keycode_t> Held;
    for (std::uint32_t Modifier : Modifiers)
        Held.push_back(KeyCode(Modifier));
    // Checked before anything is sent: Left without its Shift would move the caret instead of
    // selecting.
    if (Key == 0 || std::find(Held.begin(), Held.end(), 0) != Held.end())
        return false;
    // A request of a missing extension would break the application's connection.
    const xcb_query_extension_reply_t* Test = xcb_get_extension_data(FConnection, &xcb_test_id);
    if (!Test || !Test->present)
        return false;
    // Errors of checked requests come back through their cookies and not through the event queue
    // that Qt reads.
    std::vector<xcb_void_cookie_t> Sent;
    const auto Send = [&](std::uint8_t Type, xcb_keycode_t Code) {
        Sent.push_back(xcb_test_fake_input_checked(FConnection, Type, Code, XCB_CURRENT_TIME,
                                                   XCB_NONE, 0, 0, 0));
    };
    // Asked before our own modifiers go down, or a Control we press would be found held and
    // released.
    for (xcb_keycode_t Down : HeldCommandModifiers())
        Send(XCB_KEY_RELEASE, Down);
    for (xcb_keycode_t Modifier : Held)
        Send(XCB_KEY_PRESS, Modifier);
    // Three times Left with Shift makes eight events: Shift down, three pairs for Left, Shift up.
    for (int I = 0; I < Times; ++I) {
        Send(XCB_KEY_PRESS, Key);
        Send(XCB_KEY_RELEASE, Key);
    }
    for (xcb_keycode_t Modifier : Held)
        Send(XCB_KEY_RELEASE, Modifier);
    xcb_flush(FConnection);
    // One round trip answers for all of them.
    bool Accepted = true;
    // The loop goes on after an error, so that each one is fetched and freed.
    for (xcb_void_cookie_t Cookie : Sent) {
        if (xcb_generic_error_t* Error = xcb_request_check(FConnection, Cookie)) {
            Accepted = false;
            std::free(Error);
        }
    }
    return Accepted;
}
