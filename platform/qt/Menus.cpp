/*
 * Keeps a list of menu items and shows them as a native popup, running the chosen item's handler
 * once the menu has closed. The list holds plain pointers and deletes none of them.
 */
#include "platform/qt/Menus.h"

#include "platform/qt/internal/Guard.h"

#include <QMenu>

#include <utility>

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

void TMenuItem::SetCaption(const AnsiString& Value) {
    FCaption = Value;
}

void TMenuItem::Click() {
    if (OnClick)
        Guarded([this] { OnClick(this); });
}

struct TPopupMenu::Impl {
    std::vector<TMenuItem*> Items;
};

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FImpl(std::make_unique<Impl>()) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Add(TMenuItem* Item) {
    FImpl->Items.push_back(Item);
}

int TPopupMenu::Count() const {
    return static_cast<int>(FImpl->Items.size());
}

TMenuItem* TPopupMenu::Items(int Index) const {
    // A negative index turns into a huge one, so at() throws for it as it does past the end.
    return FImpl->Items.at(static_cast<std::size_t>(Index));
}

// The menu is built afresh each time, so it always shows the items' captions.
void TPopupMenu::Popup(int X, int Y) {
    QMenu Menu;
    std::vector<std::pair<QAction*, TMenuItem*>> Actions;
    for (TMenuItem* Item : FImpl->Items) {
        if (Item->Caption() == "-")
            Menu.addSeparator();
        else
            Actions.emplace_back(Menu.addAction(QString::fromUtf8(Item->Caption())), Item);
    }
    // Blocks until the menu closes. A dismissed menu gives null, which matches no action;
    // separators were never recorded, so they can't match either.
    const QAction* Chosen = Menu.exec(QPoint(X, Y));
    for (const auto& [Action, Item] : Actions) {
        if (Action == Chosen)
            Item->Click();
    }
}
