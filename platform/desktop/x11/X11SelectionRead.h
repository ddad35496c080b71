#pragma once
// Another program's selection data, read on a connection of our own: an owner that never
// answers cannot hold up the application's events. The answer comes through the event loop,
// or its absence once the owner has kept silent too long.

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcb.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One target's data and the type the owner gave it.
struct SelectionPart {
    std::string Target;
    std::string Type;
    QByteArray Bytes;
};

class X11SelectionRead : public QObject {
  public:
    enum TOutcome {
        // The parts the owner gave; none when the selection has no owner or offers nothing.
        roAnswered,
        // The owner kept silent longer than the time-out.
        roSilent,
        // The X server reported an error, or the connection to it broke.
        roFailed,
    };
    // Picks, from the targets the owner offers, those to read.
    using Choice = std::function<std::vector<std::string>(const std::vector<std::string>& Offered)>;
    using Answer = std::function<void(TOutcome, std::vector<SelectionPart>)>;

    // nullptr when no connection to the display could be made.
    static std::unique_ptr<X11SelectionRead> Open();
    ~X11SelectionRead() override;

    // Asks the owner of Selection for its targets, then for each target that Choose picks.
    // A read started while another runs abandons the one before: its answer never comes.
    void Read(xcb_atom_t Selection, Choice Choose, Answer Done);
    // The same read, waited for here without the event loop, for a command that needs the
    // data before it goes on.
    std::pair<TOutcome, std::vector<SelectionPart>> ReadNow(xcb_atom_t Selection, Choice Choose);
    // An atom by name on our connection (atoms are the server's: the same on every one).
    xcb_atom_t Atom(const char* Name) const;

  private:
    X11SelectionRead(xcb_connection_t* Connection, xcb_window_t Window);
    void Ask(xcb_atom_t Target);
    void Drain();
    void Handle(const xcb_generic_event_t* Event);
    void Notified(const xcb_selection_notify_event_t* Event);
    void ChunkArrived();
    std::unique_ptr<xcb_get_property_reply_t, void (*)(void*)> Take();
    void Received(QByteArray Bytes, xcb_atom_t Type);
    void TargetsReceived(const QByteArray& Bytes);
    void Next();
    void Finish(TOutcome Result);

    xcb_connection_t* FConnection;
    xcb_window_t FWindow;
    xcb_atom_t FProperty;
    xcb_atom_t FTargetsAtom;
    xcb_atom_t FIncrAtom;
    QSocketNotifier FNotifier;
    QTimer FSilence;

    // The read under way; no Done when none is.
    xcb_atom_t FSelection = XCB_ATOM_NONE;
    Choice FChoose;
    Answer FDone;
    std::vector<std::pair<xcb_atom_t, std::string>> FQueue;
    // The list of targets comes first; then the parts, one at a time.
    bool FAskingTargets = false;
    xcb_atom_t FAsked = XCB_ATOM_NONE;
    std::string FAskedName;
    // A large answer comes in chunks, the transfer's type first.
    bool FIncremental = false;
    xcb_atom_t FIncrementalType = XCB_ATOM_NONE;
    QByteArray FIncrementalBytes;
    std::vector<SelectionPart> FParts;
};
