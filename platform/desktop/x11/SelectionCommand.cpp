// The selection shortcuts' steps on X11: what is selected in the focused window, the word
// before its caret, the result selected again, and the way back to the original.
#include "platform/desktop/SelectionCommand.h"

#include "platform/clipboard/Clipboard.h"
#include "platform/desktop/Selection.h"
#include "platform/desktop/WindowSystem.h"
#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11Focus.h"
#include "platform/desktop/x11/X11Keyboard.h"
#include "platform/desktop/x11/X11Typing.h"
#include "platform/vcl/Guard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <X11/keysym.h>

#include <chrono>
#include <optional>

using namespace std::chrono_literals;

namespace {

// How long a second press of the same key puts the original back.
constexpr auto UndoTime = 5s;
// How long the application may take to select the word before its caret.
constexpr auto SelectTimeOut = 5s;
// A result is selected again with two keys per character: longer ones are left as pasted.
constexpr int MaxReselected = 1000;

// The caret positions the text spans, as Left and Right step over them.
int Characters(const QString& Text) {
    QTextBoundaryFinder Graphemes(QTextBoundaryFinder::Grapheme, Text);
    int Count = 0;
    while (Graphemes.toNextBoundary() > 0)
        ++Count;
    return Count;
}

// What a press put into a window, while a second press may still take it back.
struct Replacement {
    int Key;
    QString Original;
    QString Result;
    xcb_window_t Window;
    bool Terminal;
    // Keys typed after it make the window's text another.
    std::uint32_t Moment;
};

class SelectionCommand : public QObject {
  public:
    SelectionCommand(xcb_connection_t* Connection, X11Typing* Typing)
        : QObject(qGuiApp), FConnection(Connection), FTyping(Typing) {
        FForget.setSingleShot(true);
        FForget.callOnTimeout(this, [this] { FLast.reset(); });
        FSelectTimeOut.setSingleShot(true);
        FSelectTimeOut.callOnTimeout(this, [this] {
            FAccepted = nullptr;
            FAwaited = nullptr;
            FBusy = false;
        });
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
                [this](QClipboard::Mode Mode) {
                    if (Mode == QClipboard::Selection)
                        Guarded([this] { SelectionChanged(); });
                });
    }

    static SelectionCommand* Instance() {
        static QPointer<SelectionCommand> Made;
        if (!Made) {
            if (xcb_connection_t* Connection = X11Connection())
                Made = new SelectionCommand(Connection, X11Typing::Instance());
        }
        return Made;
    }

    void Run(int Key, const TTextConversion& Conversion,
             const std::function<void()>& ClipboardInstead) {
        if (FBusy)
            return;
        const xcb_window_t Focus = FocusedWindow(FConnection);
        // We can neither read a native Wayland window's selection nor send it keys.
        if (WaylandSession() && !IsApplicationWindow(FConnection, Focus)) {
            if (const std::optional<AnsiString> Text = ReadClipboardUtf8())
                WriteClipboardUtf8(Converted(Conversion, QString::fromUtf8(*Text)).toStdString());
            ClipboardInstead();
            return;
        }
        const bool Terminal = IsTerminal(FConnection, Focus);
        if (FLast && FLast->Key == Key && FLast->Window == Focus && FTyping &&
            !FTyping->TypedSince(FLast->Moment)) {
            Undo(*std::exchange(FLast, std::nullopt));
            return;
        }
        FLast.reset();
        const auto Convert = [=, this](const QString& Text) {
            Replace({Key, Text, Converted(Conversion, Text), Focus, Terminal, 0});
        };
        // GTK keeps PRIMARY when its selection is gone, and then offers no text.
        const std::optional<QString> Text =
            OwnsPrimary(FConnection, Focus) ? Selected() : std::nullopt;
        if (Text) {
            Convert(*Text);
        } else if (!Terminal) {
            Await([](const QString&) { return true; }, Convert);
            X11Keyboard(FConnection).Tap(XK_Left, {XK_Control_L, XK_Shift_L});
        }
    }

  private:
    static QString Converted(const TTextConversion& Conversion, const QString& Text) {
        return QString::fromStdU16String(Conversion(Text.toStdU16String()));
    }

    std::optional<QString> Selected() const {
        const std::optional<std::u16string> Text = SelectedText();
        return Text ? std::optional(QString::fromStdU16String(*Text)) : std::nullopt;
    }

    // A terminal pasted the result after its prompt: as many BackSpaces take it away. Elsewhere
    // the result, selected again or just before the caret, is replaced by the original.
    void Undo(const Replacement& Done) {
        const Replacement Back = {Done.Key,    Done.Result,   Done.Original,
                                  Done.Window, Done.Terminal, 0};
        if (Done.Terminal) {
            X11Keyboard(FConnection)
                .Tap(XK_BackSpace, {}, static_cast<int>(Done.Result.toUcs4().size()));
        } else if (OwnsPrimary(FConnection, Done.Window) && Selected() == Done.Result) {
            Replace(Back);
        } else {
            Await([Result = Done.Result](const QString& Text) { return Text == Result; },
                  [=, this](const QString&) { Replace(Back); });
            X11Keyboard(FConnection).Tap(XK_Left, {XK_Shift_L}, Characters(Done.Result));
        }
    }

    void Replace(Replacement Made) {
        // A paste cannot delete a selection.
        if (Made.Result.isEmpty())
            return;
        FBusy = true;
        ReplaceSelection(Made.Result.toStdU16String(), [=, this](bool Fetched) mutable {
            FBusy = false;
            if (!Fetched)
                return;
            if (!Made.Terminal) {
                const int Length = Characters(Made.Result);
                if (Length > MaxReselected)
                    return;
                X11Keyboard(FConnection).Tap(XK_Left, {XK_Shift_L}, Length);
            } else if (Made.Result.contains(QLatin1Char('\n'))) {
                // A line the terminal has taken cannot be erased.
                return;
            }
            if (!FTyping)
                return;
            Made.Moment = FTyping->Now();
            FLast = Made;
            FForget.start(UndoTime);
        });
    }

    // Waits until the focused window's program selects a text that Accepted takes, then runs
    // Then with it; after the time-out nothing happens.
    void Await(std::function<bool(const QString&)> Accepted,
               std::function<void(const QString&)> Then) {
        FBusy = true;
        FAccepted = std::move(Accepted);
        FAwaited = std::move(Then);
        FSelectTimeOut.start(SelectTimeOut);
    }

    void SelectionChanged() {
        if (!FAwaited || !OwnsPrimary(FConnection, FocusedWindow(FConnection)))
            return;
        const std::optional<QString> Text = Selected();
        if (!Text || !FAccepted(*Text))
            return;
        FSelectTimeOut.stop();
        FBusy = false;
        std::exchange(FAwaited, nullptr)(*Text);
    }

    xcb_connection_t* FConnection;
    X11Typing* FTyping;
    // From a press until its text is replaced or given up: further presses are dropped.
    bool FBusy = false;
    std::optional<Replacement> FLast;
    QTimer FForget;
    std::function<bool(const QString&)> FAccepted;
    std::function<void(const QString&)> FAwaited;
    QTimer FSelectTimeOut;
};

} // namespace

void ConvertSelection(int Key, const TTextConversion& Conversion,
                      const std::function<void()>& ClipboardInstead) {
    if (SelectionCommand* Command = SelectionCommand::Instance())
        Command->Run(Key, Conversion, ClipboardInstead);
}
