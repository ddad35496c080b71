#include "platform/vcl/Menus.h"

#include "platform/vcl/Guard.h"

#include <QAction>
#include <QMenu>

struct TMenuItem::Impl {
    QAction Action;
};

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FImpl(std::make_unique<Impl>()) {
    QObject::connect(&FImpl->Action, &QAction::triggered, [this] { Click(); });
}

TMenuItem::~TMenuItem() = default;

void TMenuItem::SetCaption(const AnsiString& Value) {
    FCaption = Value;
    // A separator has no text: some styles draw a separator's text beside its line.
    const bool Separator = Value == "-";
    FImpl->Action.setSeparator(Separator);
    FImpl->Action.setText(Separator ? QString() : QString::fromUtf8(Value));
}

void TMenuItem::Click() {
    if (OnClick)
        Guarded([this] { OnClick(this); });
}

QAction* TMenuItem::Action() const {
    return &FImpl->Action;
}

struct TPopupMenu::Impl {
    QMenu Menu;
    std::vector<TMenuItem*> Items;
};

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FImpl(std::make_unique<Impl>()) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Add(TMenuItem* Item) {
    FImpl->Items.push_back(Item);
    FImpl->Menu.addAction(Item->Action());
}

int TPopupMenu::Count() const {
    return static_cast<int>(FImpl->Items.size());
}

TMenuItem* TPopupMenu::Items(int Index) const {
    return FImpl->Items.at(static_cast<std::size_t>(Index));
}

// The chosen item's action has run its OnClick by the time the menu's loop returns.
void TPopupMenu::Popup(int X, int Y) {
    FImpl->Menu.exec(QPoint(X, Y));
}

QMenu* TPopupMenu::Widget() const {
    return &FImpl->Menu;
}
