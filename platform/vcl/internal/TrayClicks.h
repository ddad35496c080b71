#pragma once
// The tray icon's activations as the component's mouse messages.

#include "platform/vcl/TrayIconMessage.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>

class TrayClicks {
  public:
    // imClick, imDoubleClick, imRightClickUp, or imNone for what the program never reacts to.
    // The XEmbed tray reports a double-click as a click followed by a double-click; a
    // StatusNotifier host only ever reports clicks (activations, and middle clicks as
    // secondary activations), so a second click of the same button within the double-click
    // time counts as the double-click.
    TTrayIconMessage Message(QSystemTrayIcon::ActivationReason Reason);

  private:
    static bool Second(QElapsedTimer& LastClick);
    QElapsedTimer FLastClick;
    QElapsedTimer FLastMiddleClick;
};

// Qt reports a double-click on the XEmbed icon for the left button only: this one reports the
// other buttons' double-clicks over the icon, the right button's too, whose first click has
// opened the menu there.
class TrayDoubleClicks : public QObject {
  public:
    TrayDoubleClicks(const QSystemTrayIcon& Icon, std::function<void()> OnDoubleClick);

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private:
    const QSystemTrayIcon& FIcon;
    std::function<void()> FOnDoubleClick;
};
