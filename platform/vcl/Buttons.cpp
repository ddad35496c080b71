/*
 * Keeps a button's pressed state in FDown and FGroupIndex and mirrors it onto a QToolButton, whose
 * own checked flag serves only for display. SetDown, SetGroupIndex and Click go through ShowDown,
 * which overwrites whatever Qt has toggled itself. Caption and picture changes meet in
 * UpdateButtonStyle, which chooses between text, icon or both.
 */
#include "platform/vcl/Buttons.h"

#include "platform/vcl/Guard.h"

#include <QFileInfo>
#include <QPixmap>
#include <QToolButton>

namespace {

QToolButton* ToolButtonOf(const TSpeedButton* Button) {
    return static_cast<QToolButton*>(Button->Widget());
}

} // namespace

TSpeedButton::TSpeedButton(TComponent* AOwner) : TControl(AOwner, new QToolButton) {
    QToolButton* Button = ToolButtonOf(this);
    Button->setFocusPolicy(Qt::NoFocus);
    Button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QObject::connect(Button, &QToolButton::clicked, Button, [this] { Click(); });
}

void TSpeedButton::SetFlat(bool Value) {
    ToolButtonOf(this)->setAutoRaise(Value);
}

// With the picture goes its double-size drawing ("cut@2x.png"), where there is one: Qt paints
// that on screens scaled by two or more, whichever screen the window is on.
void TSpeedButton::SetGlyph(const AnsiString& ResourceName) {
    const QString Name = QString::fromUtf8(ResourceName);
    const QPixmap Picture(Name);
    QToolButton* Button = ToolButtonOf(this);
    FHasGlyph = !Picture.isNull();
    QIcon Icon;
    if (FHasGlyph) {
        Icon.addPixmap(Picture);
        const QFileInfo File(Name);
        Icon.addFile(File.path() + '/' + File.completeBaseName() + "@2x." + File.suffix());
    }
    Button->setIcon(Icon);
    Button->setIconSize(Picture.size());
    UpdateButtonStyle();
}

void TSpeedButton::SetGroupIndex(int Value) {
    FGroupIndex = Value;
    ShowDown();
}

void TSpeedButton::SetDown(bool Value) {
    if (FGroupIndex == 0)
        Value = false;
    // Only another button of the group raises the button that is down.
    if (Value && !FDown) {
        FDown = true;
        for (TSpeedButton* Sibling : GroupSiblings()) {
            // Written directly, since SetDown(false) leaves a button that is down as it is.
            Sibling->FDown = false;
            Sibling->ShowDown();
        }
    }
    ShowDown();
}

void TSpeedButton::Click() {
    if (FGroupIndex != 0)
        SetDown(true);
    // A user's click has toggled Qt's state already: show the group's.
    ShowDown();
    // Runs last, so the handler finds the group already settled.
    if (OnClick)
        Guarded([this] { OnClick(this); });
}

std::vector<TSpeedButton*> TSpeedButton::GroupSiblings() const {
    std::vector<TSpeedButton*> Siblings;
    // Index 0 means ungrouped; without this test all such buttons of a parent would count as one
    // group.
    if (FGroupIndex == 0 || !Parent())
        return Siblings;
    for (int I = 0; I < Parent()->ControlCount(); ++I) {
        auto* Sibling = dynamic_cast<TSpeedButton*>(Parent()->Controls(I));
        if (Sibling && Sibling != this && Sibling->FGroupIndex == FGroupIndex)
            Siblings.push_back(Sibling);
    }
    return Siblings;
}

void TSpeedButton::ShowDown() {
    QToolButton* Button = ToolButtonOf(this);
    // Must come before setChecked, which Qt ignores on a button that is not checkable. Neither
    // call emits clicked, so Click is not entered again.
    Button->setCheckable(FGroupIndex != 0);
    Button->setChecked(FDown);
}

void TSpeedButton::CaptionChanged() {
    ToolButtonOf(this)->setText(QString::fromUtf8(Caption()));
    UpdateButtonStyle();
}

void TSpeedButton::UpdateButtonStyle() {
    const bool HasText = !Caption().empty();
    ToolButtonOf(this)->setToolButtonStyle(!FHasGlyph ? Qt::ToolButtonTextOnly
                                           : HasText  ? Qt::ToolButtonTextBesideIcon
                                                      : Qt::ToolButtonIconOnly);
}
