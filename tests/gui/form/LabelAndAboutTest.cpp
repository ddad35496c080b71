// The one-letter label's messages and the About box.
#include "MainWindowFixture.h"

#include "oprog/Oprog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPointer>
#include <set>

namespace {

using LabelAndAboutTest = MainWindowTest;

// Checks the messages behind the one-letter label, that label's place, and the About windows.
// Presses go either straight to the handler or through Qt events, and the resulting texts are read
// from Boxes. FOprog points at the About window opened last, so a test that opens two must keep
// the first pointer itself. Closing frees a window only after events have run, which the tests
// follow through a QPointer to its widget.
const AnsiString JokeHead =
    "WOW! Вы попали в секретную зону!\n\nА вот и один из приколов от Тырболев:\n";
const AnsiString Rebuke = "Делом надо заниматься, а не кликать куда попало ;)))!";

TEST_F(LabelAndAboutTest, CtrlShiftRightPressShowsEveryJokeInTime) {
    std::set<AnsiString> Jokes;
    // With 14 jokes drawn evenly, 300 presses miss some joke about three times in a billion runs.
    // Alt is added on every second press to show that an extra modifier does not matter.
    for (int I = 0; I < 300; ++I)
        Form->Label1MouseDown(nullptr, mbRight, ssCtrl | ssShift | ssRight | (I % 2 ? ssAlt : 0), 0,
                              0);
    for (const auto& Box : Boxes) {
        // Must stop the test on a mismatch: substr below throws when the text is shorter than the
        // head.
        ASSERT_EQ(Box.Text.compare(0, JokeHead.size(), JokeHead), 0) << Box.Text;
        EXPECT_FALSE(Box.ErrorIcon);
        const AnsiString Joke = Box.Text.substr(JokeHead.size());
        EXPECT_FALSE(Joke.empty());
        EXPECT_EQ(Joke.find('\n'), AnsiString::npos);
        Jokes.insert(Joke);
    }
    // The set folds repeats, so this fails both for a joke that never comes and for one too many.
    EXPECT_EQ(Jokes.size(), 14u);
    EXPECT_EQ(Jokes.count("Жарить пчелку мало толку"), 1u);
}

TEST_F(LabelAndAboutTest, AnyOtherPressShowsTheRebuke) {
    // Each row breaks the combination in one way or more: the right button without both modifiers,
    // or another button, even with both held.
    const std::pair<TMouseButton, TShiftState> Presses[] = {
        {mbRight, ssCtrl | ssRight},         {mbRight, ssShift | ssRight}, {mbRight, ssRight},
        {mbLeft, ssCtrl | ssShift | ssLeft}, {mbMiddle, ssCtrl | ssShift}, {mbLeft, ssLeft},
    };
    for (const auto& [Button, Shift] : Presses)
        Form->Label1MouseDown(nullptr, Button, Shift, 0, 0);
    ASSERT_EQ(Boxes.size(), std::size(Presses));
    for (const auto& Box : Boxes)
        EXPECT_EQ(Box.Text, Rebuke);
}

TEST_F(LabelAndAboutTest, RealPressOnTheLabelReachesTheHandlerWithItsModifiers) {
    // Sent as a Qt event, so the button and modifiers have to be translated on the way to the
    // handler.
    QTest::mousePress(Form->Label1->Widget(), Qt::RightButton,
                      Qt::ControlModifier | Qt::ShiftModifier);
    QTest::mousePress(Form->Label1->Widget(), Qt::LeftButton);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0].Text.compare(0, JokeHead.size(), JokeHead), 0);
    EXPECT_EQ(Boxes[1].Text, Rebuke);
}

// The letter is sized to itself with its right edge at 538 in the toolbar, and keeps its
// distance from the window's right edge.
TEST_F(LabelAndAboutTest, TheLetterEndsAtItsDesignedRightEdgeAndFollowsTheWindowsRightEdge) {
    // Measured with the label's own font, so the width check holds whatever font the machine
    // supplies.
    const QFontMetrics Metrics(Form->Label1->Widget()->font());
    EXPECT_EQ(Form->Label1->Width(), Metrics.horizontalAdvance("T"));
    EXPECT_EQ(Form->Label1->Left() + Form->Label1->Width(), 538);
    EXPECT_EQ(Form->Label1->Top(), 1);
    Form->SetBounds(Form->Left(), Form->Top(), Form->Width() + 100, Form->Height());
    // The window grew by 100, so the right edge moves from 538 to 638.
    EXPECT_EQ(Form->Label1->Left() + Form->Label1->Width(), 638);
}

// Closes an About window and waits until it is gone.
void CloseAbout(TFOprog* Window) {
    // Taken before Close, because Window may not be used once its widget is deleted.
    QPointer<QWidget> Widget = Window->Widget();
    Window->Close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Widget.isNull(); }));
}

// Counts by visibility and title, so it also finds windows FOprog no longer points at.
int OpenAboutWindows() {
    int Count = 0;
    for (QWidget* Window : QApplication::topLevelWidgets())
        Count += Window->isVisible() && Window->windowTitle() == "О программе";
    return Count;
}

TEST_F(LabelAndAboutTest, EveryAboutRequestOpensOneMoreWindowAndClosingFreesIt) {
    Form->OProg->Click();
    // The next request overwrites FOprog; without this copy the first window could not be closed.
    TFOprog* First = FOprog;
    Form->N4->Click();
    EXPECT_NE(FOprog, First);
    EXPECT_EQ(OpenAboutWindows(), 2);

    QPointer<QWidget> FirstWidget = First->Widget();
    First->Close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return FirstWidget.isNull(); }));
    EXPECT_EQ(OpenAboutWindows(), 1);
    CloseAbout(FOprog);
    EXPECT_EQ(OpenAboutWindows(), 0);
}

TEST_F(LabelAndAboutTest, HomePageLineOpensTheBrowserWithAHandPointer) {
    Form->OProgClick(nullptr);
    QTest::mouseMove(FOprog->Label5->Widget());
    EXPECT_EQ(FOprog->Label5->Widget()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(FOprog->Label5->Widget(), Qt::LeftButton);
    QTest::mouseClick(FOprog->Label6->Widget(), Qt::LeftButton);
    // Both labels were clicked, but only one request may come out.
    ASSERT_EQ(ShellRequests.size(), 1u);
    EXPECT_EQ(ShellRequests[0].Operation, "open");
    EXPECT_EQ(ShellRequests[0].File, "http://tesvar.example.org");
    CloseAbout(FOprog);
}

} // namespace
