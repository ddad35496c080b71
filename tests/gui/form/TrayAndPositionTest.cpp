// Minimising into the tray with the target switch, and the stored position.
#include "MainWindowFixture.h"

#include "form/FormState.h"

#include <QFile>

namespace {

// Follows the window into the tray or taskbar and back, and its position through the settings
// file. AutoClipboardMode is 1 while minimising has switched the target to the clipboard by
// itself, and that is what makes restoring switch it back. For the position, a test writes values
// with Store, runs Start, which reads them, and then End, which writes the last position. The
// fixture's own window has already been through a first start, so the defaults are in the store
// before each test begins.
class TrayAndPositionTest : public MainWindowTest {
  protected:
    QSettings Store() const {
        return QSettings(StoreDir.path() + "/Morvelt/Tesvar.conf", QSettings::IniFormat);
    }
    // Synced at once, so the window started next finds the value in the file.
    void Store(const char* Name, const QVariant& Value) {
        QSettings S = Store();
        S.setValue(Name, Value);
        S.sync();
    }
    // A second window, created and destroyed as at a start and an end.
    TFMain* Start() {
        // DoCreate is called by hand and is where the stored position is read; the constructor
        // alone is not a full start.
        auto* Window = new TFMain(Application);
        Window->DoCreate();
        return Window;
    }
    void End(TFMain* Window) {
        // Has to come before the delete, as the position is stored here.
        Window->DoDestroy();
        delete Window;
    }
};

TEST_F(TrayAndPositionTest, MinimiseSwitchesTheWindowTargetToTheClipboardAndBack) {
    Form->Exit->Click();
    EXPECT_FALSE(Form->Widget()->isVisible());
    EXPECT_TRUE(Form->RadioButton2->Checked());
    EXPECT_EQ(AutoClipboardMode, 1);

    // The clipboard is already the target, so choosing it again is no choice by hand: the mode
    // must survive it, or Restore below would not switch back.
    Form->RadioButton2->SetChecked(true);
    SetClipboardBytes("ghbdtn");
    Form->N1->Click();
    // The text is converted in place on the clipboard: ghbdtn is привет typed on the Latin layout.
    EXPECT_EQ(ClipboardBytes(), Cp1251(u"привет"));

    Form->TrayIcon1->Restore();
    EXPECT_TRUE(Form->Widget()->isVisible());
    EXPECT_TRUE(Form->RadioButton1->Checked());
    EXPECT_EQ(AutoClipboardMode, 0);
}

// Without a tray the window goes to the taskbar with the same switch, and coming back from
// there (the window system's de-iconify) switches back.
TEST_F(TrayAndPositionTest, WithoutATrayMinimiseGoesToTheTaskbarWithTheSameSwitch) {
    Seams::SetTrayAvailable(false);
    Form->Exit->Click();
    EXPECT_TRUE(Form->Widget()->isMinimized());
    EXPECT_TRUE(Form->RadioButton2->Checked());
    EXPECT_EQ(AutoClipboardMode, 1);

    Form->Widget()->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(Form->RadioButton1->Checked());
    EXPECT_EQ(AutoClipboardMode, 0);
}

TEST_F(TrayAndPositionTest, ClipboardTargetChosenByHandStaysThroughMinimiseAndRestore) {
    Form->RadioButton2->SetChecked(true);
    Form->Exit->Click();
    // Minimising found the clipboard already chosen and switched nothing, so there is nothing for
    // Restore to undo.
    EXPECT_EQ(AutoClipboardMode, 0);
    Form->TrayIcon1->Restore();
    EXPECT_TRUE(Form->RadioButton2->Checked());
}

TEST_F(TrayAndPositionTest, MinimiseFromElsewhereKeepsTheWindowTarget) {
    // The system command hides the window as the button does but leaves the target alone, so the
    // conversion below lands in the hidden editor.
    Form->Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_FALSE(Form->Widget()->isVisible());
    SetEditorText(u"ghbdtn");
    Form->N1->Click();
    EXPECT_EQ(EditorText(), Cp1251(u"привет"));
    Form->TrayIcon1->Restore();
    EXPECT_TRUE(Form->RadioButton1->Checked());
}

TEST_F(TrayAndPositionTest, FirstStartWritesAndAppliesTheDefault) {
    // The fixture's window was the first start.
    EXPECT_EQ(Store().value("Left").toString(), "10");
    EXPECT_EQ(Store().value("Top").toString(), "10");
    EXPECT_EQ(Form->Left(), 10);
    EXPECT_EQ(Form->Top(), 10);
}

TEST_F(TrayAndPositionTest, StoredPositionIsAppliedAndTheLastOneStored) {
    Store("Left", "-20");
    // An empty value counts as a missing one: the default 10 is applied and written back during
    // the start, without a message.
    Store("Top", "");
    TFMain* Window = Start();
    EXPECT_EQ(Window->Left(), -20);
    EXPECT_EQ(Window->Top(), 10);
    EXPECT_EQ(Store().value("Top").toString(), "10");
    // Moves after the start reach the file only through End.
    Window->SetLeft(300);
    Window->SetTop(-5);
    End(Window);
    EXPECT_EQ(Store().value("Left").toString(), "300");
    EXPECT_EQ(Store().value("Top").toString(), "-5");
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(TrayAndPositionTest, TextThatIsNoNumberIsReportedAndLaterOverwritten) {
    Store("Left", "12");
    Store("Top", "abc");
    Form->SetTop(77);
    TFMain* Window = Start();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "'abc' is not a valid integer value.");
    // The bad Top does not cost the good Left its effect.
    EXPECT_EQ(Window->Left(), 12);
    End(Window);
    // Only the disappearance of the bad text is checked, not the number that replaces it.
    EXPECT_NE(Store().value("Top").toString(), "abc");
}

TEST_F(TrayAndPositionTest, StoreThatCannotBeWrittenIsReportedAtStartAndEnd) {
    QFile Blocker(StoreDir.path() + "/blocker");
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    // The store's folder is now a plain file, so nothing can be created beneath it and every write
    // fails.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Blocker.fileName()));

    TFMain* Window = Start();
    ASSERT_EQ(Boxes.size(), 1u);
    // The apostrophe sorts before the full stop: none is added.
    EXPECT_EQ(Boxes[0].Text, "Failed to set data for 'Left'");
    End(Window);
    ASSERT_EQ(Boxes.size(), 2u);
    // One box at the start and one at the end: each round of writing reports a single failure, for
    // Left at the start and for Top at the end.
    EXPECT_EQ(Boxes[1].Text, "Failed to set data for 'Top'");
}

// A desktop without a tray: the window works all the same, and the user hears why there is no
// icon once, not at every start.
TEST_F(TrayAndPositionTest, WithoutATrayTheUserIsToldOnceWhyThereIsNoIcon) {
    Seams::SetTrayAvailable(false);
    // The window waits this long for a tray before it gives up; shortened so that the test need
    // not wait the usual time.
    Seams::SetTrayPatience(std::chrono::milliseconds(100));
    TFMain* Window = Start();
    // The notice must not come during the start itself, only once the patience has run out.
    EXPECT_TRUE(Boxes.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Boxes.empty(); }));
    EXPECT_NE(Boxes[0].Text.find("нет области уведомлений"), AnsiString::npos) << Boxes[0].Text;
    End(Window);

    Window = Start();
    // Four times the patience, so a second notice would have had time to appear.
    QTest::qWait(400);
    EXPECT_EQ(Boxes.size(), 1u);
    End(Window);
    // TearDown does not reset the patience, so without this line the short one would leak into
    // later tests.
    Seams::SetTrayPatience(std::nullopt);
}

TEST_F(TrayAndPositionTest, AHugeStoredValueGivesAShortMessageAndStaysAsItIs) {
    // 1 << 20 is 1,048,576 characters. The message keeps the first 199 and an ellipsis, 200 in
    // all.
    const QString Huge(1 << 20, u'x');
    Store("Left", Huge);
    TFMain* Window = Start();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(QString::fromUtf8(Boxes[0].Text),
              "'" + Huge.left(199) + u'\u2026' + "' is not a valid integer value.");
    // Read before End, which stores the window's position.
    EXPECT_EQ(Store().value("Left").toString(), Huge);
    End(Window);
}

} // namespace
