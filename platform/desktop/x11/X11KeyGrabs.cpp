// Passive key grabs on the root window; their presses are taken from Qt's stream of X events
// before Qt looks at them.
#include "platform/desktop/x11/X11KeyGrabs.h"

#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11Keyboard.h"
#include "platform/desktop/x11/X11Typing.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QKeySequence>

#include <cstdlib>

namespace {

// One shortcut in the server's terms. Modifiers holds no lock bits; Id is what OnPress gets back.
struct Binding {
    int Id;
    xcb_keycode_t Key;
    std::uint16_t Modifiers;
};

} // namespace

struct X11KeyGrabs::Impl : QAbstractNativeEventFilter {
    Impl(X11KeyGrabs& Owner, xcb_connection_t* Connection)
        : Owner(Owner), Connection(Connection), Root(X11Root(Connection)), Keyboard(Connection),
          LockMasks(Keyboard.LockMasks()) {
        // The base class's destructor removes the filter, so ours has only the grabs to undo.
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~Impl() override {
        for (const Binding& Bound : Bindings)
            Ungrab(Bound);
        // xcb only buffers requests: unflushed, the keys could stay grabbed for a while.
        xcb_flush(Connection);
    }

    void Ungrab(const Binding& Bound) {
        for (std::uint16_t Locks : Keyboard.LockCombinations())
            xcb_ungrab_key(Connection, Bound.Key, Root, Bound.Modifiers | Locks);
    }

    TGrabResult Grab(const Binding& Wanted) {
        // All grabs are sent before the first answer is awaited, which saves a round trip for each
        // combination.
        std::vector<xcb_void_cookie_t> Cookies;
        for (std::uint16_t Locks : Keyboard.LockCombinations())
            Cookies.push_back(xcb_grab_key_checked(Connection, 0, Root, Wanted.Modifiers | Locks,
                                                   Wanted.Key, XCB_GRAB_MODE_ASYNC,
                                                   XCB_GRAB_MODE_ASYNC));
        bool Taken = false;
        for (xcb_void_cookie_t Cookie : Cookies) {
            if (xcb_generic_error_t* Error = xcb_request_check(Connection, Cookie)) {
                Taken = true;
                std::free(Error);
            }
        }
        // Only our own grabs go; the other program keeps its.
        if (Taken) {
            // One refused combination gives up all of them, so that a shortcut never works in some
            // lock states only.
            Ungrab(Wanted);
            xcb_flush(Connection);
            return grTaken;
        }
        Bindings.push_back(Wanted);
        // A second press takes the result back only if nothing was typed since the first, so the
        // shortcut's own key must not count as typing.
        if (X11Typing* Typing = X11Typing::Instance())
            Typing->IgnoreKey(Wanted.Key);
        return grGrabbed;
    }

    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override {
        if (Type != "xcb_generic_event_t")
            return false;
        const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
        // The high bit only marks an event sent by another client; the type is in the lower seven.
        if ((Event->response_type & 0x7f) != XCB_KEY_PRESS)
            return false;
        const auto* Press = static_cast<const xcb_key_press_event_t*>(Message);
        if (Press->event != Root)
            return false;
        // The bits above the low eight are pointer buttons. With Caps Lock and Num Lock masks of
        // 0x02 and 0x10, Ctrl with Num Lock on arrives as 0x14 and leaves 0x04, as the binding has
        // it.
        const std::uint16_t Modifiers = Press->state & 0xff & ~LockMasks;
        for (const Binding& Bound : Bindings) {
            if (Bound.Key == Press->detail && Bound.Modifiers == Modifiers) {
                // The press made the grab active: until the key is released every key,
                // synthesised ones included, would come to us instead of the focused window.
                xcb_ungrab_keyboard(Connection, XCB_CURRENT_TIME);
                // Sent before the handler runs, so a slow one does not keep the keyboard grabbed.
                xcb_flush(Connection);
                if (Owner.OnPress)
                    Owner.OnPress(Bound.Id);
                // True keeps the press from Qt.
                return true;
            }
        }
        return false;
    }

    X11KeyGrabs& Owner;
    xcb_connection_t* Connection;
    xcb_window_t Root;
    // Must stay declared before LockMasks, whose initialiser calls it.
    X11Keyboard Keyboard;
    std::uint16_t LockMasks;
    std::vector<Binding> Bindings;
};

std::unique_ptr<X11KeyGrabs> X11KeyGrabs::Open() {
    xcb_connection_t* Connection = X11Connection();
    if (!Connection)
        return nullptr;
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<X11KeyGrabs> Grabs(new X11KeyGrabs);
    Grabs->FImpl = std::make_unique<Impl>(*Grabs, Connection);
    return Grabs;
}

X11KeyGrabs::X11KeyGrabs() = default;

// Defined here because unique_ptr can destroy Impl only where the type is complete.
X11KeyGrabs::~X11KeyGrabs() = default;

// Turns a text such as "Ctrl+F2" into a keycode and the mask 0x04. An empty text, a sequence of
// several strokes or a key this keyboard lacks ends as grNotGrabbed before any grab is tried.
TGrabResult X11KeyGrabs::Grab(int Id, const AnsiString& Key, const AnsiString&) {
    const QKeySequence Sequence =
        QKeySequence::fromString(QString::fromUtf8(Key), QKeySequence::PortableText);
    if (Sequence.count() != 1)
        return grNotGrabbed;
    const QKeyCombination Combination = Sequence[0];
    const std::uint32_t KeySym = KeySymOf(Combination.key());
    const xcb_keycode_t Code = KeySym ? FImpl->Keyboard.KeyCode(KeySym) : 0;
    if (Code == 0)
        return grNotGrabbed;
    return FImpl->Grab({Id, Code, ModifierMaskOf(Combination.keyboardModifiers())});
}
