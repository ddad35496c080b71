// Replacing another application's selection: the result goes to CLIPBOARD and PRIMARY, the
// paste key goes to the focused window, and the clipboard's former content comes back once the
// application has fetched the result.
#include "platform/desktop/Selection.h"

#include "platform/clipboard/Clipboard.h"
#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11Focus.h"
#include "platform/desktop/x11/X11Keyboard.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>

using namespace std::chrono_literals;

namespace {

// Long enough for a busy application to answer the paste key; a paste that comes later
// gets the restored content.
constexpr auto FetchTimeOut = 3s;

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

class HandOver : public QObject, public QAbstractNativeEventFilter {
  public:
    explicit HandOver(xcb_connection_t* Connection)
        : QObject(qGuiApp), FConnection(Connection),
          FClipboardAtom(X11Atom(Connection, "CLIPBOARD")) {
        // The text types that the transient data is served in.
        for (const char* Name :
             {"UTF8_STRING", "STRING", "TEXT", "text/plain", "text/plain;charset=utf-8"})
            FTextTargets.insert(X11Atom(Connection, Name));
        FTimeOut.setSingleShot(true);
        FTimeOut.callOnTimeout(this, [this] { Finish(false); });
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
        if (!Data || (FOurPrimary && Data == FOurPrimary))
            return std::nullopt;
        const std::optional<QString> Text = PlainText(*Data);
        if (!Text || Text->isEmpty())
            return std::nullopt;
        return Text->toStdU16String();
    }

    void Replace(const QString& Text, std::function<void(bool)> Pasted) {
        Finish(false);
        FBusy = true;
        QClipboard* Clipboard = QGuiApplication::clipboard();
        FSaved = CopyOf(Clipboard->mimeData(QClipboard::Clipboard));
        FTransient = TextData(Text, TextOffer::Transient);
        Clipboard->setMimeData(FTransient, QClipboard::Clipboard);
        FPasted = std::move(Pasted);
        // Terminal emulators paste PRIMARY with Shift+Insert and need the result there. The
        // toolkits paste CLIPBOARD, and GTK drops its selection as soon as another program takes
        // PRIMARY; the result selected again after the paste goes there from the application.
        if (IsTerminal(FConnection, FocusedWindow(FConnection))) {
            FOurPrimary = TextData(Text, TextOffer::Transient);
            Clipboard->setMimeData(FOurPrimary, QClipboard::Selection);
        }
        // Control, Alt or Super still held from the shortcut would make it another key.
        X11Keyboard(FConnection).Tap(XK_Insert, {XK_Shift_L});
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
                QTimer::singleShot(0, this, [this] { Finish(true); });
            }
        }
        return false;
    }

  private:
    // The clipboard gets back what it held, unless another program has taken it meanwhile.
    void Finish(bool Fetched) {
        if (!FBusy)
            return;
        FBusy = false;
        FTimeOut.stop();
        QClipboard* Clipboard = QGuiApplication::clipboard();
        if (FTransient && Clipboard->mimeData(QClipboard::Clipboard) == FTransient) {
            if (FSaved)
                Clipboard->setMimeData(FSaved.release(), QClipboard::Clipboard);
            else
                Clipboard->clear(QClipboard::Clipboard);
        }
        FSaved.reset();
        if (FPasted)
            std::exchange(FPasted, nullptr)(Fetched);
    }

    xcb_connection_t* FConnection;
    xcb_atom_t FClipboardAtom;
    std::set<xcb_atom_t> FTextTargets;
    // From the paste key until the application fetched the text or the time-out.
    bool FBusy = false;
    QTimer FTimeOut;
    std::unique_ptr<QMimeData> FSaved;
    QPointer<QMimeData> FTransient;
    QPointer<QMimeData> FOurPrimary;
    std::function<void(bool Fetched)> FPasted;
};

} // namespace

std::optional<std::u16string> SelectedText() {
    const HandOver* Over = HandOver::Instance();
    return Over ? Over->SelectedText() : std::nullopt;
}

void ReplaceSelection(const std::u16string& Text, std::function<void(bool Fetched)> Pasted) {
    if (Text.empty())
        return;
    if (HandOver* Over = HandOver::Instance())
        Over->Replace(QString::fromStdU16String(Text), std::move(Pasted));
}
