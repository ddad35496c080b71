#pragma once
// The layouts the user has configured for the keyboard, as the X server holds them.

#include <string>
#include <vector>

// The layout of each keyboard group in order, as setxkbmap and the desktops' keyboard settings
// name them ("us", "ua"); none where the X server does not say. Read anew at each call: one
// round trip, so a change of the settings counts from the next call.
std::vector<std::string> KeyboardGroups();
