#include "platform/desktop/x11/X11SelectionRead.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include <poll.h>

using namespace std::chrono_literals;

namespace {

// A program that answers at all answers within milliseconds; a busy one gets a little more.
// A large answer comes in chunks, and each chunk starts the wait anew.
constexpr auto SilenceTimeOut = 1500ms;

// The whole property, whatever its size: the length is counted in 32-bit units.
constexpr std::uint32_t WholeProperty = std::numeric_limits<std::uint32_t>::max() / 4;

} // namespace

std::unique_ptr<X11SelectionRead> X11SelectionRead::Open() {
    xcb_connection_t* Connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(Connection)) {
        xcb_disconnect(Connection);
        return nullptr;
    }
    const xcb_screen_t* Screen = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data;
    // The owner writes the data into a property of this window, announcing each chunk.
    const xcb_window_t Window = xcb_generate_id(Connection);
    const std::uint32_t Events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(Connection, XCB_COPY_FROM_PARENT, Window, Screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &Events);
    return std::unique_ptr<X11SelectionRead>(new X11SelectionRead(Connection, Window));
}

X11SelectionRead::X11SelectionRead(xcb_connection_t* Connection, xcb_window_t Window)
    : FConnection(Connection), FWindow(Window), FProperty(Atom("_TESVAR_SELECTION")),
      FTargetsAtom(Atom("TARGETS")), FIncrAtom(Atom("INCR")),
      FNotifier(xcb_get_file_descriptor(Connection), QSocketNotifier::Read) {
    FSilence.setSingleShot(true);
    FSilence.callOnTimeout(this, [this] { Finish(roSilent); });
    connect(&FNotifier, &QSocketNotifier::activated, this, &X11SelectionRead::Drain);
}

X11SelectionRead::~X11SelectionRead() {
    FNotifier.setEnabled(false);
    xcb_disconnect(FConnection);
}

xcb_atom_t X11SelectionRead::Atom(const char* Name) const {
    xcb_intern_atom_reply_t* Reply = xcb_intern_atom_reply(
        FConnection, xcb_intern_atom(FConnection, 0, std::strlen(Name), Name), nullptr);
    const xcb_atom_t Result = Reply ? Reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(Reply);
    return Result;
}

void X11SelectionRead::Read(xcb_atom_t Selection, Choice Choose, Answer Done) {
    FSelection = Selection;
    FChoose = std::move(Choose);
    FDone = std::move(Done);
    FQueue.clear();
    FParts.clear();
    FAskingTargets = true;
    Ask(FTargetsAtom);
}

std::pair<X11SelectionRead::TOutcome, std::vector<SelectionPart>>
X11SelectionRead::ReadNow(xcb_atom_t Selection, Choice Choose) {
    std::optional<std::pair<TOutcome, std::vector<SelectionPart>>> Result;
    Read(Selection, std::move(Choose),
         [&Result](TOutcome Outcome, std::vector<SelectionPart> Parts) {
             Result.emplace(Outcome, std::move(Parts));
         });
    for (;;) {
        // Events a reply brought in lie in the connection's queue, where the socket tells of none.
        Drain();
        if (Result)
            return std::move(*Result);
        // The silence timer runs without the event loop too: each chunk starts it anew.
        const int Left = FSilence.remainingTime();
        if (Left <= 0) {
            Finish(roSilent);
            continue;
        }
        pollfd Socket{xcb_get_file_descriptor(FConnection), POLLIN, 0};
        poll(&Socket, 1, Left);
    }
}

void X11SelectionRead::Ask(xcb_atom_t Target) {
    FAsked = Target;
    FIncremental = false;
    FIncrementalBytes.clear();
    // Whatever the owner wrote for an abandoned read must not pass for this one's answer.
    xcb_delete_property(FConnection, FWindow, FProperty);
    xcb_convert_selection(FConnection, FWindow, FSelection, Target, FProperty, XCB_CURRENT_TIME);
    xcb_flush(FConnection);
    FSilence.start(SilenceTimeOut);
    // A reply waited for elsewhere may have queued our events without waking the notifier.
    QTimer::singleShot(0, this, &X11SelectionRead::Drain);
}

void X11SelectionRead::Drain() {
    while (xcb_generic_event_t* Event = xcb_poll_for_event(FConnection)) {
        Handle(Event);
        std::free(Event);
    }
    if (FDone && xcb_connection_has_error(FConnection))
        Finish(roFailed);
}

void X11SelectionRead::Handle(const xcb_generic_event_t* Event) {
    if (!FDone)
        return;
    switch (Event->response_type & 0x7f) {
    case 0:
        Finish(roFailed);
        break;
    case XCB_SELECTION_NOTIFY:
        Notified(reinterpret_cast<const xcb_selection_notify_event_t*>(Event));
        break;
    case XCB_PROPERTY_NOTIFY: {
        const auto* Change = reinterpret_cast<const xcb_property_notify_event_t*>(Event);
        if (FIncremental && Change->window == FWindow && Change->atom == FProperty &&
            Change->state == XCB_PROPERTY_NEW_VALUE)
            ChunkArrived();
        break;
    }
    }
}

// The answer in our property, deleted as it is read: deleting it asks an owner that sends in
// chunks for the next one.
std::unique_ptr<xcb_get_property_reply_t, void (*)(void*)> X11SelectionRead::Take() {
    xcb_generic_error_t* Error = nullptr;
    xcb_get_property_reply_t* Reply =
        xcb_get_property_reply(FConnection,
                               xcb_get_property(FConnection, 1, FWindow, FProperty,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, WholeProperty),
                               &Error);
    std::free(Error);
    return {Reply, &std::free};
}

void X11SelectionRead::Notified(const xcb_selection_notify_event_t* Event) {
    if (Event->requestor != FWindow || Event->selection != FSelection || Event->target != FAsked)
        return;
    // No owner, or an owner that cannot give this target.
    if (Event->property == XCB_ATOM_NONE) {
        Next();
        return;
    }
    const std::unique_ptr<xcb_get_property_reply_t, void (*)(void*)> Kept = Take();
    const xcb_get_property_reply_t* Reply = Kept.get();
    if (!Reply) {
        Finish(roFailed);
        return;
    }
    // The owner writes the chunks once we have deleted the announcement, which the read did.
    if (Reply->type == FIncrAtom) {
        FIncremental = true;
        FIncrementalType = XCB_ATOM_NONE;
        FSilence.start(SilenceTimeOut);
        return;
    }
    Received(QByteArray(static_cast<const char*>(xcb_get_property_value(Reply)),
                        xcb_get_property_value_length(Reply)),
             Reply->type);
}

void X11SelectionRead::ChunkArrived() {
    const std::unique_ptr<xcb_get_property_reply_t, void (*)(void*)> Kept = Take();
    const xcb_get_property_reply_t* Reply = Kept.get();
    if (!Reply) {
        Finish(roFailed);
        return;
    }
    const int Length = xcb_get_property_value_length(Reply);
    // An empty chunk ends the transfer.
    if (Length == 0) {
        FIncremental = false;
        Received(std::move(FIncrementalBytes), FIncrementalType);
        return;
    }
    FIncrementalType = Reply->type;
    FIncrementalBytes.append(static_cast<const char*>(xcb_get_property_value(Reply)), Length);
    FSilence.start(SilenceTimeOut);
}

void X11SelectionRead::Received(QByteArray Bytes, xcb_atom_t Type) {
    if (std::exchange(FAskingTargets, false)) {
        TargetsReceived(Bytes);
        return;
    }
    std::string TypeName;
    if (xcb_get_atom_name_reply_t* Name =
            xcb_get_atom_name_reply(FConnection, xcb_get_atom_name(FConnection, Type), nullptr)) {
        TypeName.assign(xcb_get_atom_name_name(Name), xcb_get_atom_name_name_length(Name));
        std::free(Name);
    }
    FParts.push_back({FAskedName, std::move(TypeName), std::move(Bytes)});
    Next();
}

void X11SelectionRead::TargetsReceived(const QByteArray& Bytes) {
    std::vector<xcb_get_atom_name_cookie_t> Cookies;
    std::vector<xcb_atom_t> Atoms;
    for (qsizetype At = 0; At + 4 <= Bytes.size(); At += 4) {
        xcb_atom_t Atom;
        std::memcpy(&Atom, Bytes.constData() + At, 4);
        Atoms.push_back(Atom);
        Cookies.push_back(xcb_get_atom_name(FConnection, Atom));
    }
    std::vector<std::string> Names;
    for (xcb_get_atom_name_cookie_t Cookie : Cookies) {
        xcb_get_atom_name_reply_t* Name = xcb_get_atom_name_reply(FConnection, Cookie, nullptr);
        Names.push_back(
            Name ? std::string(xcb_get_atom_name_name(Name), xcb_get_atom_name_name_length(Name))
                 : std::string());
        std::free(Name);
    }
    for (const std::string& Chosen : FChoose(Names)) {
        for (std::size_t I = 0; I < Names.size(); ++I) {
            if (Names[I] == Chosen) {
                FQueue.emplace_back(Atoms[I], Chosen);
                break;
            }
        }
    }
    Next();
}

void X11SelectionRead::Next() {
    FAskingTargets = false;
    if (FQueue.empty()) {
        Finish(roAnswered);
        return;
    }
    const auto [Target, Name] = FQueue.front();
    FQueue.erase(FQueue.begin());
    FAskedName = Name;
    Ask(Target);
}

void X11SelectionRead::Finish(TOutcome Result) {
    FSilence.stop();
    FIncremental = false;
    FIncrementalBytes.clear();
    FQueue.clear();
    FChoose = nullptr;
    // The answer may start the next read.
    if (Answer Done = std::exchange(FDone, nullptr))
        Done(Result, std::exchange(FParts, {}));
}
