#pragma once
// What a screen reader learns of the controls beyond Qt's defaults: forms as the main frame
// or a dialog, captioned panels and group frames as groups that say which of their options is
// chosen, and speed buttons with their keys, as push buttons or, in a group, radio buttons.

void InstallAccessibility();
