// Replacing another application's selection: the result goes to CLIPBOARD and PRIMARY, the
// paste key goes to the focused window, and the clipboard's former content comes back once the
// application has fetched the result.
#include "platform/desktop/Selection.h"

#include "platform/desktop/x11/X11Keyboard.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include <X11/keysym.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

using namespace std::chrono_literals;

namespace {

// Long enough for a busy application to answer the paste key; a paste that comes later
// gets the restored content.
constexpr auto FetchTimeOut = 3s;

// Atoms by name, one round trip each.
xcb_atom_t Atom(xcb_connection_t* Connection, const char* Name) {
    xcb_intern_atom_reply_t* Reply = xcb_intern_atom_reply(
        Connection, xcb_intern_atom(Connection, 0, std::strlen(Name), Name), nullptr);
    const xcb_atom_t Result = Reply ? Reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(Reply);
    return Result;
}

// The text as it goes on a selection, marked so that clipboard managers leave it out of
// their history. GTK asks for the charset-qualified type first, which Qt does not make of
// plain text by itself.
QMimeData* TransientData(const QString& Text) {
    auto* Data = new QMimeData;
    Data->setText(Text);
    Data->setData(QStringLiteral("text/plain;charset=utf-8"), Text.toUtf8());
    Data->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    return Data;
}

// Every format of the data; nothing for an empty clipboard. Qt's own image format is made
// again from the image formats the owner offers.
std::unique_ptr<QMimeData> CopyOf(const QMimeData* Data) {
    if (!Data || Data->formats().isEmpty())
        return nullptr;
    auto Copy = std::make_unique<QMimeData>();
    for (const QString& Format : Data->formats()) {
        if (Format != QStringLiteral("application/x-qt-image"))
            Copy->setData(Format, Data->data(Format));
    }
    return Copy;
}

// The class of the window or of its nearest ancestor that has one, in lower case.
std::string WindowClass(xcb_connection_t* Connection, xcb_window_t Window) {
    const xcb_window_t Root = X11Root(Connection);
    while (Window != XCB_NONE && Window != XCB_INPUT_FOCUS_POINTER_ROOT && Window != Root) {
        xcb_get_property_reply_t* Property = xcb_get_property_reply(
            Connection,
            xcb_get_property(Connection, 0, Window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64),
            nullptr);
        std::string Class;
        if (Property) {
            // Instance and class, each ended by a zero byte.
            const auto* Value = static_cast<const char*>(xcb_get_property_value(Property));
            const std::string Both(Value, xcb_get_property_value_length(Property));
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

// Terminal emulators paste PRIMARY with Shift+Insert and need the result there first. The
// toolkits paste CLIPBOARD, and GTK drops its selection as soon as another program takes
// PRIMARY: there the result goes to PRIMARY only after the paste.
bool FocusPastesPrimary(xcb_connection_t* Connection) {
    xcb_get_input_focus_reply_t* Focus =
        xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr);
    const xcb_window_t Window = Focus ? Focus->focus : XCB_NONE;
    std::free(Focus);
    const std::string Class = WindowClass(Connection, Window);
    static const std::set<std::string> Terminals = {
        "urxvt", "rxvt", "st",     "st-256color", "konsole", "kitty",   "alacritty",
        "tilix", "foot", "sakura", "guake",       "tilda",   "yakuake", "kgx",
    };
    return Class.find("term") != std::string::npos || Terminals.contains(Class);
}

// Shift+Insert in the focused window. Control, Alt or Super still held from the shortcut
// would make it another key.
void PressPasteKey(xcb_connection_t* Connection) {
    const X11Keyboard Keyboard(Connection);
    const xcb_keycode_t Shift = Keyboard.KeyCode(XK_Shift_L);
    const xcb_keycode_t Insert = Keyboard.KeyCode(XK_Insert);
    if (Shift == 0 || Insert == 0)
        return;
    for (xcb_keycode_t Held : Keyboard.HeldCommandModifiers())
        Keyboard.Release(Held);
    Keyboard.Press(Shift);
    Keyboard.Press(Insert);
    Keyboard.Release(Insert);
    Keyboard.Release(Shift);
    xcb_flush(Connection);
}

class HandOver : public QObject, public QAbstractNativeEventFilter {
  public:
    explicit HandOver(xcb_connection_t* Connection)
        : QObject(qGuiApp), FConnection(Connection), FClipboardAtom(Atom(Connection, "CLIPBOARD")) {
        // The text types that the transient data is served in.
        for (const char* Name :
             {"UTF8_STRING", "STRING", "TEXT", "text/plain", "text/plain;charset=utf-8"})
            FTextTargets.insert(Atom(Connection, Name));
        FTimeOut.setSingleShot(true);
        FTimeOut.callOnTimeout(this, &HandOver::Finish);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    static HandOver* Instance() {
        static QPointer<HandOver> Made;
        if (!Made) {
            if (xcb_connection_t* Connection = X11Connection())
                Made = new HandOver(Connection);
        }
        return Made;
    }

    std::optional<std::u16string> SelectedText() const {
        if (FBusy)
            return std::nullopt;
        const QMimeData* Data = QGuiApplication::clipboard()->mimeData(QClipboard::Selection);
        if (!Data || (FOurPrimary && Data == FOurPrimary) || !Data->hasText())
            return std::nullopt;
        const QString Text = Data->text();
        if (Text.isEmpty())
            return std::nullopt;
        return Text.toStdU16String();
    }

    void Replace(const QString& Text) {
        Finish();
        FBusy = true;
        FReclaimPrimary = false;
        FResult = Text;
        QClipboard* Clipboard = QGuiApplication::clipboard();
        FSaved = CopyOf(Clipboard->mimeData(QClipboard::Clipboard));
        FTransient = TransientData(Text);
        Clipboard->setMimeData(FTransient, QClipboard::Clipboard);
        FPrimaryAfterPaste = !FocusPastesPrimary(FConnection);
        if (!FPrimaryAfterPaste)
            SetPrimary();
        PressPasteKey(FConnection);
        FTimeOut.start(FetchTimeOut);
    }

    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override {
        if (Type != "xcb_generic_event_t")
            return false;
        const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
        const auto Kind = Event->response_type & 0x7f;
        if (Kind == XCB_SELECTION_REQUEST && FBusy) {
            const auto* Request = static_cast<const xcb_selection_request_event_t*>(Message);
            // Lists of targets and time stamps are asked for before the text, and clipboard
            // managers ask for them to find the hint: only the text itself is the paste.
            if ((Request->selection == FClipboardAtom || Request->selection == XCB_ATOM_PRIMARY) &&
                FTextTargets.contains(Request->target)) {
                // Qt answers the request once we return.
                QTimer::singleShot(0, this, &HandOver::Finish);
            }
        } else if (Kind == XCB_SELECTION_CLEAR && FReclaimPrimary &&
                   static_cast<const xcb_selection_clear_event_t*>(Message)->selection ==
                       XCB_ATOM_PRIMARY) {
            FReclaimPrimary = false;
            QTimer::singleShot(0, this, &HandOver::ReclaimPrimary);
        }
        return false;
    }

  private:
    void SetPrimary() {
        FOurPrimary = TransientData(FResult);
        QGuiApplication::clipboard()->setMimeData(FOurPrimary, QClipboard::Selection);
    }

    // GTK gives PRIMARY up once its selection is gone, with the time of an event older than
    // our claim, and may undo the claim: made again when nobody else has taken it since.
    void ReclaimPrimary() {
        xcb_get_selection_owner_reply_t* Owner = xcb_get_selection_owner_reply(
            FConnection, xcb_get_selection_owner(FConnection, XCB_ATOM_PRIMARY), nullptr);
        if (Owner && Owner->owner == XCB_NONE)
            SetPrimary();
        std::free(Owner);
    }

    // The result goes to PRIMARY if it is not there yet; the clipboard gets back what it
    // held, unless another program has taken it meanwhile.
    void Finish() {
        if (!FBusy)
            return;
        FBusy = false;
        FTimeOut.stop();
        if (FPrimaryAfterPaste) {
            SetPrimary();
            FReclaimPrimary = true;
        }
        QClipboard* Clipboard = QGuiApplication::clipboard();
        if (FTransient && Clipboard->mimeData(QClipboard::Clipboard) == FTransient) {
            if (FSaved)
                Clipboard->setMimeData(FSaved.release(), QClipboard::Clipboard);
            else
                Clipboard->clear(QClipboard::Clipboard);
        }
        FSaved.reset();
    }

    xcb_connection_t* FConnection;
    xcb_atom_t FClipboardAtom;
    std::set<xcb_atom_t> FTextTargets;
    // From the paste key until the application fetched the text or the time-out.
    bool FBusy = false;
    bool FPrimaryAfterPaste = false;
    bool FReclaimPrimary = false;
    QTimer FTimeOut;
    QString FResult;
    std::unique_ptr<QMimeData> FSaved;
    QPointer<QMimeData> FTransient;
    QPointer<QMimeData> FOurPrimary;
};

} // namespace

std::optional<std::u16string> SelectedText() {
    const HandOver* Over = HandOver::Instance();
    return Over ? Over->SelectedText() : std::nullopt;
}

void ReplaceSelection(const std::u16string& Text) {
    if (Text.empty())
        return;
    if (HandOver* Over = HandOver::Instance())
        Over->Replace(QString::fromStdU16String(Text));
}
