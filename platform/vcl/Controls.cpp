/*
 * Ties a tree of controls to Qt widgets: a control deletes the widget it was built on and
 * registers it, so that Qt code holding a widget can find the control. Placement runs from the
 * given bounds through Fitted to ShowAt, which stores the shown bounds and sets the widget's
 * geometry; a changed size makes a container lay out its children, and so on down. Fonts, colours
 * and hints are worked out against the parents and pushed down the same tree. A control without a
 * parent mostly records what it is told, and SetParent then applies it in a fixed order.
 */
#include "platform/vcl/Controls.h"

#include "platform/vcl/internal/ControlWidgets.h"
#include "platform/vcl/internal/QtGraphics.h"

#include <QApplication>
#include <QHash>
#include <QPalette>
#include <QWidget>

#include <algorithm>

namespace {

// Built on first use, so it exists before the first control registers, whatever the order of
// static initialisation.
QHash<const QWidget*, TControl*>& ControlsByWidget() {
    static QHash<const QWidget*, TControl*> Registry;
    return Registry;
}

// Widgets with no control of type T, such as the inner parts of a compound Qt widget, are passed
// over on the way up. The walk ends once the window itself has been tried: a dialog's parentWidget
// is another window, whose controls do not enclose it. A null widget gives null.
template <class T> T* Enclosing(QWidget* Widget) {
    for (QWidget* Current = Widget; Current; Current = Current->parentWidget()) {
        if (auto* Control = dynamic_cast<T*>(ControlOf(Current)))
            return Control;
        if (Current->isWindow())
            break;
    }
    return nullptr;
}

// Moves or stretches one dimension by the parent's growth, as the anchors say.
void FollowAnchors(bool NearEdge, bool FarEdge, int Growth, int& Position, int& Size) {
    // With a growth of 20, both anchors add 20 to the size, the far one alone moves the control by
    // 20, and none moves it by 10, which keeps it centred if it was. The near anchor alone changes
    // nothing.
    if (NearEdge && FarEdge)
        Size += Growth;
    else if (FarEdge)
        Position += Growth;
    else if (!NearEdge)
        Position += Growth / 2;
}

} // namespace

TControl* ControlOf(const QWidget* Widget) {
    return ControlsByWidget().value(Widget, nullptr);
}

TControl* EnclosingControl(QWidget* Widget) {
    return Enclosing<TControl>(Widget);
}

TWinControl* EnclosingWinControl(QWidget* Widget) {
    return Enclosing<TWinControl>(Widget);
}

// From each control outside any other (the windows) down.
void ApplyControlColours() {
    // ApplyColours goes down to the children itself, so starting at the parentless controls
    // reaches each control once.
    for (TControl* Control : ControlsByWidget()) {
        if (!Control->FParent)
            Control->ApplyColours();
    }
}

// --- TControl ---

TControl::TControl(TComponent* AOwner, QWidget* AWidget) : TComponent(AOwner), FWidget(AWidget) {
    ControlsByWidget().insert(FWidget, this);
    // Without tracking, Qt reports mouse moves only while a button is held.
    FWidget->setMouseTracking(true);
    const QSize Size = FWidget->sizeHint();
    // A plain widget without a layout has a size hint of -1 by -1, which becomes 0 by 0 here.
    FWidth = std::max(Size.width(), 0);
    FHeight = std::max(Size.height(), 0);
    FGiven = {0, 0, FWidth, FHeight};
    FFont.OnChange = [this] { OwnFontChanged(); };
    // Set directly, since OwnFontChanged would clear FParentFont and the new control would not
    // take its parent's font.
    FWidget->setFont(ToQFont(FFont));
}

// The order matters: the parent's lists drop the control while it still exists, and the widget
// leaves the registry before it is deleted, so a lookup during the deletion finds no control.
TControl::~TControl() {
    DestroyComponents();
    if (FParent)
        FParent->RemoveControl(this);
    ControlsByWidget().remove(FWidget);
    delete FWidget;
}

// RemoveControl clears FParent, so the null case can return with the control already parentless.
// Naming the present parent again changes nothing, and the control keeps its place in both lists.
void TControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent)
        return;
    if (FParent)
        FParent->RemoveControl(this);
    if (!AParent) {
        FWidget->hide();
        FWidget->setParent(nullptr);
        return;
    }
    FParent = AParent;
    FParent->FControls.push_back(this);
    FWidget->setParent(FParent->FWidget);
    if (auto* Self = dynamic_cast<TWinControl*>(this)) {
        auto& TabList = FParent->FTabList;
        // A tab order asked for before there was a parent is honoured once. In a list of three, 1
        // inserts at index 1, while -1, 3 or 7 append; the reset to -1 makes a later change of
        // parent append.
        const int Wanted = Self->FPendingTabOrder;
        const bool InRange = Wanted >= 0 && Wanted < static_cast<int>(TabList.size());
        TabList.insert(InRange ? TabList.begin() + Wanted : TabList.end(), Self);
        Self->FPendingTabOrder = -1;
    }
    ParentFontChanged();
    ApplyColours();
    // Must precede the layout: a base taken against no parent, or another one, would make
    // AlignControls read the difference in size as growth and move the control.
    UpdateAnchorBase();
    if (FAlign != alNone)
        FParent->AlignControls();
    else
        ApplyBounds();
    // Qt hides a widget when its parent changes, so visibility has to be set again.
    FWidget->setVisible(FVisible);
    RefreshHints();
    FParent->UpdateWindowTabOrder();
}

// The program's placement is shown as given; only a later change of what the fit depends on,
// or a move by the layout, fits it.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    FGiven = {ALeft, ATop, AWidth, AHeight};
    ShowAt(FGiven);
    UpdateAnchorBase();
    if (FAlign != alNone && FParent)
        FParent->AlignControls();
}

int TControl::Left() const {
    return FLeft;
}

int TControl::Top() const {
    return FTop;
}

int TControl::Width() const {
    return FWidth;
}

int TControl::Height() const {
    return FHeight;
}

// Goes through the virtual getters and SetBounds, so overrides take part. The size passed on is
// the shown one, which thereby becomes the given size too.
void TControl::SetLeft(int Value) {
    SetBounds(Value, Top(), Width(), Height());
}

void TControl::SetTop(int Value) {
    SetBounds(Left(), Value, Width(), Height());
}

// FAnchorBase is left alone on purpose: the layout may call this many times, and each time the
// anchors measure from the program's own placement.
void TControl::PlaceAt(int ALeft, int ATop, int AWidth, int AHeight) {
    FGiven = {ALeft, ATop, AWidth, AHeight};
    ShowAt(Fitted(FGiven));
}

// The fields are stored before the children are laid out, because InnerWidth and InnerHeight read
// them. A mere move needs no layout, as the children's places are relative to this control.
void TControl::ShowAt(const TBounds& Bounds) {
    const bool Resized = Bounds.Width != FWidth || Bounds.Height != FHeight;
    FLeft = Bounds.Left;
    FTop = Bounds.Top;
    FWidth = Bounds.Width;
    FHeight = Bounds.Height;
    ApplyBounds();
    if (Resized) {
        if (auto* Self = dynamic_cast<TWinControl*>(this))
            Self->AlignControls();
    }
}

void TControl::ApplyBounds() {
    // Until there is a parent the bounds stay in the fields alone; SetParent shows them later.
    if (!FParent)
        return;
    // Qt counts a child's position from the widget's outer corner, the controls count from inside
    // the border: with a margin of 1, Left 10 becomes x 11. A layout short of room can leave a
    // negative size in the fields, and Qt gets 0 instead.
    const QMargins Border = FParent->FWidget->contentsMargins();
    FWidget->setGeometry(Border.left() + FLeft, Border.top() + FTop, std::max(FWidth, 0),
                         std::max(FHeight, 0));
}

void TControl::Refit() {
    PlaceAt(FGiven.Left, FGiven.Top, FGiven.Width, FGiven.Height);
    // An aligned control whose fitted size changed also shifts its neighbours, so the whole parent
    // is laid out.
    if (FAlign != alNone && FParent)
        FParent->AlignControls();
}

void TControl::KeepShownBounds() {
    // FGiven comes first, because UpdateAnchorBase copies from it.
    FGiven = {FLeft, FTop, FWidth, FHeight};
    UpdateAnchorBase();
}

// The given bounds, not the fitted ones: the anchors move the edge the fit keeps.
void TControl::UpdateAnchorBase() {
    FAnchorBase = {FGiven.Left,
                   FGiven.Top,
                   FGiven.Width,
                   FGiven.Height,
                   FParent ? FParent->InnerWidth() : 0,
                   FParent ? FParent->InnerHeight() : 0};
}

// Needs a parent; AlignControls calls it on its own children. Measuring from the base avoids
// rounding drift: without anchors, ten steps of one pixel end 5 pixels along, whereas halving each
// step by itself would give 0.
void TControl::ApplyAnchors() {
    int NewLeft = FAnchorBase.Left;
    int NewTop = FAnchorBase.Top;
    int NewWidth = FAnchorBase.Width;
    int NewHeight = FAnchorBase.Height;
    FollowAnchors(FAnchors & akLeft, FAnchors & akRight,
                  FParent->InnerWidth() - FAnchorBase.ParentWidth, NewLeft, NewWidth);
    FollowAnchors(FAnchors & akTop, FAnchors & akBottom,
                  FParent->InnerHeight() - FAnchorBase.ParentHeight, NewTop, NewHeight);
    PlaceAt(NewLeft, NewTop, NewWidth, NewHeight);
}

void TControl::SetAlign(TAlign Value) {
    FAlign = Value;
    if (FParent) {
        // A fresh base makes the growth zero, so a control switched to alNone stays where the
        // layout last put it.
        UpdateAnchorBase();
        FParent->AlignControls();
    }
}

void TControl::SetAnchors(TAnchors Value) {
    FAnchors = Value;
    // Nothing moves now; the new anchors count the parent's growth from this moment.
    UpdateAnchorBase();
}

void TControl::SetVisible(bool Value) {
    FVisible = Value;
    if (!FParent)
        return;
    FWidget->setVisible(Value);
    // The layout skips hidden controls, so the neighbours close the gap or make room again.
    if (FAlign != alNone)
        FParent->AlignControls();
}

void TControl::SetCaption(const AnsiString& Value) {
    FCaption = Value;
    CaptionChanged();
    // The accessible name depends on whether the caption is empty, so it is worked out anew.
    RefreshHints();
}

void TControl::CaptionChanged() {}

// --- hints ---

void TControl::SetHint(const AnsiString& Value) {
    FHint = Value;
    RefreshHints();
}

bool TControl::ShowHint() const {
    // The question climbs while ParentShowHint is on; a control without a parent answers with its
    // own flag.
    return FParentShowHint && FParent ? FParent->ShowHint() : FShowHint;
}

void TControl::SetShowHint(bool Value) {
    FShowHint = Value;
    FParentShowHint = false;
    RefreshHints();
}

void TControl::SetParentShowHint(bool Value) {
    FParentShowHint = Value;
    RefreshHints();
}

// Showing and text are looked up separately. A button with hint A and ShowHint off, on a panel
// with hint B and ShowHint on, shows B: the search for text starts at the panel, not at the
// button.
AnsiString TControl::ShownHint() const {
    const TControl* Shower = this;
    while (Shower && !Shower->ShowHint())
        Shower = Shower->FParent;
    for (const TControl* Current = Shower; Current; Current = Current->FParent) {
        if (!Current->FHint.empty())
            return Current->FHint;
    }
    return {};
}

AnsiString TControl::AccessibleName() const {
    if (!Caption().empty() || !NamedByHint())
        return {};
    const AnsiString Shown = ShownHint();
    return Shown.empty() ? FHint : Shown;
}

// A widget without a tooltip passes the request to its parent, which by the
// lookup rule shows nothing either, so Qt's tooltips follow the rule exactly.
void TControl::RefreshHints() {
    FWidget->setToolTip(QString::fromUtf8(ShownHint()));
    FWidget->setAccessibleName(QString::fromUtf8(AccessibleName()));
    // The children's lookups pass through this control, so a change here can alter what they show.
    if (auto* Self = dynamic_cast<TWinControl*>(this)) {
        for (TControl* Child : Self->FControls)
            Child->RefreshHints();
    }
}

// --- fonts, colours, cursor ---

void TControl::SetParentFont(bool Value) {
    FParentFont = Value;
    ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!FParentFont || !FParent)
        return;
    // While this is set, a change reported by FFont counts as the parent's, and OwnFontChanged
    // leaves FParentFont on. Otherwise the first inherited font would cut the link to the parent.
    FTakingParentFont = true;
    FFont.Assign(FParent->FFont);
    FTakingParentFont = false;
}

void TControl::OwnFontChanged() {
    if (!FTakingParentFont)
        FParentFont = false;
    FontChanged();
    // Each child that follows its parent's font copies it and reports its own change, which
    // carries the font further down.
    if (auto* Self = dynamic_cast<TWinControl*>(this)) {
        for (TControl* Child : Self->FControls)
            Child->ParentFontChanged();
    }
}

void TControl::FontChanged() {
    FWidget->setFont(ToQFont(FFont));
    // The text colour is part of the font, so the palette has to follow.
    ApplyColours();
}

void TControl::SetColor(TColor Value) {
    FColor = Value;
    FParentColor = false;
    ApplyColours();
}

TColor TControl::ShownColor() const {
    // A control without a parent uses its own FColor even while FParentColor is on.
    return FParentColor && FParent ? FParent->ShownColor() : FColor;
}

// Each text role against what Qt draws it on. A button's caption lies on the control's background
// while the button is flat, on its face once raised, and on a face shaded towards Midlight while
// pressed or down.
void TControl::ApplyColours() {
    const QPalette Application = QApplication::palette();
    const QColor Background = ToQColor(ShownColor());
    const QColor Ink = ToQColor(FFont.Color());
    const QColor OnBackground = LegibleOn(Ink, Background);
    // One colour has to serve both faces, so the ink already adjusted for the background is
    // adjusted for Button and that result for Midlight.
    QColor OnFaces = OnBackground;
    for (const QPalette::ColorRole Face : {QPalette::Button, QPalette::Midlight})
        OnFaces = LegibleOn(OnFaces, Application.color(Face));
    QPalette Palette = FWidget->palette();
    // The background role is written only for a control with its own colour; text roles are
    // written regardless, since they depend on what lies behind.
    if (!FParentColor)
        Palette.setColor(FWidget->backgroundRole(), Background);
    Palette.setColor(QPalette::WindowText, OnBackground);
    Palette.setColor(QPalette::ButtonText, OnFaces);
    // Starts from the plain ink again, because this text lies on Base and not on the control's
    // background.
    Palette.setColor(QPalette::Text, LegibleOn(Ink, Application.color(QPalette::Base)));
    FWidget->setPalette(Palette);
    if (auto* Self = dynamic_cast<TWinControl*>(this)) {
        for (TControl* Child : Self->FControls)
            Child->ApplyColours();
    }
}

// Only crHandPoint has a Qt cursor here. Any other value is recorded, and the widget shows the
// cursor of its parent.
void TControl::SetCursor(TCursor Value) {
    FCursor = Value;
    if (Value == crHandPoint)
        FWidget->setCursor(Qt::PointingHandCursor);
    else
        FWidget->unsetCursor();
}

// --- TWinControl ---

TWinControl::TWinControl(TComponent* AOwner, QWidget* AWidget)
    : TControl(AOwner, AWidget), FCanFocus(AWidget->focusPolicy() != Qt::NoFocus) {
    // FCanFocus was read from the widget's original policy just before this call overwrites it. A
    // widget created with NoFocus therefore stays out of the focus whatever TabStop says.
    ApplyFocusPolicy();
}

TWinControl::~TWinControl() {
    // The children's widgets live inside this one: their controls go first,
    // so that Qt never deletes a widget a control still holds.
    DestroyComponents();
    // Deleting a child makes it call RemoveControl on this control, which shortens the list and
    // ends the loop.
    while (!FControls.empty())
        delete FControls.back();
}

// Only unlinks: the control and its widget live on, and the remaining children are not laid out
// again.
void TWinControl::RemoveControl(TControl* AControl) {
    FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
    // Compared as TControl: the control may be half destroyed already.
    FTabList.erase(std::remove_if(FTabList.begin(), FTabList.end(),
                                  [AControl](TWinControl* Entry) {
                                      return static_cast<TControl*>(Entry) == AControl;
                                  }),
                   FTabList.end());
    AControl->FParent = nullptr;
}

// Uses the stored width rather than the widget's, so it also holds before a parent gives the
// widget its geometry. Width 100 with margins of 1 gives 98.
int TWinControl::InnerWidth() const {
    const QMargins Border = FWidget->contentsMargins();
    return FWidth - Border.left() - Border.right();
}

int TWinControl::InnerHeight() const {
    const QMargins Border = FWidget->contentsMargins();
    return FHeight - Border.top() - Border.bottom();
}

// The VCL order: top, bottom, left, right edges, then the rest for the
// client-aligned control; then the anchored controls follow the new size.
void TWinControl::AlignControls() {
    // These four edges bound the space still free. In an area of 200 by 100, a top control 20 high
    // and a left one 50 wide leave the client control 150 by 80 at (50, 20).
    int Left = 0;
    int Top = 0;
    int Right = InnerWidth();
    int Bottom = InnerHeight();
    for (const TAlign Edge : {alTop, alBottom, alLeft, alRight, alClient}) {
        // Controls on the same edge stack in the order they were given this parent, the first one
        // outermost.
        for (TControl* Child : FControls) {
            if (Child->FAlign != Edge || !Child->FVisible)
                continue;
            switch (Edge) {
            case alTop:
                Child->PlaceAt(Left, Top, Right - Left, Child->FHeight);
                // Read after PlaceAt, as Fitted may have shown another height than the one passed
                // in.
                Top += Child->FHeight;
                break;
            case alBottom:
                Child->PlaceAt(Left, Bottom - Child->FHeight, Right - Left, Child->FHeight);
                Bottom -= Child->FHeight;
                break;
            case alLeft:
                Child->PlaceAt(Left, Top, Child->FWidth, Bottom - Top);
                Left += Child->FWidth;
                break;
            case alRight:
                Child->PlaceAt(Right - Child->FWidth, Top, Child->FWidth, Bottom - Top);
                Right -= Child->FWidth;
                break;
            default:
                // Takes nothing off the free space, so several client controls get the same
                // rectangle.
                Child->PlaceAt(Left, Top, Right - Left, Bottom - Top);
                break;
            }
        }
    }
    // Hidden controls are moved too, so they are in place when shown again.
    for (TControl* Child : FControls) {
        if (Child->FAlign == alNone)
            Child->ApplyAnchors();
    }
}

void TWinControl::SetFocus() {
    FWidget->setFocus(Qt::OtherFocusReason);
}

// The focus within the control's window: the keyboard's focus while the
// window is active, and where it returns when the window is activated.
bool TWinControl::Focused() const {
    return FWidget->isVisible() && FWidget->window()->focusWidget() == FWidget;
}

// Before there is a parent this is the order asked for, -1 if none was; afterwards it is the
// actual index in the parent's list.
int TWinControl::TabOrder() const {
    if (!FParent)
        return FPendingTabOrder;
    const auto& TabList = FParent->FTabList;
    return static_cast<int>(std::find(TabList.begin(), TabList.end(), this) - TabList.begin());
}

void TWinControl::SetTabOrder(int Value) {
    if (!FParent) {
        FPendingTabOrder = Value;
        return;
    }
    auto& TabList = FParent->FTabList;
    // Removed first, so the limit is the size of the rest: in a list of three, 5 becomes 2, the
    // last place, and a negative value becomes 0.
    TabList.erase(std::find(TabList.begin(), TabList.end(), this));
    const int At = std::clamp(Value, 0, static_cast<int>(TabList.size()));
    TabList.insert(TabList.begin() + At, this);
    FParent->UpdateWindowTabOrder();
}

void TWinControl::SetTabStop(bool Value) {
    FTabStop = Value;
    ApplyFocusPolicy();
}

void TWinControl::ApplyFocusPolicy() {
    if (!FCanFocus)
        FWidget->setFocusPolicy(Qt::NoFocus);
    else
        FWidget->setFocusPolicy(FTabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

int TWinControl::ControlCount() const {
    return static_cast<int>(FControls.size());
}

TControl* TWinControl::Controls(int Index) const {
    // A negative index turns into a huge unsigned one, so at() throws std::out_of_range for it as
    // for one past the end.
    return FControls.at(static_cast<std::size_t>(Index));
}

// Depth first, a container before its contents. For an edit A, a panel holding B and C, then D,
// the order is A, B, C, D: the panel cannot take the focus but still passes on its children.
void TWinControl::CollectTabOrder(std::vector<TWinControl*>& Order) const {
    for (TWinControl* Child : FTabList) {
        if (Child->FCanFocus)
            Order.push_back(Child);
        Child->CollectTabOrder(Order);
    }
}

// A control outside any window has no focus chain yet.
void TWinControl::UpdateWindowTabOrder() {
    if (FParent)
        FParent->UpdateWindowTabOrder();
}
