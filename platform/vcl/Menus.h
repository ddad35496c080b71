#pragma once
// The popup menu and its items.

#include "platform/vcl/Classes.h"

class QAction;
class QMenu;

class TMenuItem : public TComponent {
  public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;
    const AnsiString& Caption() const { return FCaption; }
    // "-" makes the item a separator line.
    void SetCaption(const AnsiString& Value);
    // As the user's choice: runs OnClick.
    void Click();
    TNotifyEvent OnClick;

    // The item as Qt shows it: choosing it runs Click.
    QAction* Action() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
    AnsiString FCaption;
};

class TPopupMenu : public TComponent {
  public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;
    void Add(TMenuItem* Item);
    int Count() const;
    TMenuItem* Items(int Index) const;
    // Shows the menu at a screen position and returns when it is closed,
    // after the chosen item's OnClick has run.
    void Popup(int X, int Y);

    // The one Qt menu behind it, which always holds the items as they are now: a tray
    // host may show it at any time.
    QMenu* Widget() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};
