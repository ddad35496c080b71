#pragma once
// A command of a global shortcut on the text of the focused application, in place.

#include <functional>
#include <memory>
#include <string>

class TSelectionMechanism;

using TTextConversion = std::function<std::u16string(const std::u16string&)>;

// Why a press changed nothing, when the user should know.
enum TSelectionFailure {
    // The program that holds the selection did not answer.
    sfSelectionSilent,
    // The clipboard's owner did not answer: the result could not be handed over.
    sfClipboardSilent,
    // The window system refused to read the selection or to send the keys.
    sfWindowSystemError,
    // The result has several lines, and a terminal would run each of them.
    sfSeveralLinesInTerminal,
};

// Converts the focused application's selection and selects the result where the application
// allows it. With nothing selected it converts the word before the caret, selected with the
// application's own key; in a terminal, which has no such key, it does nothing. Into a terminal
// a result never brings a line end: a selected one is left out, and a result of several lines
// is not pasted (Failed). The same Key
// pressed again within a few seconds, with nothing typed or clicked since and our result still
// where we put it, puts the original back. Presses that come while one is being carried out
// are dropped: reading another program's selection never holds up the program, and a reader
// that does not answer is given up after a moment, with Failed. In a Wayland session, while a
// native Wayland window that the desktop gives us no keys for has the focus (no such service, or
// the user refused), the text of the clipboard is converted instead and ClipboardInstead is
// called.
void ConvertSelection(int Key, const TTextConversion& Conversion,
                      const std::function<void()>& ClipboardInstead,
                      const std::function<void(TSelectionFailure)>& Failed);

// Makes, at the first command, the mechanism the commands reach the focused window through;
// the program's start picks the one of the session (app/DesktopMechanisms.cpp). Without one,
// the commands do nothing.
using TSelectionMechanismMaker = std::function<std::unique_ptr<TSelectionMechanism>()>;
void SetSelectionMechanismMaker(TSelectionMechanismMaker Maker);

// The commands reach the focused window through Mechanism from now on, instead of the one
// made for the session; any press under way is forgotten.
void UseSelectionMechanism(std::unique_ptr<TSelectionMechanism> Mechanism);
