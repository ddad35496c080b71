// Placement by Align and Anchors, the minimum size, panels' client areas,
// hints, fonts and the tab order.
#include "PlatformFixture.h"

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QFontInfo>

#include <string>

namespace {

// Position and size as one value, so that a single EXPECT_EQ compares all four numbers.
struct Bounds {
    int Left, Top, Width, Height;
    bool operator==(const Bounds&) const = default;
};

Bounds BoundsOf(const TControl* Control) {
    return {Control->Left(), Control->Top(), Control->Width(), Control->Height()};
}

// GoogleTest finds this function through the namespace of Bounds and prints a failure as "0, 40,
// 250 x 130" instead of raw bytes.
void PrintTo(const Bounds& B, std::ostream* Out) {
    *Out << B.Left << ", " << B.Top << ", " << B.Width << " x " << B.Height;
}

// The main window's arrangement in small: panels at three edges, an editor
// in the rest, buttons anchored to the bottom panel's edges.
class LayoutTest : public PlatformTest {
  protected:
    // The numbers fit a client area of 300 by 200: the heights 40, 130 and 30 add up to 200, the
    // widths 250 and 50 to 300.
    void MakeWindowInSmall() {
        Top = MakePanel(alTop, 0, 0, 300, 40);
        Bottom = MakePanel(alBottom, 0, 170, 300, 30);
        Right = MakePanel(alRight, 250, 40, 50, 130);
        // The size given here does not matter: alClient replaces it with the space left by the
        // panels.
        Memo = Make<TMemo>(Form.get(), 0, 0, 10, 10);
        Memo->SetAlign(alClient);
        LeftButton = Make<TButton>(Bottom, 8, 2, 60, 25);
        RightButton = Make<TButton>(Bottom, 230, 2, 60, 25);
        // Anchored right but not left, the button keeps its width and its gap of 300 - 230 - 60 =
        // 10 to the right edge.
        RightButton->SetAnchors(akTop | akRight);
        Stretched = Make<TButton>(Bottom, 70, 2, 150, 25);
        // Anchored to both sides, it keeps the gaps of 70 on the left and 300 - 70 - 150 = 80 on
        // the right, so its width changes with the panel's.
        Stretched->SetAnchors(akLeft | akRight);
    }
    TPanel* MakePanel(TAlign Align, int Left, int Top, int Width, int Height) {
        TPanel* Panel = Make<TPanel>(Form.get(), Left, Top, Width, Height);
        Panel->SetAlign(Align);
        Panel->SetBorderStyle(bsSingleBorder);
        return Panel;
    }

    TPanel *Top = nullptr, *Bottom = nullptr, *Right = nullptr;
    TMemo* Memo = nullptr;
    TButton *LeftButton = nullptr, *RightButton = nullptr, *Stretched = nullptr;
};

TEST_F(LayoutTest, EdgesFirstThenTheClientArea) {
    MakeWindowInSmall();
    EXPECT_EQ(BoundsOf(Top), (Bounds{0, 0, 300, 40}));
    EXPECT_EQ(BoundsOf(Bottom), (Bounds{0, 170, 300, 30}));
    EXPECT_EQ(BoundsOf(Right), (Bounds{250, 40, 50, 130}));
    // The rest after the edges: 300 - 50 wide and 200 - 40 - 30 high, starting below the top
    // panel.
    EXPECT_EQ(BoundsOf(Memo), (Bounds{0, 40, 250, 130}));
}

TEST_F(LayoutTest, ResizingMovesOnlyWhatIsAlignedOrAnchoredToTheFarEdges) {
    MakeWindowInSmall();
    // The same sizes must result whether the program sets the client size or the window itself is
    // resized through Qt.
    for (const bool ByTheUser : {false, true}) {
        if (ByTheUser) {
            Form->Show();
            Form->Widget()->resize(400, 260);
        } else {
            Form->SetClientSize(400, 260);
        }
        EXPECT_EQ(BoundsOf(Bottom), (Bounds{0, 230, 400, 30}));
        // Left is 400 - 50 = 350, and the height is 260 - 40 - 30 = 190 between the top and bottom
        // panels.
        EXPECT_EQ(BoundsOf(Right), (Bounds{350, 40, 50, 190}));
        EXPECT_EQ(BoundsOf(Memo), (Bounds{0, 40, 350, 190}));
        EXPECT_EQ(BoundsOf(LeftButton), (Bounds{8, 2, 60, 25}));
        // 400 - 10 - 60 = 330: the gap to the right edge is kept.
        EXPECT_EQ(BoundsOf(RightButton), (Bounds{330, 2, 60, 25}));
        // 400 - 70 - 80 = 250: both gaps are kept and the width takes up the difference.
        EXPECT_EQ(BoundsOf(Stretched), (Bounds{70, 2, 250, 25}));
        // Going back shows that the anchors do not drift, and gives the second pass the same
        // starting size.
        Form->SetClientSize(300, 200);
        EXPECT_EQ(BoundsOf(RightButton), (Bounds{230, 2, 60, 25}));
    }
}

TEST_F(LayoutTest, AHiddenAlignedControlGivesUpItsPlace) {
    MakeWindowInSmall();
    Right->SetVisible(false);
    // The memo takes over the 50 pixels of the hidden panel and must give them back below.
    EXPECT_EQ(BoundsOf(Memo), (Bounds{0, 40, 300, 130}));
    Right->SetVisible(true);
    EXPECT_EQ(BoundsOf(Memo), (Bounds{0, 40, 250, 130}));
}

TEST_F(LayoutTest, ABorderedPanelPlacesItsChildrenInsideTheBorder) {
    MakeWindowInSmall();
    // The button's own position is 8, 2, counted from inside the border. Qt counts from the
    // panel's outer corner, so the border of one pixel makes it 9, 3. The memo lies directly on
    // the form and has no such shift.
    EXPECT_EQ(LeftButton->Widget()->geometry(), QRect(9, 3, 60, 25));
    EXPECT_EQ(Memo->Widget()->geometry(), QRect(0, 40, 250, 130));
}

TEST_F(LayoutTest, TheWholeWindowCannotGetSmallerThanItsMinimum) {
    // The minimum is for the whole window, frame included, while the next line sets the client
    // area. 544 by 325 is therefore accepted, leaving 8 and 27 pixels for the frame.
    Form->SetMinSize(552, 352);
    Form->SetClientSize(544, 325);
    Form->Show();
    EXPECT_EQ(Form->ClientWidth(), 544);
    EXPECT_EQ(Form->ClientHeight(), 325);
    Form->Widget()->resize(100, 100);
    EXPECT_GE(Form->Width(), 552);
    EXPECT_GE(Form->Height(), 352);
    EXPECT_GE(Form->ClientWidth(), 544);
    // Unlike SetClientSize, this takes the size of the whole window, and the same numbers are read
    // back.
    Form->SetBounds(5, 6, 700, 400);
    EXPECT_EQ(BoundsOf(Form.get()), (Bounds{5, 6, 700, 400}));
}

// Qt shows a hidden window where the program moved it or lets the window system place it, both
// coordinates at once: one coordinate given alone waits for the window system's placement, so
// the other stays the window system's; given both, the window moves at once.
TEST_F(LayoutTest, ACoordinateGivenAloneLeavesTheOtherToTheWindowSystem) {
    TForm LeftOnly(nullptr);
    LeftOnly.SetLeft(12);
    TForm TopOnly(nullptr);
    TopOnly.SetTop(34);
    for (TForm* Window : {&LeftOnly, &TopOnly})
        EXPECT_FALSE(Window->Widget()->testAttribute(Qt::WA_Moved));
    // The coordinate reads back at once, although the window has not been moved yet.
    EXPECT_EQ(LeftOnly.Left(), 12);
    EXPECT_EQ(TopOnly.Top(), 34);
    LeftOnly.Show();
    TopOnly.Show();
    // The waiting coordinate is applied once the window is shown. The other one is not checked, as
    // the window system chooses it.
    EXPECT_EQ(LeftOnly.Widget()->x(), 12);
    EXPECT_EQ(TopOnly.Widget()->y(), 34);

    Form->SetLeft(12);
    // The second coordinate completes the pair, so the move happens here without a Show.
    Form->SetTop(34);
    EXPECT_TRUE(Form->Widget()->testAttribute(Qt::WA_Moved));
    EXPECT_EQ(Form->Widget()->pos(), QPoint(12, 34));
}

TEST_F(LayoutTest, HintsFollowTheLookupRule) {
    auto* Quiet = Make<TPanel>(Form.get(), 0, 0, 300, 40);
    Quiet->SetHint("Panel hint");
    Quiet->SetShowHint(false);
    auto* Borrows = Make<TSpeedButton>(Quiet, 0, 0, 30, 30);
    // Shows hints but has none itself, so it takes the panel's text, even though the panel shows
    // none for itself.
    Borrows->SetShowHint(true);
    auto* Own = Make<TSpeedButton>(Quiet, 30, 0, 30, 30);
    Own->SetHint("Own");
    Own->SetShowHint(true);
    auto* Follows = Make<TSpeedButton>(Quiet, 60, 0, 30, 30);
    // It has a hint but no ShowHint set, so it follows the panel, where hints are off.
    Follows->SetHint("Never shown");

    auto* Loud = Make<TPanel>(Form.get(), 0, 50, 300, 40);
    Loud->SetHint("Loud");
    Loud->SetShowHint(true);
    auto* Child = Make<TLabel>(Loud, 0, 0, 30, 30);
    auto* Silenced = Make<TLabel>(Loud, 40, 0, 30, 30);
    // Switching the hint off here does not blank the tooltip: the lookup goes on to the parent,
    // and "Loud" is expected.
    Silenced->SetShowHint(false);

    auto* Captioned = Make<TSpeedButton>(Quiet, 90, 0, 30, 30);
    Captioned->SetCaption("Go");
    Captioned->SetHint("Goes");
    Captioned->SetShowHint(true);

    // A screen reader names a control without a caption by the hint it shows, else by its own;
    // a panel's hint is only lent to its controls.
    struct Case {
        TControl* Control;
        // Expected both from ShownHint and as the tooltip of the Qt widget.
        const char* Shown;
        const char* Named;
    };
    const Case Cases[] = {
        {Quiet, "", ""},
        {Borrows, "Panel hint", "Panel hint"},
        {Own, "Own", "Own"},
        {Follows, "", "Never shown"},
        {Loud, "Loud", ""},
        {Child, "Loud", "Loud"},
        {Silenced, "Loud", "Loud"},
        {Form.get(), "", ""},
        {Captioned, "Goes", ""},
    };
    for (const auto& [Control, Shown, Named] : Cases) {
        EXPECT_EQ(Control->ShownHint(), Shown);
        EXPECT_EQ(Control->Widget()->toolTip(), QString::fromUtf8(Shown));
        EXPECT_EQ(Control->Widget()->accessibleName(), QString::fromUtf8(Named));
    }

    // A new hint on the panel must reach the controls that borrow it without any call on them.
    Quiet->SetHint("Changed");
    EXPECT_EQ(Borrows->Widget()->toolTip(), "Changed");
    EXPECT_EQ(Borrows->Widget()->accessibleName(), "Changed");
    // Without a ShowHint of its own the control shows what its parent shows.
    Quiet->SetShowHint(true);
    // Follows now has hints on through its panel, so its own text appears. Once it stops following
    // the parent, its own setting counts as off and the lookup ends at the panel's "Changed".
    EXPECT_EQ(Follows->ShownHint(), "Never shown");
    Follows->SetParentShowHint(false);
    EXPECT_EQ(Follows->Widget()->toolTip(), "Changed");
}

TEST_F(LayoutTest, ControlsTakeTheFormsFontUnlessTheyHaveTheirOwn) {
    auto* Panel = Make<TPanel>(Form.get(), 0, 0, 300, 40);
    auto* Inherits = Make<TButton>(Panel, 0, 0, 60, 25);
    auto* Own = Make<TLabel>(Panel, 70, 0, 60, 25);
    // Changing its font detaches the label from the form's, so the changes to the form's font
    // below do not reach it.
    Own->Font()->SetName("Times New Roman");
    Form->Font()->SetName("ARIAL CYR");
    // A negative height gives the character size in pixels, so -13 becomes a pixel size of 13.
    Form->Font()->SetHeight(-13);
    Form->Font()->SetStyle(fsBold);

    EXPECT_FALSE(Own->ParentFont());
    EXPECT_TRUE(Inherits->ParentFont());
    // The font keeps the name as it was set; the replacement family shows up in the Qt font alone.
    EXPECT_EQ(Inherits->Font()->Name(), "ARIAL CYR");
    // QFontInfo reports the font really found, not the one asked for, so the Liberation fonts must
    // be installed for these checks.
    const QFontInfo Sans(Inherits->Widget()->font());
    EXPECT_EQ(Sans.family(), "Liberation Sans");
    EXPECT_EQ(Sans.pixelSize(), 13);
    EXPECT_TRUE(Sans.bold());
    EXPECT_EQ(QFontInfo(Own->Widget()->font()).family(), "Liberation Serif");
    // The label keeps its former height and does not take the form's -13.
    EXPECT_EQ(Own->Font()->Height(), -11);

    Form->Font()->SetName("MS Sans Serif");
    EXPECT_EQ(QFontInfo(Inherits->Widget()->font()).family(), "Liberation Sans");
    Own->Font()->SetColor(clBlue);
    EXPECT_EQ(Own->Widget()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

TEST_F(LayoutTest, TabFollowsTheTabOrderOfContainersAndTheirControls) {
    auto* Panel = Make<TPanel>(Form.get(), 0, 0, 300, 40);
    auto* Second = Make<TButton>(Panel, 0, 0, 60, 25);
    auto* First = Make<TButton>(Panel, 70, 0, 60, 25);
    auto* NotATabStop = Make<TButton>(Panel, 140, 0, 60, 25);
    NotATabStop->SetTabStop(false);
    auto* Hidden = Make<TButton>(Panel, 210, 0, 60, 25);
    Hidden->SetVisible(false);
    auto* Last = Make<TButton>(Form.get(), 0, 50, 60, 25);
    auto* Memo = Make<TMemo>(Form.get(), 0, 80, 300, 100);
    // The order is counted within each parent: First moves ahead of Second in the panel, and Memo
    // ahead of Panel and Last on the form.
    First->SetTabOrder(0);
    Memo->SetTabOrder(0);
    EXPECT_EQ(Panel->TabOrder(), 1);
    EXPECT_EQ(Last->TabOrder(), 2);

    ShowActive();
    EXPECT_TRUE(Memo->Focused()); // the first in the tab order, though made last
    // From the memo, Tab enters the panel, passes over the button that is no tab stop and the
    // hidden one, leaves to Last and wraps round to the memo.
    TWinControl* Order[] = {First, Second, Last, Memo};
    for (TWinControl* Next : Order) {
        // The key goes to whichever widget has the focus now, since the previous Tab moved it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(Next->Focused()) << Next->TabOrder();
    }
    EXPECT_FALSE(Panel->Widget()->focusPolicy() & Qt::TabFocus);
}

} // namespace
