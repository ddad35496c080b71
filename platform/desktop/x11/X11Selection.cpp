// The selection commands' mechanism on X11: PRIMARY and the clipboard read on a connection of
// our own, the result put on CLIPBOARD (and PRIMARY for a terminal) with Shift+Insert sent to the
// focused window, the clipboard's former content given back once the application has fetched
// the result, and keys sent through XTest. A window beyond the X server gets the keys through the
// desktop; its selection is what it copies to the clipboard.
#include "platform/desktop/x11/X11Selection.h"

#include "platform/clipboard/Clipboard.h"
#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11Focus.h"
#include "platform/desktop/x11/X11Keyboard.h"
#include "platform/desktop/x11/X11SelectionRead.h"
#include "platform/desktop/x11/X11Typing.h"
#include "platform/vcl/Guard.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <utility>

using namespace std::chrono_literals;

namespace {

// Long enough for a busy application to answer the paste key; a paste that comes later
// gets the restored content.
constexpr auto FetchTimeOut = 3s;
// A window that has nothing selected copies nothing: the clipboard stays ours.
constexpr auto CopyTimeOut = 1s;

// The text types a selection may be read in, best first. A charset-qualified type other than
// UTF-8 comes after UTF-8 and before the types whose character set is a guess.
const char* const TextTargets[] = {
    "UTF8_STRING", "text/plain;charset=utf-8", "COMPOUND_TEXT", "text/plain", "STRING", "TEXT"};
const QLatin1StringView CharsetPrefix("text/plain;charset=");

bool IsTextTarget(const std::string& Name) {
    return std::find(std::begin(TextTargets), std::end(TextTargets), Name) !=
               std::end(TextTargets) ||
           QLatin1StringView(Name.data(), qsizetype(Name.size()))
               .startsWith(CharsetPrefix, Qt::CaseInsensitive);
}

// Targets that describe the selection or act on it rather than hold its data.
bool IsMetaTarget(const std::string& Name) {
    static const std::set<std::string> Meta = {"TARGETS",        "MULTIPLE", "TIMESTAMP",
                                               "SAVE_TARGETS",   "DELETE",   "INSERT_SELECTION",
                                               "INSERT_PROPERTY"};
    return Meta.contains(Name);
}

// The one text target worth asking for.
std::vector<std::string> BestTextTarget(const std::vector<std::string>& Offered) {
    const auto Has = [&](const std::string& Name) {
        return std::find(Offered.begin(), Offered.end(), Name) != Offered.end();
    };
    for (const char* Target : {TextTargets[0], TextTargets[1]})
        if (Has(Target))
            return {Target};
    for (const std::string& Name : Offered)
        if (IsTextTarget(Name) && QLatin1StringView(Name.data(), qsizetype(Name.size()))
                                      .startsWith(CharsetPrefix, Qt::CaseInsensitive))
            return {Name};
    for (const char* Target : TextTargets)
        if (Has(Target))
            return {Target};
    return {};
}

// Every target that holds data: the best text one and all that are not text.
std::vector<std::string> EveryFormat(const std::vector<std::string>& Offered) {
    std::vector<std::string> Chosen = BestTextTarget(Offered);
    for (const std::string& Name : Offered)
        if (!Name.empty() && !IsMetaTarget(Name) && !IsTextTarget(Name))
            Chosen.push_back(Name);
    return Chosen;
}

// The text among the parts, decoded by the type the owner gave it (TEXT may come as any of
// them), through the reader every path uses.
std::optional<QString> TextOf(const std::vector<SelectionPart>& Parts) {
    for (const SelectionPart& Part : Parts) {
        if (!IsTextTarget(Part.Target))
            continue;
        const std::string& Kind =
            Part.Type == "UTF8_STRING" || Part.Type == "STRING" || Part.Type == "COMPOUND_TEXT"
                ? Part.Type
                : Part.Target;
        QString Format = QString::fromStdString(Kind);
        if (Kind == "UTF8_STRING" || Kind == "TEXT")
            Format = QStringLiteral("text/plain;charset=utf-8");
        else if (Kind == "STRING")
            Format = QStringLiteral("text/plain;charset=iso-8859-1");
        QMimeData Data;
        Data.setData(Format, Part.Bytes);
        return PlainText(Data);
    }
    return std::nullopt;
}

TTextRead TextRead(X11SelectionRead::TOutcome Outcome, const std::vector<SelectionPart>& Parts) {
    if (Outcome == X11SelectionRead::roSilent)
        return {rrNoAnswer, {}};
    if (Outcome == X11SelectionRead::roFailed)
        return {rrFailed, {}};
    const std::optional<QString> Text = TextOf(Parts);
    if (!Text || Text->isEmpty())
        return {rrNoText, {}};
    return {rrText, Text->toStdU16String()};
}

// The data as the owner offered it, for us to offer again; nothing when it offered none.
std::unique_ptr<QMimeData> DataOf(const std::vector<SelectionPart>& Parts) {
    if (Parts.empty())
        return nullptr;
    const std::optional<QString> Text = TextOf(Parts);
    std::unique_ptr<QMimeData> Data(Text ? TextData(*Text) : new QMimeData);
    for (const SelectionPart& Part : Parts)
        if (!IsTextTarget(Part.Target))
            Data->setData(QString::fromStdString(Part.Target), Part.Bytes);
    return Data;
}

class X11Selection : public QObject, public QAbstractNativeEventFilter, public TSelectionMechanism {
  public:
    X11Selection(xcb_connection_t* Connection, std::unique_ptr<X11SelectionRead> PrimaryRead,
                 std::unique_ptr<X11SelectionRead> ClipboardRead,
                 std::unique_ptr<TDesktopKeyboard> DesktopKeys)
        : FConnection(Connection), FPrimaryRead(std::move(PrimaryRead)),
          FClipboardRead(std::move(ClipboardRead)),
          FClipboardAtom(X11Atom(Connection, "CLIPBOARD")), FTyping(X11Typing::Instance()),
          FDesktopKeys(std::move(DesktopKeys)) {
        for (const char* Name : TextTargets)
            FTextTargets.insert(X11Atom(Connection, Name));
        FTimeOut.setSingleShot(true);
        FTimeOut.callOnTimeout(this, [this] { Finish(prNotFetched); });
        FCopyTimeOut.setSingleShot(true);
        FCopyTimeOut.callOnTimeout(this, [this] { Copied(false); });
        QCoreApplication::instance()->installNativeEventFilter(this);
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
                [this](QClipboard::Mode Mode) {
                    // The desktop's windows tell their selection only by copying it.
                    if (Mode == QClipboard::Selection && OnSelectionChanged && !ThroughDesktop())
                        Guarded([this] { OnSelectionChanged(); });
                    if (Mode == QClipboard::Clipboard && FCopyAnswer &&
                        !QGuiApplication::clipboard()->ownsClipboard())
                        Guarded([this] { Copied(true); });
                });
    }

    ~X11Selection() override {
        // Gone already when the application takes its children with it.
        if (QCoreApplication* Application = QCoreApplication::instance())
            Application->removeNativeEventFilter(this);
    }

    Window Focused() override {
        const xcb_window_t Focus = FocusedWindow(FConnection);
        if (!IsApplicationWindow(FConnection, Focus)) {
            // Whether it is a terminal cannot be known; its selection is what it copies.
            const bool Reachable = FDesktopKeys && !FDesktopKeys->Refused();
            return {Focus, Reachable, false, Reachable};
        }
        return {Focus, true, IsTerminal(FConnection, Focus), OwnsPrimary(FConnection, Focus)};
    }

    void ReadSelection(std::function<void(TTextRead)> Answer) override {
        if (ThroughDesktop()) {
            CopySelection(std::move(Answer));
            return;
        }
        // A terminal's selection may still hold the result we put there.
        if (FOurPrimary &&
            QGuiApplication::clipboard()->mimeData(QClipboard::Selection) == FOurPrimary) {
            QTimer::singleShot(0, this, [Answer = std::move(Answer)] { Answer({}); });
            return;
        }
        Read(*FPrimaryRead, XCB_ATOM_PRIMARY, std::move(Answer));
    }

    void ReadClipboard(std::function<void(TTextRead)> Answer) override {
        Read(*FClipboardRead, FClipboardAtom, std::move(Answer));
    }

    void WriteClipboard(const std::u16string& Text) override {
        QGuiApplication::clipboard()->setMimeData(TextData(QString::fromStdU16String(Text)));
    }

    void Paste(const std::u16string& Text, std::function<void(TPasteResult)> Done) override {
        Finish(prNotFetched);
        FBusy = true;
        FDone = std::move(Done);
        FClipboardRead->Read(
            FClipboardAtom, EveryFormat,
            [this, Text = QString::fromStdU16String(Text)](X11SelectionRead::TOutcome Outcome,
                                                           std::vector<SelectionPart> Parts) {
                if (Outcome != X11SelectionRead::roAnswered) {
                    Finish(Outcome == X11SelectionRead::roSilent ? prClipboardSilent : prFailed);
                    return;
                }
                Guarded([&] { Hand(Text, DataOf(Parts)); });
            });
    }

    bool SelectWordBefore() override {
        if (!Tap(XK_Left, {XK_Control_L, XK_Shift_L}))
            return false;
        // The word is copied after the keys that select it, which the desktop delivers in order.
        if (ThroughDesktop())
            QTimer::singleShot(0, this, [this] {
                if (OnSelectionChanged)
                    Guarded([this] { OnSelectionChanged(); });
            });
        return true;
    }

    bool SelectBack(int Characters) override { return Tap(XK_Left, {XK_Shift_L}, Characters); }

    bool EraseBack(int Characters) override { return Tap(XK_BackSpace, {}, Characters); }

    // The X server sees no typing in the desktop's own windows.
    std::optional<std::uint32_t> Now() override {
        return FTyping && !ThroughDesktop() ? std::optional(FTyping->Now()) : std::nullopt;
    }

    bool TypedSince(std::uint32_t Moment) override {
        return FTyping && FTyping->TypedSince(Moment);
    }

    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override {
        if (Type != "xcb_generic_event_t")
            return false;
        const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
        const auto Kind = Event->response_type & 0x7f;
        if (Kind == XCB_SELECTION_REQUEST && FTransient) {
            const auto* Request = static_cast<const xcb_selection_request_event_t*>(Message);
            // Lists of targets and time stamps are asked for before the text, and clipboard
            // managers ask for them to find the hint: only the text itself is the paste. A
            // clipboard manager may ask for the text before the application does; it is served
            // the result and the application's paste still comes.
            // The desktop's windows ask through the desktop's own X client.
            if ((Request->selection == FClipboardAtom || Request->selection == XCB_ATOM_PRIMARY) &&
                FTextTargets.contains(Request->target) &&
                (FPastedThroughDesktop ||
                 SameProgram(FConnection, Request->requestor, FPastedInto))) {
                // Qt answers the request once we return.
                QTimer::singleShot(0, this, [this] { Finish(prFetched); });
            }
        }
        return false;
    }

  private:
    // The focused window is beyond the X server, and the desktop may take keys for it.
    bool ThroughDesktop() const {
        return FDesktopKeys && !IsApplicationWindow(FConnection, FocusedWindow(FConnection));
    }

    bool Tap(std::uint32_t KeySym, std::initializer_list<std::uint32_t> Modifiers, int Times = 1) {
        return ThroughDesktop() ? FDesktopKeys->Tap(KeySym, Modifiers, Times)
                                : X11Keyboard(FConnection).Tap(KeySym, Modifiers, Times);
    }

    // The window copies its selection to the clipboard, whose content is kept meanwhile and
    // comes back once the copy is read. Nothing copied within a moment: nothing is selected.
    void CopySelection(std::function<void(TTextRead)> Answer) {
        // The copy under way answers this read instead: its clipboard is ours already.
        if (FCopyAnswer) {
            FCopyAnswer = std::move(Answer);
            return;
        }
        FDesktopKeys->Open([this, Answer = std::move(Answer)](bool Allowed) mutable {
            if (!Allowed) {
                Answer({rrUnreachable, {}});
                return;
            }
            FClipboardRead->Read(
                FClipboardAtom, EveryFormat,
                [this, Answer = std::move(Answer)](X11SelectionRead::TOutcome Outcome,
                                                   std::vector<SelectionPart> Parts) {
                    if (Outcome != X11SelectionRead::roAnswered) {
                        Guarded([&] { Answer(TextRead(Outcome, {})); });
                        return;
                    }
                    Guarded([&] { Copy(Parts, std::move(Answer)); });
                });
        });
    }

    void Copy(const std::vector<SelectionPart>& Saved, std::function<void(TTextRead)> Answer) {
        FCopySaved = DataOf(Saved);
        // The same content, ours until the window copies: a clipboard manager that fills an
        // emptied clipboard again has no reason to step in and pass for the window's copy.
        std::unique_ptr<QMimeData> Meanwhile = DataOf(Saved);
        QGuiApplication::clipboard()->setMimeData(Meanwhile ? Meanwhile.release() : new QMimeData,
                                                  QClipboard::Clipboard);
        FCopyAnswer = std::move(Answer);
        // Keys sent before, many of them to select a long result again, go first.
        if (!FDesktopKeys->Tap(XK_Insert, {XK_Control_L}, 1, [this] {
                if (FCopyAnswer)
                    FCopyTimeOut.start(CopyTimeOut);
            })) {
            GiveClipboardBack();
            std::exchange(FCopyAnswer, nullptr)({rrFailed, {}});
        }
    }

    void Copied(bool Something) {
        FCopyTimeOut.stop();
        std::function<void(TTextRead)> Answer = std::exchange(FCopyAnswer, nullptr);
        if (!Answer)
            return;
        if (!Something) {
            GiveClipboardBack();
            Answer({});
            return;
        }
        Read(*FClipboardRead, FClipboardAtom, [this, Answer](TTextRead Text) {
            GiveClipboardBack();
            Answer(std::move(Text));
        });
    }

    void GiveClipboardBack() {
        QGuiApplication::clipboard()->setMimeData(FCopySaved ? FCopySaved.release() : new QMimeData,
                                                  QClipboard::Clipboard);
    }

    void Read(X11SelectionRead& Reader, xcb_atom_t Selection,
              std::function<void(TTextRead)> Answer) {
        Reader.Read(Selection, BestTextTarget,
                    [Answer = std::move(Answer)](X11SelectionRead::TOutcome Outcome,
                                                 std::vector<SelectionPart> Parts) {
                        Guarded([&] { Answer(TextRead(Outcome, Parts)); });
                    });
    }

    // The clipboard's content is kept; the result takes its place until it is fetched.
    void Hand(const QString& Text, std::unique_ptr<QMimeData> Saved) {
        QClipboard* Clipboard = QGuiApplication::clipboard();
        FSaved = std::move(Saved);
        FTransient = TextData(Text, TextOffer::Transient);
        Clipboard->setMimeData(FTransient, QClipboard::Clipboard);
        // Terminal emulators paste PRIMARY with Shift+Insert and need the result there. The
        // toolkits paste CLIPBOARD, and GTK drops its selection as soon as another program takes
        // PRIMARY; the result selected again after the paste goes there from the application.
        FPastedInto = FocusedWindow(FConnection);
        FPastedThroughDesktop = ThroughDesktop();
        if (!FPastedThroughDesktop && IsTerminal(FConnection, FPastedInto)) {
            FOurPrimary = TextData(Text, TextOffer::Transient);
            Clipboard->setMimeData(FOurPrimary, QClipboard::Selection);
        }
        // Control, Alt or Super still held from the shortcut would make it another key.
        if (!Tap(XK_Insert, {XK_Shift_L})) {
            Finish(prFailed);
            return;
        }
        FTimeOut.start(FetchTimeOut);
    }

    // The clipboard gets back what it held, unless another program has taken it meanwhile.
    void Finish(TPasteResult Result) {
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
        FTransient = nullptr;
        FSaved.reset();
        if (FDone)
            std::exchange(FDone, nullptr)(Result);
    }

    xcb_connection_t* FConnection;
    // Each has a read of its own: the word selected while the clipboard is read.
    std::unique_ptr<X11SelectionRead> FPrimaryRead;
    std::unique_ptr<X11SelectionRead> FClipboardRead;
    xcb_atom_t FClipboardAtom;
    X11Typing* FTyping;
    std::set<xcb_atom_t> FTextTargets;
    // From the paste until the application fetched the text or the time-out.
    bool FBusy = false;
    QTimer FTimeOut;
    std::unique_ptr<QMimeData> FSaved;
    QPointer<QMimeData> FTransient;
    // The window the paste key went to: only its program's request is the paste.
    xcb_window_t FPastedInto = XCB_NONE;
    bool FPastedThroughDesktop = false;
    QPointer<QMimeData> FOurPrimary;
    std::function<void(TPasteResult)> FDone;
    std::unique_ptr<TDesktopKeyboard> FDesktopKeys;
    // From the copy key until the window copied or the time-out.
    std::function<void(TTextRead)> FCopyAnswer;
    std::unique_ptr<QMimeData> FCopySaved;
    QTimer FCopyTimeOut;
};

} // namespace

std::unique_ptr<TSelectionMechanism>
OpenX11Selection(std::unique_ptr<TDesktopKeyboard> DesktopKeys) {
    xcb_connection_t* Connection = X11Connection();
    if (!Connection)
        return nullptr;
    std::unique_ptr<X11SelectionRead> PrimaryRead = X11SelectionRead::Open();
    std::unique_ptr<X11SelectionRead> ClipboardRead = X11SelectionRead::Open();
    if (!PrimaryRead || !ClipboardRead)
        return nullptr;
    return std::make_unique<X11Selection>(Connection, std::move(PrimaryRead),
                                          std::move(ClipboardRead), std::move(DesktopKeys));
}
