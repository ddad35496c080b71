/*
 * Runs the X command-line tools as child processes and turns their text output into window ids,
 * rectangles and strings. Ids go out as decimal text and come back as decimal or hexadecimal,
 * depending on the tool. Nothing is cached: a query starts its tool anew, so its result holds only
 * for that moment. Activate and SetClipboardText poll the matching query until the change shows,
 * while the mouse, key and move functions do not, so their callers must wait for the effect
 * themselves.
 */
#include "tests/e2e/X11Tools.h"

#include "tests/e2e/Command.h"
#include "tests/e2e/Wait.h"

#include <sstream>

namespace {

std::string Id(WindowId Window) {
    return std::to_string(Window);
}

// Base 0 lets the prefix choose the notation: "0x1a" and "26" both give 26. Blank lines are
// skipped because stoul throws on text without a number, and empty output gives an empty set.
std::set<WindowId> IdsIn(const std::string& Lines) {
    std::set<WindowId> Ids;
    std::istringstream In(Lines);
    for (std::string Line; std::getline(In, Line);)
        if (!Line.empty())
            Ids.insert(std::stoul(Line, nullptr, 0));
    return Ids;
}

// A "Name: value" line of xwininfo's report.
int XwininfoField(const std::string& Report, const std::string& Name) {
    // For "Width: 640" the substring starts after the colon, and stoi skips the blanks and stops
    // after 640. A field that is not in the report counts as 0.
    size_t At = Report.find(Name + ":");
    return At == std::string::npos ? 0 : std::stoi(Report.substr(At + Name.size() + 1));
}

} // namespace

namespace X11 {

std::vector<ManagedWindow> ManagedWindows(pid_t Pid) {
    // Lines of "wmctrl -lp": id, desktop, pid, host, title.
    std::vector<ManagedWindow> Windows;
    std::istringstream In(RunCommand({"wmctrl", "-lp"}).Out);
    for (std::string Line; std::getline(In, Line);) {
        std::istringstream Fields(Line);
        std::string WindowText, Desktop, Host;
        pid_t Owner = 0;
        // A line with too few fields, or one of another process, is passed over.
        if (!(Fields >> WindowText >> Desktop >> Owner >> Host) || Owner != Pid)
            continue;
        std::string Title;
        // The title may contain spaces, so the rest of the line is taken whole instead of with >>.
        std::getline(Fields, Title);
        // For a title of nothing but spaces the search gives npos, and erase then clears the whole
        // string.
        Title.erase(0, Title.find_first_not_of(' '));
        Windows.push_back({std::stoul(WindowText, nullptr, 16), Title});
    }
    return Windows;
}

std::set<WindowId> MappedWindows(pid_t Pid) {
    return IdsIn(
        RunCommand({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(Pid)}).Out);
}

// A mapped window under an unmapped parent is not viewable, so this can be false for a window that
// is itself mapped.
bool IsViewable(WindowId Window) {
    return RunCommand({"xwininfo", "-id", Id(Window)}).Out.find("Map State: IsViewable") !=
           std::string::npos;
}

ScreenRect ClientRect(WindowId Window) {
    // xwininfo, unlike xdotool, reports the client's place under a reparenting
    // window manager correctly.
    std::string Report = RunCommand({"xwininfo", "-id", Id(Window)}).Out;
    return {XwininfoField(Report, "Absolute upper-left X"),
            XwininfoField(Report, "Absolute upper-left Y"), XwininfoField(Report, "Width"),
            XwininfoField(Report, "Height")};
}

// A client at 105,130 of 400x300 with extents 5, 5, 30, 5 gives a frame at 100,100 of 410x335.
ScreenRect FrameRect(WindowId Window) {
    ScreenRect Client = ClientRect(Window);
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    std::string Property = RunCommand({"xprop", "-id", Id(Window), "_NET_FRAME_EXTENTS"}).Out;
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
    size_t At = Property.find('=');
    // Without the property there is no '=', the extents stay 0 and the frame equals the client
    // area.
    if (At != std::string::npos)
        std::sscanf(Property.c_str() + At + 1, "%d, %d, %d, %d", &Left, &Right, &Top, &Bottom);
    return {Client.Left - Left, Client.Top - Top, Client.Width + Left + Right,
            Client.Height + Top + Bottom};
}

// The two -1 values leave width and height as they are, and -i makes wmctrl read the window as an
// id, not as part of a title.
void MoveFrame(WindowId Window, int Left, int Top) {
    // Gravity 1 (north-west) places the frame's corner; the window's own
    // gravity may be static, which would place the client area's.
    RunChecked({"wmctrl", "-i", "-r", Id(Window), "-e",
                "1," + std::to_string(Left) + "," + std::to_string(Top) + ",-1,-1"});
}

std::optional<WindowId> ActiveWindow() {
    CommandResult Result = RunCommand({"xdotool", "getactivewindow"});
    // The check for empty output also keeps stoul from throwing.
    if (Result.ExitCode != 0 || Result.Out.empty())
        return std::nullopt;
    return std::stoul(Result.Out);
}

// Each round asks again while another window is active, so a request that had no effect is
// repeated. No active window compares unequal to any id.
bool Activate(WindowId Window) {
    return WaitUntil([&] {
        if (ActiveWindow() == Window)
            return true;
        RunCommand({"xdotool", "windowactivate", Id(Window)});
        return ActiveWindow() == Window;
    });
}

void Click(WindowId Window, int X, int Y, int Button) {
    RunChecked({"xdotool", "mousemove", "--window", Id(Window), std::to_string(X),
                std::to_string(Y), "click", std::to_string(Button)});
}

void DoubleClick(WindowId Window, int X, int Y, int Button) {
    RunChecked({"xdotool", "mousemove", "--window", Id(Window), std::to_string(X),
                std::to_string(Y), "click", "--repeat", "2", "--delay", "100",
                std::to_string(Button)});
}

// The button stays down after the return, so a call needs a matching ReleaseButton, which lets go
// wherever the pointer is by then.
void PressButton(WindowId Window, int X, int Y, int Button) {
    RunChecked({"xdotool", "mousemove", "--window", Id(Window), std::to_string(X),
                std::to_string(Y), "mousedown", std::to_string(Button)});
}

void ReleaseButton(int Button) {
    RunChecked({"xdotool", "mouseup", std::to_string(Button)});
}

void Type(const std::string& Text) {
    RunChecked({"xdotool", "type", "--delay", "30", Text});
}

void Keys(const std::vector<std::string>& Combinations) {
    std::vector<std::string> Args = {"xdotool", "key", "--delay", "50"};
    Args.insert(Args.end(), Combinations.begin(), Combinations.end());
    RunChecked(Args);
}

// Empty text read successfully is an empty string, distinct from no value.
std::optional<std::string> ClipboardText() {
    CommandResult Result =
        RunCommand({"xclip", "-selection", "clipboard", "-o", "-t", "UTF8_STRING"});
    if (Result.ExitCode != 0)
        return std::nullopt;
    return Result.Out;
}

bool SetClipboardText(const std::string& Text) {
    // xclip stays behind to serve the text until another program takes the
    // clipboard, so its output must not be waited for.
    RunCommand({"xclip", "-selection", "clipboard", "-i"}, Text, Output::Discard);
    return WaitUntil([&] { return ClipboardText() == Text; });
}

std::optional<WindowId> TrayIcon(pid_t Pid) {
    // In "xwininfo -root -tree" a window's children follow it, indented deeper.
    std::set<WindowId> Own =
        IdsIn(RunCommand({"xdotool", "search", "--pid", std::to_string(Pid)}).Out);
    std::istringstream In(RunCommand({"xwininfo", "-root", "-tree"}).Out);
    // npos means the panel's line has not been met yet; lines up to it are skipped.
    size_t PanelIndent = std::string::npos;
    for (std::string Line; std::getline(In, Line);) {
        size_t Indent = Line.find_first_not_of(' ');
        if (Indent == std::string::npos)
            continue;
        if (PanelIndent == std::string::npos) {
            if (Line.find("(\"panel\" \"trayer\")") != std::string::npos)
                PanelIndent = Indent;
            continue;
        }
        // A line no deeper than the panel ends its subtree, so the process's ordinary windows
        // further on are not mistaken for the icon.
        if (Indent <= PanelIndent)
            break;
        // Lines that count children are indented as well but do not start with an id.
        if (Line.compare(Indent, 2, "0x") != 0)
            continue;
        WindowId Window = std::stoul(Line.substr(Indent), nullptr, 16);
        if (Own.contains(Window))
            return Window;
    }
    return std::nullopt;
}

} // namespace X11
