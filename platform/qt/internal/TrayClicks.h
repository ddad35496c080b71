#pragma once
// The tray icon's activations as the component's mouse messages.

#include "platform/qt/TrayIcon.h"

#include <QElapsedTimer>
#include <QSystemTrayIcon>

class TrayClicks {
  public:
    // imClick, imDoubleClick, imRightClickUp, or imNone for what the program never reacts to.
    // The XEmbed tray reports a double-click as a click followed by a double-click; a
    // StatusNotifier host only ever reports clicks, so a second click within the double-click
    // time counts as the double-click.
    TTrayIconMessage Message(QSystemTrayIcon::ActivationReason Reason);

  private:
    QElapsedTimer FLastClick;
};
