#pragma once
// Where the controls of Tesvar's main window are, as designed: the toolbar
// panel fills the top 41 pixels of the client area, the bottom panel the
// bottom 41, the command column the right 109 pixels between them. A control's
// place is relative to its panel's inside, within the panel's 1-pixel border.

enum class Panel { Toolbar, Commands, Bottom };

struct Place {
    Panel In;
    int X, Y, Width, Height;
    // Keeps its distance from the right edge when the window is wider.
    bool RightAnchored = false;
};

namespace Places {

constexpr int DesignedClientWidth = 544;
constexpr int DesignedClientHeight = 325;
constexpr int PanelHeight = 41;
constexpr int CommandColumnWidth = 109;
constexpr int PanelBorder = 1;

constexpr Place SelectAll{Panel::Toolbar, 2, 2, 33, 33};
constexpr Place Copy{Panel::Toolbar, 76, 2, 33, 33};
constexpr Place Paste{Panel::Toolbar, 109, 2, 33, 33};
constexpr Place Help{Panel::Toolbar, 183, 2, 33, 33};
constexpr Place WindowTarget{Panel::Toolbar, 232, 12, 121, 17};
constexpr Place ClipboardTarget{Panel::Toolbar, 384, 12, 113, 17};
// The middle of the one-letter label's glyph, right-justified against 538.
constexpr Place Letter{Panel::Toolbar, 524, 9, 12, 12, true};

constexpr Place Dos{Panel::Commands, 8, 8, 41, 25};
constexpr Place SwapLayouts{Panel::Commands, 8, 33, 89, 25};

constexpr Place Load{Panel::Bottom, 8, 6, 81, 25};
constexpr Place Save{Panel::Bottom, 96, 6, 81, 25};
constexpr Place Clear{Panel::Bottom, 184, 6, 81, 25};
constexpr Place About{Panel::Bottom, 309, 6, 81, 25, true};
constexpr Place Minimise{Panel::Bottom, 405, 6, 61, 25, true};
constexpr Place Quit{Panel::Bottom, 473, 6, 61, 25, true};

} // namespace Places
