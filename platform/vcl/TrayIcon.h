#pragma once
// The icon in the desktop's notification area.

#include "platform/vcl/Classes.h"
#include "platform/vcl/TrayIconMessage.h"

class TPopupMenu;

// With Visible set the icon shows the application's icon, raising Exception
// "Cannot Create System Shell Notification Icon" when it has no picture to show.
// When no tray is on the desktop the icon waits for one and appears as soon as
// a tray does, however late; meanwhile a minimise leaves the taskbar entry, the
// way back, and when no tray has come within half a minute OnTrayMissing tells
// so, once. With PopupMenuOn imRightClickUp the menu belongs to the
// icon: the tray opens it on its own context request (at the pointer on an
// XEmbed tray, from the panel on a StatusNotifier host, which gets it over
// D-Bus). The icon is removed when the component is destroyed and
// comes back by itself when the tray host restarts. Every minimise that reaches
// the application (the window system's iconify included) minimises it into the
// tray; with Hide set the taskbar entry goes too, and when the tray host goes
// away meanwhile the icon restores the application as a double-click does.
class TTrayIcon : public TComponent {
  public:
    explicit TTrayIcon(TComponent* AOwner);
    ~TTrayIcon() override;

    void SetVisible(bool Value);
    bool Visible() const;
    // Whether the icon is in a tray now.
    bool InTray() const;
    void SetPopupMenu(TPopupMenu* Value);
    void SetHide(bool Value);
    void SetRestoreOn(TTrayIconMessage Value);
    void SetPopupMenuOn(TTrayIconMessage Value);
    void SetHint(const AnsiString& Value);

    // Minimise to the tray: the application is minimised, its windows and
    // taskbar entry hidden.
    void Minimize();
    // Restore from the tray: the application restored and its main window
    // shown, the taskbar entry back, the window brought to the foreground,
    // then OnRestore.
    void Restore();
    // Pops the menu up at the mouse cursor.
    void ShowMenu();
    // A balloon message at the icon, with the information icon; the desktop's notifications
    // show it where the tray has none of its own.
    void ShowMessage(const AnsiString& Title, const AnsiString& Text);

    TNotifyEvent OnRestore;
    TNotifyEvent OnTrayMissing;

  private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};
