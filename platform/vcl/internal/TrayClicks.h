#pragma once
// The tray icon's activations as the component's mouse messages.

#include "platform/vcl/TrayIconMessage.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
#include <optional>

class QMouseEvent;
class QWidget;

class TrayClicks {
  public:
    // imClick, imDoubleClick, imRightClickUp, or imNone for what the program never reacts to.
    // The XEmbed tray reports a double-click as a click followed by a double-click; a
    // StatusNotifier host only ever reports clicks (activations, and middle clicks as
    // secondary activations), so a second click of the same button within the double-click
    // time counts as the double-click.
    TTrayIconMessage Message(QSystemTrayIcon::ActivationReason Reason);
    // Whether this click follows the last one within the double-click time; a double-click
    // starts anew.
    static bool Second(QElapsedTimer& LastClick);

  private:
    QElapsedTimer FLastClick;
    QElapsedTimer FLastMiddleClick;
};

// The mouse over the XEmbed icon, whose window is Qt's own. Qt pops the icon's menu up on the
// right button's press and reports double-clicks of the left button only: this one opens the
// menu on the right button's release instead, and reports the other buttons' double-clicks
// over the icon, the right button's too, whose second press lands on the menu its first
// release has opened there.
class XEmbedIconMouse : public QObject {
  public:
    XEmbedIconMouse(const QSystemTrayIcon& Icon, std::function<void()> OnRightRelease,
                    std::function<void()> OnDoubleClick);

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private:
    // A press, release or double-click of the right button over the icon.
    bool RightButton(const QMouseEvent& Click, QWidget& Window);

    const QSystemTrayIcon& FIcon;
    std::function<void()> FOnRightRelease;
    std::function<void()> FOnDoubleClick;
    // When the last press came, by the window system's clock: a busy program may take the
    // second press of a double-click late.
    std::optional<quint64> FLastRightPress;
    // The release that ends a double-click opens no menu.
    bool FDoubleClicked = false;
};
