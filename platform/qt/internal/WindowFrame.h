#pragma once
// The window manager's frame around a form's client area.

#include <QSize>

class QWidget;

// Width and height the frame adds to the client area: what the window
// system reports once the window is framed, else the classic sizable frame
// with a caption (also under the offscreen platform, which has no window
// manager and only pretends a frame).
QSize FrameExtras(const QWidget* Window);
