#pragma once
// The X tools that drive the desktop: xdotool for the mouse and the keyboard,
// wmctrl and xwininfo to find windows, xclip for the clipboard. All act on the
// display in DISPLAY.

#include <optional>
#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

using WindowId = unsigned long;

struct ScreenRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

namespace X11 {

// The windows of a process that the window manager lists (shown or iconic),
// with their titles in UTF-8.
struct ManagedWindow {
    WindowId Id;
    std::string Title;
};
std::vector<ManagedWindow> ManagedWindows(pid_t Pid);

// Every mapped window of a process: frames' clients, popup menus, the tray icon.
std::set<WindowId> MappedWindows(pid_t Pid);
bool IsViewable(WindowId Window);

// Where the client area is on the screen.
ScreenRect ClientRect(WindowId Window);
// The window manager's frame around it: the window's outer top-left corner.
ScreenRect FrameRect(WindowId Window);
// Asks the window manager to move the frame's top-left corner there.
void MoveFrame(WindowId Window, int Left, int Top);

std::optional<WindowId> ActiveWindow();
// Activates the window and waits until it is the active one.
bool Activate(WindowId Window);

// Mouse actions at a point relative to the window's client area.
void Click(WindowId Window, int X, int Y, int Button = 1);
void DoubleClick(WindowId Window, int X, int Y, int Button = 1);
// A button held down over a point of a window, and let go again.
void PressButton(WindowId Window, int X, int Y, int Button);
void ReleaseButton(int Button);

// Types ASCII text on the keyboard (a Latin layout is active).
void Type(const std::string& Text);
// Presses key combinations in turn, in xdotool's names: "ctrl+1", "Down".
void Keys(const std::vector<std::string>& Combinations);

// The clipboard's text in UTF-8; nothing when it holds no text.
std::optional<std::string> ClipboardText();
// Puts UTF-8 text on the clipboard and waits until it is served.
bool SetClipboardText(const std::string& Text);

// The process's icon in the notification area: a window embedded in trayer's
// panel.
std::optional<WindowId> TrayIcon(pid_t Pid);

} // namespace X11
