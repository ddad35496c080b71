#pragma once
// How the selection commands reach the focused application: what it has selected, replacing
// that by a paste, and keys as the user would type them. One implementation per desktop
// mechanism, each in a file of its own (the X11 one: x11/X11Selection.cpp). Whatever waits on
// another program answers later, through the event loop, never from inside the call.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// What reading another program's text found.
enum TReadResult {
    // The text is there; it is never empty.
    rrText,
    // Nothing selected, no text among its formats, or our own result still there.
    rrNoText,
    // Its owner did not answer in time.
    rrNoAnswer,
    // The window system reported an error.
    rrFailed,
    // The window is beyond reach after all: the desktop would not take the keys that copy it.
    rrUnreachable,
};

struct TTextRead {
    TReadResult Result = rrNoText;
    std::u16string Text;
};

// How a paste ended.
enum TPasteResult {
    // The focused application fetched the text.
    prFetched,
    // It did not ask for it in time.
    prNotFetched,
    // The clipboard's owner did not answer: nothing was pasted, the clipboard is untouched.
    prClipboardSilent,
    // The window system reported an error; nothing was pasted.
    prFailed,
};

class TSelectionMechanism {
  public:
    virtual ~TSelectionMechanism() = default;

    // The window with the keyboard focus, as the commands must know it.
    struct Window {
        // Tells one window from another; 0 for none.
        std::uint64_t Id = 0;
        // False where its text can be neither read nor replaced (a native Wayland window).
        bool Reachable = false;
        // A terminal emulator: it pastes the selection at its cursor and has no key that
        // selects text.
        bool Terminal = false;
        // The selection is its program's: only then is it what the user selected there.
        bool HoldsSelection = false;
    };
    virtual Window Focused() = 0;

    // The selection's text. A read started while another runs abandons the one before.
    virtual void ReadSelection(std::function<void(TTextRead)> Answer) = 0;
    virtual void ReadClipboard(std::function<void(TTextRead)> Answer) = 0;
    virtual void WriteClipboard(const std::u16string& Text) = 0;

    // Puts Text where the focused window pastes from and sends it the paste key, so that its
    // selection is replaced by Text. The clipboard's former content, in all its formats, comes
    // back as soon as the focused application has fetched Text, or after a few seconds; other
    // programs asking meanwhile (a clipboard manager that takes every new text at once) are
    // served Text, marked to be kept out of clipboard histories, and end nothing.
    virtual void Paste(const std::u16string& Text, std::function<void(TPasteResult)> Done) = 0;

    // Keys in the focused window; false when the window system refused them.
    virtual bool SelectWordBefore() = 0;
    virtual bool SelectBack(int Characters) = 0;
    virtual bool EraseBack(int Characters) = 0;

    // A moment to compare with later; nothing when typing cannot be watched.
    virtual std::optional<std::uint32_t> Now() = 0;
    // Whether the user typed (a key other than a modifier or one of our shortcuts) or clicked
    // anywhere after Moment.
    virtual bool TypedSince(std::uint32_t Moment) = 0;

    // Runs whenever the selection changes.
    std::function<void()> OnSelectionChanged;
};
