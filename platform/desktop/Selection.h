#pragma once
// The text selected in another application, and replacing it there: the X11 PRIMARY selection,
// the clipboard and a synthesised paste key. Elsewhere (offscreen, native Wayland windows)
// nothing is selected.

#include <functional>
#include <optional>
#include <string>

// The focused application's selected text; nothing when no text is selected, or when the
// selection still holds a result that ReplaceSelection put there.
std::optional<std::u16string> SelectedText();

// Puts Text on the clipboard (and for a terminal on the selection, which it pastes) and presses
// Shift+Insert in the focused window, so that its selection is replaced by Text. The clipboard's
// former content, in all its formats, comes back as soon as the application has fetched Text,
// or after a few seconds. Clipboard managers are asked to keep Text out of their history. An
// empty Text changes nothing: a paste cannot delete the selection. Pasted runs when the
// application has fetched Text, or with false when it did not in time; selecting the result
// again is the caller's.
void ReplaceSelection(const std::u16string& Text, std::function<void(bool Fetched)> Pasted);
