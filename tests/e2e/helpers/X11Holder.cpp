// Another program on the test desktop, holding what the program under test must share:
//   x11-holder grab KEYSYM          grabs the key (hexadecimal keysym, no modifiers) on the root
//                                   window, as a hot-key daemon does
//   x11-holder clipboard|primary FORMAT=TEXT ...
//                                   owns the selection with these formats, printing "asked"
//                                   whenever another program asks for its content; for
//                                   PRIMARY it shows a window, where the selection was made.
//                                   A FORMAT may have a parameter (text/plain;charset=utf-8=TEXT)
//   x11-holder silent clipboard|primary FORMAT=TEXT ...
//                                   the same, but never answers: a program that hangs
//   x11-holder manager              a quick clipboard manager: takes the text of every new
//                                   clipboard owner at once, printing "took TEXT"
// It prints "ready" once it holds them, and runs until it is killed.
#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRasterWindow>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Ready() {
    std::puts("ready");
    std::fflush(stdout);
}

xcb_connection_t* Connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

int Grab(const char* KeySymText) {
    xcb_connection_t* Display = Connection();
    xcb_key_symbols_t* Symbols = xcb_key_symbols_alloc(Display);
    xcb_keycode_t* Codes =
        xcb_key_symbols_get_keycode(Symbols, std::strtoul(KeySymText, nullptr, 16));
    if (!Codes || Codes[0] == XCB_NO_SYMBOL)
        return 2;
    const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(Display)).data->root;
    xcb_generic_error_t* Error =
        xcb_request_check(Display, xcb_grab_key_checked(Display, 0, Root, 0, Codes[0],
                                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    std::free(Codes);
    xcb_key_symbols_free(Symbols);
    if (Error)
        return 1;
    Ready();
    return QGuiApplication::exec();
}

class RequestLog : public QAbstractNativeEventFilter {
  public:
    explicit RequestLog(bool Silent) : Silent(Silent) {}

    bool nativeEventFilter(const QByteArray&, void* Message, qintptr*) override {
        if ((static_cast<xcb_generic_event_t*>(Message)->response_type & 0x7f) !=
            XCB_SELECTION_REQUEST)
            return false;
        std::puts("asked");
        std::fflush(stdout);
        // Taken from Qt, the request is never answered.
        return Silent;
    }

  private:
    bool Silent;
};

// Asks for UTF8_STRING the moment the clipboard changes owner, before any paste could.
class Manager : public QAbstractNativeEventFilter {
  public:
    Manager() : Window(xcb_generate_id(Connection())) {
        const xcb_screen_t* Screen = xcb_setup_roots_iterator(xcb_get_setup(Connection())).data;
        xcb_create_window(Connection(), XCB_COPY_FROM_PARENT, Window, Screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        Clipboard = Atom("CLIPBOARD");
        Utf8 = Atom("UTF8_STRING");
        Property = Atom("TAKEN");
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed,
                         [this](QClipboard::Mode Mode) {
                             if (Mode != QClipboard::Clipboard)
                                 return;
                             xcb_convert_selection(Connection(), Window, Clipboard, Utf8, Property,
                                                   XCB_CURRENT_TIME);
                             xcb_flush(Connection());
                         });
    }

    bool nativeEventFilter(const QByteArray&, void* Message, qintptr*) override {
        const auto* Event = static_cast<xcb_selection_notify_event_t*>(Message);
        if ((Event->response_type & 0x7f) != XCB_SELECTION_NOTIFY || Event->requestor != Window)
            return false;
        if (Event->property == XCB_ATOM_NONE)
            return true;
        xcb_get_property_reply_t* Reply =
            xcb_get_property_reply(Connection(),
                                   xcb_get_property(Connection(), 1, Window, Property,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                                   nullptr);
        if (Reply) {
            std::printf("took %.*s\n", xcb_get_property_value_length(Reply),
                        static_cast<const char*>(xcb_get_property_value(Reply)));
            std::fflush(stdout);
            std::free(Reply);
        }
        return true;
    }

  private:
    static xcb_atom_t Atom(const char* Name) {
        xcb_intern_atom_reply_t* Reply = xcb_intern_atom_reply(
            Connection(), xcb_intern_atom(Connection(), 0, std::strlen(Name), Name), nullptr);
        const xcb_atom_t Result = Reply ? Reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(Reply);
        return Result;
    }

    xcb_window_t Window;
    xcb_atom_t Clipboard;
    xcb_atom_t Utf8;
    xcb_atom_t Property;
};

int Manage() {
    Manager Quick;
    QCoreApplication::instance()->installNativeEventFilter(&Quick);
    Ready();
    return QGuiApplication::exec();
}

int Own(QClipboard::Mode Selection, int Count, char** Formats, bool Silent = false) {
    RequestLog Log(Silent);
    QCoreApplication::instance()->installNativeEventFilter(&Log);
    auto* Data = new QMimeData;
    for (int I = 0; I < Count; ++I) {
        const QByteArray Pair(Formats[I]);
        qsizetype Equals = Pair.indexOf('=');
        // A parameter of the format (text/plain;charset=utf-8) has an '=' of its own.
        if (Pair.left(Equals).contains(';'))
            Equals = Pair.indexOf('=', Equals + 1);
        Data->setData(QString::fromUtf8(Pair.left(Equals)), Pair.mid(Equals + 1));
    }
    QGuiApplication::clipboard()->setMimeData(Data, Selection);
    if (QGuiApplication::clipboard()->mimeData(Selection) != Data)
        return 1;
    QRasterWindow Window;
    if (Selection == QClipboard::Selection) {
        Window.resize(120, 60);
        Window.show();
    }
    Ready();
    return QGuiApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication App(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "grab") == 0)
        return Grab(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "clipboard") == 0)
        return Own(QClipboard::Clipboard, argc - 2, argv + 2);
    if (argc >= 3 && std::strcmp(argv[1], "primary") == 0)
        return Own(QClipboard::Selection, argc - 2, argv + 2);
    if (argc >= 4 && std::strcmp(argv[1], "silent") == 0)
        return Own(std::strcmp(argv[2], "primary") == 0 ? QClipboard::Selection
                                                        : QClipboard::Clipboard,
                   argc - 3, argv + 3, true);
    if (argc == 2 && std::strcmp(argv[1], "manager") == 0)
        return Manage();
    std::fputs("usage: x11-holder grab KEYSYM | [silent] clipboard|primary FORMAT=TEXT... | "
               "manager\n",
               stderr);
    return 2;
}
