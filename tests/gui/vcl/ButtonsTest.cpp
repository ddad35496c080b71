// Speed buttons with groups, radio buttons, push buttons and labels.
#include "PlatformFixture.h"

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/StdCtrls.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QScrollBar>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The helpers build the controls on the fixture's form and turn their states into short strings,
// so that one comparison covers a whole group.
class ButtonsTest : public PlatformTest {
  protected:
    // A group of three speed buttons in a row, recording their clicks.
    void MakeSpeedButtons() {
        for (int I = 0; I < 3; ++I) {
            Buttons[I] = Make<TSpeedButton>(Form.get(), I * 30, 0, 25, 25);
            // The shared group number is what makes the three exclude each other. They stand at 0,
            // 30 and 60, each 25 wide, so they do not overlap.
            Buttons[I]->SetGroupIndex(1);
            Buttons[I]->OnClick = [this, I](TObject*) { Clicks += std::to_string(I); };
        }
    }
    // Gives one character for each button, "D" for down and "-" for up, so "-D-" means that the
    // middle one is down. It also checks that the Qt widget shows the same state as the control.
    // MakeSpeedButtons has to run first, as the pointers are null before.
    std::string Downs() const {
        std::string Result;
        for (const TSpeedButton* Button : Buttons) {
            const bool Shown = static_cast<QAbstractButton*>(Button->Widget())->isChecked();
            EXPECT_EQ(Shown, Button->Down());
            Result += Button->Down() ? 'D' : '-';
        }
        return Result;
    }
    // Goes through Qt's mouse events, unlike the control's own Click().
    void UserClick(int I) { QTest::mouseClick(Buttons[I]->Widget(), Qt::LeftButton); }

    // Three radio buttons on a panel.
    void MakeRadioButtons() {
        Panel = Make<TPanel>(Form.get(), 0, 0, 300, 40);
        for (int I = 0; I < 3; ++I) {
            Radios[I] = Make<TRadioButton>(Panel, 10 + I * 90, 10, 80, 17);
            Radios[I]->SetCaption("Choice " + std::to_string(I));
        }
    }
    // Gives two characters for each radio button: "C" if checked, then "T" if it is a tab stop,
    // with "-" and "_" for the opposite. "CT-_-_" means that the first is both and the others are
    // neither. MakeRadioButtons has to run first.
    std::string States() const {
        std::string Result;
        for (const TRadioButton* Radio : Radios)
            Result += std::string(Radio->Checked() ? "C" : "-") + (Radio->TabStop() ? "T" : "_");
        return Result;
    }

    TSpeedButton* Buttons[3] = {};
    std::string Clicks;
    TPanel* Panel = nullptr;
    TRadioButton* Radios[3] = {};
};

TEST_F(ButtonsTest, AClickPutsTheButtonDownRaisesTheOthersAndThenRunsOnClick) {
    MakeSpeedButtons();
    // Setting the state from the program moves the group but does not count as a click, so OnClick
    // stays silent.
    Buttons[2]->SetDown(true);
    EXPECT_EQ(Downs(), "--D");
    EXPECT_EQ(Clicks, "");

    UserClick(0);
    EXPECT_EQ(Downs(), "D--");
    UserClick(0); // already down: stays down, still runs OnClick
    EXPECT_EQ(Downs(), "D--");
    Buttons[1]->Click();
    EXPECT_EQ(Downs(), "-D-");
    // Two user clicks on the first button and one Click() on the second: a click on a button that
    // is already down is recorded as well.
    EXPECT_EQ(Clicks, "001");

    Buttons[1]->SetDown(false); // one of the group stays down
    EXPECT_EQ(Downs(), "-D-");
}

TEST_F(ButtonsTest, OtherGroupsAndUngroupedButtonsStayApart) {
    MakeSpeedButtons();
    auto* Other = Make<TSpeedButton>(Form.get(), 0, 30, 25, 25);
    Other->SetGroupIndex(2);
    Other->SetDown(true);
    auto* Plain = Make<TSpeedButton>(Form.get(), 30, 30, 25, 25);
    // This button was given no group, and without one it does not stay down, whether told to by
    // SetDown or clicked.
    Plain->SetDown(true);
    Buttons[0]->Click();
    EXPECT_TRUE(Other->Down());
    EXPECT_FALSE(Plain->Down());
    QTest::mouseClick(Plain->Widget(), Qt::LeftButton);
    EXPECT_FALSE(Plain->Down());
    // The widget is asked too, since a checkable Qt button would change its own state on a click.
    EXPECT_FALSE(static_cast<QAbstractButton*>(Plain->Widget())->isChecked());
}

TEST_F(ButtonsTest, NeverTakesTheFocusAndShowsWhatItHas) {
    MakeSpeedButtons();
    auto* Memo = Make<TMemo>(Form.get(), 0, 40, 200, 100);
    // The form has to be the active window before the editor can hold the focus.
    ShowActive();
    Memo->SetFocus();
    UserClick(0);
    EXPECT_TRUE(Memo->Focused());
    EXPECT_EQ(Buttons[0]->Widget()->focusPolicy(), Qt::NoFocus);

    // A picture that cannot be found leaves the button without an icon and raises nothing, and the
    // caption is shown as usual.
    Buttons[0]->SetGlyph(":/missing/picture.png");
    Buttons[0]->SetCaption("DOS");
    EXPECT_EQ(static_cast<QAbstractButton*>(Buttons[0]->Widget())->text(), "DOS");
    EXPECT_TRUE(static_cast<QAbstractButton*>(Buttons[0]->Widget())->icon().isNull());
}

// On a screen scaled by two every toolbar picture is painted from its own double-size drawing,
// not from the small one blown up; at scale one the small one stays.
TEST_F(ButtonsTest, ToolbarPicturesComeSharpAtDoubleScale) {
    MakeSpeedButtons();
    // Images of different formats compare as unequal, so both sides are brought to one. With
    // premultiplied alpha, fully transparent pixels are equal too, whatever colour the file stored
    // for them.
    const auto Pixels = [](const QImage& Image) {
        return Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    for (const char* Name : {"selectall", "cut", "copy", "paste", "delete", "help"}) {
        const QString Small = QString(":/toolbar/%1.png").arg(Name);
        Buttons[0]->SetGlyph(Small.toStdString());
        const QIcon Icon = static_cast<QAbstractButton*>(Buttons[0]->Widget())->icon();

        // A size of 33 by 33 at scale two asks for 66 by 66 real pixels. Qt does not enlarge a
        // pixmap to meet such a request, so with the small drawing alone the ratio checked next
        // would come out below two.
        const QPixmap Sharp = Icon.pixmap(QSize(33, 33), 2.0);
        EXPECT_EQ(Sharp.devicePixelRatio(), 2.0) << Name;
        EXPECT_TRUE(Pixels(Sharp.toImage()) ==
                    Pixels(QImage(QString(":/toolbar/%1@2x.png").arg(Name))))
            << Name;
        EXPECT_TRUE(Pixels(Icon.pixmap(QSize(33, 33), 1.0).toImage()) == Pixels(QImage(Small)))
            << Name;
    }
}

TEST_F(ButtonsTest, SiblingsAreExclusiveAndOnlyTheCheckedOneIsATabStop) {
    MakeRadioButtons();
    // With nothing checked, none of the three is a tab stop; the tab stop follows the check mark
    // from here on.
    EXPECT_EQ(States(), "-_-_-_");
    Radios[0]->SetChecked(true);
    EXPECT_EQ(States(), "CT-_-_");
    Radios[2]->SetChecked(true);
    EXPECT_EQ(States(), "-_-_CT");
    QTest::mouseClick(Radios[1]->Widget(), Qt::LeftButton);
    EXPECT_EQ(States(), "-_CT-_");
    QTest::mouseClick(Radios[1]->Widget(), Qt::LeftButton);
    // A second click on the checked button does not uncheck it.
    EXPECT_EQ(States(), "-_CT-_");
    // The program can uncheck the last one and leave the set empty, which a group of speed buttons
    // does not allow.
    Radios[1]->SetChecked(false);
    EXPECT_EQ(States(), "-_-_-_");
}

TEST_F(ButtonsTest, ButtonsOfAnotherParentAreNotSiblings) {
    MakeRadioButtons();
    // Radio buttons exclude each other by parent: this one sits on the form itself, the others on
    // the panel, so both sets can have a checked button at once.
    auto* Elsewhere = Make<TRadioButton>(Form.get(), 10, 100, 80, 17);
    Elsewhere->SetChecked(true);
    Radios[0]->SetChecked(true);
    EXPECT_TRUE(Elsewhere->Checked());
    EXPECT_TRUE(Radios[0]->Checked());
}

TEST_F(ButtonsTest, PushButtonClicksRunOnClick) {
    auto* Button = Make<TButton>(Form.get(), 10, 10, 75, 25);
    int Clicks = 0;
    Button->OnClick = [&](TObject* Sender) {
        EXPECT_EQ(Sender, Button);
        ++Clicks;
    };
    QTest::mouseClick(Button->Widget(), Qt::LeftButton);
    Button->Click();
    // The mouse click and Click() each run the handler once, with the button itself as the sender.
    EXPECT_EQ(Clicks, 2);
}

TEST_F(ButtonsTest, AutoSizedLabelFitsItsCaptionAndRightJustifiedKeepsItsRightEdge) {
    auto* Left = Make<TLabel>(Form.get(), 10, 10, 100, 40);
    auto* Right = Make<TLabel>(Form.get(), 100, 60, 50, 40);
    // Set before the caption, so that the fit knows which edge to keep: the label starts at 100
    // and is 50 wide, which puts its right edge at 150.
    Right->SetAlignment(taRightJustify);
    for (TLabel* Label : {Left, Right}) {
        Label->SetParentFont(false);
        // A negative height gives the size of the characters themselves, without the spacing above
        // them, so the fitted label is at least 25 high.
        Label->Font()->SetHeight(-25);
        Label->SetCaption("Wide caption");
    }
    EXPECT_EQ(Left->Left(), 10);
    EXPECT_GT(Left->Width(), 60);
    EXPECT_GE(Left->Height(), 25);
    EXPECT_EQ(Right->Width(), Left->Width());
    EXPECT_EQ(Right->Left() + Right->Width(), 150);

    // Without auto-size a shorter caption no longer changes the width, so both edges stay where
    // they were.
    Right->SetAutoSize(false);
    Right->SetCaption("x");
    EXPECT_EQ(Right->Left() + Right->Width(), 150);
    EXPECT_EQ(Right->Width(), Left->Width());
}

// A placed auto-sized label fits its caption at the edge its alignment keeps (the right edge
// when right-justified, else the left), whatever order the font, the alignment, the caption and
// the auto-size come in: a fit made while it was still left-justified or had no text must not
// move that edge.
TEST_F(ButtonsTest, AutoSizedLabelKeepsItsAnchorEdgeWhateverOrderItsPropertiesComeIn) {
    // The values double as indexes into Names, so the two lists have to keep the same order.
    enum Step { FontStep, AlignmentStep, CaptionStep, AutoSizeStep };
    const char* const Names[] = {"font", "alignment", "caption", "auto-size"};
    for (const TAlignment Alignment : {taRightJustify, taLeftJustify}) {
        // The list starts in ascending order, which next_permutation needs in order to reach all
        // 24 arrangements before it returns false. With two alignments that makes 48 labels.
        std::vector<Step> Order = {FontStep, AlignmentStep, CaptionStep, AutoSizeStep};
        do {
            std::string Steps;
            auto* Label = Make<TLabel>(Form.get(), 100, 60, 50, 40);
            Label->SetParentFont(false);
            for (const Step Next : Order) {
                // Collects the order of the steps so that a failed check names the arrangement
                // that caused it.
                Steps += std::string(Names[Next]) + " ";
                if (Next == FontStep)
                    Label->Font()->SetHeight(-25);
                else if (Next == AlignmentStep)
                    Label->SetAlignment(Alignment);
                else if (Next == CaptionStep)
                    Label->SetCaption("T");
                else
                    Label->SetAutoSize(true);
            }
            // Measured with the font the widget ended up with, so the expected width does not
            // depend on the fonts installed.
            const QFontMetrics Metrics(Label->Widget()->font());
            EXPECT_EQ(Label->Width(), Metrics.horizontalAdvance("T")) << Steps;
            EXPECT_EQ(Label->Top(), 60) << Steps;
            // The label was placed at 100 with a width of 50, so the edge to keep is 150 on the
            // right or 100 on the left.
            if (Alignment == taRightJustify)
                EXPECT_EQ(Label->Left() + Label->Width(), 150) << Steps;
            else
                EXPECT_EQ(Label->Left(), 100) << Steps;
            delete Label;
        } while (std::next_permutation(Order.begin(), Order.end()));
    }
}

// Moved by its anchors, a right-justified label keeps its distance from the parent's right
// edge, also with a caption that changes afterwards; the program's own placement is kept as
// given.
TEST_F(ButtonsTest, AnchoredAutoSizedLabelFollowsTheParentsRightEdge) {
    Panel = Make<TPanel>(Form.get(), 0, 0, 300, 40);
    auto* Label = Make<TLabel>(Panel, 250, 1, 18, 30);
    Label->SetAnchors(akTop | akRight);
    Label->SetAlignment(taRightJustify);
    Label->SetCaption("T");
    const int Width = Label->Width();
    // The right edge is the placed one, 250 + 18 = 268, which is 32 short of the panel's 300. On a
    // panel 400 wide the same distance puts it at 368.
    EXPECT_EQ(Label->Left() + Width, 268);

    Panel->SetBounds(0, 0, 400, 40);
    EXPECT_EQ(Label->Left() + Label->Width(), 368);
    EXPECT_EQ(Label->Width(), Width);
    // The longer caption grows to the left from the edge the anchors moved, not from the one the
    // label was first placed at.
    Label->SetCaption("Tes");
    EXPECT_EQ(Label->Left() + Label->Width(), 368);
    EXPECT_GT(Label->Width(), Width);

    // Bounds set by the program are not fitted to the caption again: the width stays 80 although
    // the text needs less.
    Label->SetBounds(10, 1, 80, 30);
    EXPECT_EQ(Label->Left(), 10);
    EXPECT_EQ(Label->Width(), 80);
}

TEST_F(ButtonsTest, LabelMouseDownCarriesButtonShiftAndPlace) {
    auto* Label = Make<TLabel>(Form.get(), 20, 20, 50, 20);
    // Keeps the label at 50 by 20; it has no caption, and fitting it to that would change the area
    // the presses below aim at.
    Label->SetAutoSize(false);
    struct Press {
        TMouseButton Button;
        TShiftState Shift;
        int X, Y;
    };
    std::vector<Press> Presses;
    int Clicks = 0;
    Label->OnMouseDown = [&](TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
        Presses.push_back({Button, Shift, X, Y});
    };
    Label->OnClick = [&](TObject*) { ++Clicks; };

    QTest::mousePress(Label->Widget(), Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier,
                      QPoint(3, 4));
    QTest::mouseRelease(Label->Widget(), Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier,
                        QPoint(3, 4));
    QTest::mouseClick(Label->Widget(), Qt::MiddleButton, Qt::AltModifier, QPoint(5, 5));
    QTest::mouseClick(Label->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(Presses.size(), 3u);
    EXPECT_EQ(Presses[0].Button, mbRight);
    // The shift state holds the pressed button as well as the modifier keys, so even a plain left
    // press reports ssLeft.
    EXPECT_EQ(Presses[0].Shift, ssCtrl | ssShift | ssRight);
    EXPECT_EQ(Presses[0].X, 3);
    EXPECT_EQ(Presses[0].Y, 4);
    EXPECT_EQ(Presses[1].Button, mbMiddle);
    EXPECT_EQ(Presses[1].Shift, ssAlt | ssMiddle);
    EXPECT_EQ(Presses[2].Button, mbLeft);
    EXPECT_EQ(Presses[2].Shift, ssLeft);
    // All three buttons reach OnMouseDown, but OnClick is left to the left button.
    EXPECT_EQ(Clicks, 1);

    Label->SetCursor(crHandPoint);
    EXPECT_EQ(Label->Widget()->cursor().shape(), Qt::PointingHandCursor);
}

// The editor's viewport and scroll bar are Qt's inner widgets, not controls:
// the mouse there is the editor's, in its client coordinates.
TEST_F(ButtonsTest, MouseOnAnEditorsInnerWidgetsReachesTheEditor) {
    auto* Memo = Make<TMemo>(Form.get(), 10, 10, 200, 100);
    Memo->SetScrollBars(ssVertical);
    std::vector<QPoint> Presses;
    int Clicks = 0;
    Memo->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int X, int Y) {
        Presses.emplace_back(X, Y);
    };
    Memo->OnClick = [&](TObject*) { ++Clicks; };
    // The form is shown so that the viewport and the scroll bar have their final places before the
    // mouse is aimed at them.
    Form->Show();
    auto* Edit = static_cast<QAbstractScrollArea*>(Memo->Widget());

    // Moving the mouse must not be reported as a press: the list below holds the two clicks alone.
    QTest::mouseMove(Edit->viewport(), QPoint(30, 20));
    QTest::mouseClick(Edit->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    QTest::mouseClick(Edit->verticalScrollBar(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 40));
    ASSERT_EQ(Presses.size(), 2u);
    const QPoint ViewportAt = Edit->viewport()->geometry().topLeft();
    // The point is carried from the viewport to the editor and then counted from inside the frame.
    // Where the viewport begins exactly at the inner corner the two offsets cancel and the press
    // reads 5, 6.
    EXPECT_EQ(Presses[0], ViewportAt + QPoint(5, 6) - Edit->contentsRect().topLeft());
    // The click on the scroll bar counts for the editor just like the one on its text.
    EXPECT_EQ(Clicks, 2);
}

} // namespace
