#pragma once
// Which control a Qt widget belongs to.

class QWidget;
class TControl;
class TWinControl;

TControl* ControlOf(const QWidget* Widget);
// The control of the widget or of its nearest ancestor in the same window.
TControl* EnclosingControl(QWidget* Widget);
TWinControl* EnclosingWinControl(QWidget* Widget);
// Gives every control the colours of the application's palette as it is now (the desktop's
// theme has changed).
void ApplyControlColours();
