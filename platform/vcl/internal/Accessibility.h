#pragma once
// What a screen reader learns of the controls beyond Qt's defaults: forms as the main frame
// or a dialog, captioned panels and group frames as groups that say which of their options is
// chosen, and speed buttons with their keys, as push buttons or, in a group, radio buttons.

#include <functional>

class TForm;

// IsMainForm tells the main frame from the dialogs; it is asked each time, since the interface
// may be made before a form becomes the main one.
void InstallAccessibility(std::function<bool(const TForm*)> IsMainForm);
