// The application object: title, error box, the guard around handlers,
// forms' closing, minimising and restoring, ownership, the message loop.
#include "PlatformFixture.h"

#include "platform/core/Exceptions.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/internal/ApplicationTitle.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

using ApplicationTest = PlatformTest;

// The title is what follows the last slash, up to the first dot. Its first character keeps its
// case and the rest is lowered, so "TESVAR.EXE" gives "Tesvar" but "tesvar.tar.gz" stays "tesvar".
// A name that starts with a dot leaves nothing.
TEST_F(ApplicationTest, FileNameCutAtTheFirstDotWithTheRestInLowerCase) {
    const std::pair<const char*, const char*> Cases[] = {
        {"/usr/local/bin/Tesvar", "Tesvar"},
        {"/opt/TESVAR.EXE", "Tesvar"},
        {"tesvar.tar.gz", "tesvar"},
        {"/home/user/МОЙ.Файл", "Мой"},
        {"/tmp/.hidden", ""},
    };
    for (const auto& [Path, Title] : Cases)
        EXPECT_EQ(TitleFromPath(QString::fromUtf8(Path)), QString::fromUtf8(Title)) << Path;
    EXPECT_EQ(Application->Title(), "vcl_gui_tests");
}

TEST_F(ApplicationTest, TheWindowIconHasEverySizeUpTo128) {
    std::vector<std::string> Sizes;
    for (const QSize& Size : QApplication::windowIcon().availableSizes())
        Sizes.push_back(std::to_string(Size.width()) + "x" + std::to_string(Size.height()));
    // The sizes are sorted as text, not as numbers, which is why 128x128 stands before 32x32 in
    // the expected list.
    std::sort(Sizes.begin(), Sizes.end());
    EXPECT_EQ(Sizes, (std::vector<std::string>{"128x128", "32x32", "48x48", "64x64"}));
}

// The rule compares the last character with the full stop by character code. A slash comes
// directly after the full stop, so "path/" gets one, while the hyphen directly before it does not,
// nor do the bracket, the percent sign, the quote and the exclamation mark. A message that already
// ends in a full stop is left alone, and an empty one stays empty.
TEST_F(ApplicationTest, ErrorBoxAddsAFullStopWhenTheLastCharacterSortsAfterIt) {
    const std::pair<const char*, const char*> Cases[] = {
        {"Cannot open file x", "Cannot open file x."},
        {"Done.", "Done."},
        {"(see above)", "(see above)"},
        {"50%", "50%"},
        {"'x'", "'x'"},
        {"Wait!", "Wait!"},
        {"a-", "a-"},
        {"path/", "path/."},
        {"Ошибка", "Ошибка."},
        {"", ""},
    };
    for (const auto& [Message, Shown] : Cases)
        Application->ShowException(Exception(Message));
    // Asserted rather than expected, because the loop below uses one index for both lists.
    ASSERT_EQ(Boxes.size(), std::size(Cases));
    for (std::size_t I = 0; I < Boxes.size(); ++I) {
        EXPECT_EQ(Boxes[I].Text, Cases[I].second);
        EXPECT_EQ(Boxes[I].Caption, Application->Title());
        EXPECT_TRUE(Boxes[I].ErrorIcon);
    }
}

// A message is shown whole, however long: a long path wraps in the box, which stays on the
// screen.
TEST_F(ApplicationTest, ErrorBoxShowsALongPathWholeAndWrapped) {
    // The path is 207 characters long and has no spaces, so wrapping at spaces alone could not
    // make it fit.
    const AnsiString Path = "/home/user/" + AnsiString(60, 'd') + "/" + AnsiString(60, 'e') + "/" +
                            AnsiString(70, 'f') + ".txt";
    Application->ShowException(Exception("Cannot open file " + Path));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Cannot open file " + Path + ".");

    // The real box, read while it is up: all of the text fits its label, the box the screen.
    Seams::SetMessageBoxHandler(nullptr);
    QString Shown;
    QSize Needed, Label;
    int Width = 0;
    // ShowException does not return while the real box is up, so the measuring is queued first and
    // runs from the box's own event loop. The results go into locals of the test because the label
    // is gone by the time they are checked.
    QTimer::singleShot(0, [&] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(Box, nullptr);
        const auto* Text = Box->findChild<QLabel*>("qt_msgbox_label");
        ASSERT_NE(Text, nullptr);
        Shown = Text->text();
        Label = Text->size();
        // Measures the height the text needs when wrapped at the label's actual width, with 10000
        // as a height it will not reach. A result larger than the label would mean that part of
        // the text is cut off.
        Needed = QFontMetrics(Text->font())
                     .boundingRect(QRect(0, 0, Label.width(), 10000), Qt::TextWordWrap, Shown)
                     .size();
        Width = Box->frameGeometry().width();
        // Closes the box, which lets ShowException below return.
        Box->accept();
    });
    Application->ShowException(Exception("Cannot open file " + Path));
    EXPECT_EQ(Shown.toStdString(), "Cannot open file " + Path + ".");
    EXPECT_LE(Needed.width(), Label.width());
    EXPECT_LE(Needed.height(), Label.height());
    EXPECT_LE(Width, QApplication::primaryScreen()->availableGeometry().width());
}

// Unlike an exception's message, this text gets no full stop although it ends in a letter, and its
// blank line is kept.
TEST_F(ApplicationTest, PlainMessageBoxHasTheTitleAndNoIcon) {
    ShowMessage("Line one\n\nLine two");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, Application->Title());
    EXPECT_EQ(Boxes[0].Text, "Line one\n\nLine two");
    EXPECT_FALSE(Boxes[0].ErrorIcon);
}

// Qt does not support exceptions that pass through its event delivery, so each handler's exception
// has to be caught before it gets back there. The handlers throw both the framework's own
// exceptions and a standard one, and both kinds end in the error box.
TEST_F(ApplicationTest, AnExceptionFromAHandlerIsShownAndTheProgramGoesOn) {
    auto* Button = Make<TButton>(Form.get(), 0, 0, 60, 25);
    auto* Label = Make<TLabel>(Form.get(), 0, 40, 60, 25);
    int Clicks = 0;
    Button->OnClick = [&](TObject*) {
        ++Clicks;
        throw EInvalidOperation("Click failed");
    };
    Button->OnKeyDown = [](TObject*, std::uint16_t&, TShiftState) {
        throw std::runtime_error("not a framework exception");
    };
    Label->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {
        throw ERangeError("Range check error");
    };

    QTest::mouseClick(Button->Widget(), Qt::LeftButton);
    QTest::mouseClick(Button->Widget(), Qt::LeftButton);
    QTest::keyClick(Button->Widget(), Qt::Key_A);
    QTest::mouseClick(Label->Widget(), Qt::LeftButton);
    Button->Click(); // as the user's click
    EXPECT_EQ(Clicks, 3);
    // One box for each throwing call, in the order of the input: two mouse clicks, the key, the
    // label, then Click(). The click counter leaves out the key and the label and so stands at
    // three.
    ASSERT_EQ(Boxes.size(), 5u);
    EXPECT_EQ(Boxes[1].Text, "Click failed.");
    EXPECT_EQ(Boxes[2].Text, "not a framework exception.");
    EXPECT_EQ(Boxes[3].Text, "Range check error.");
    EXPECT_EQ(Boxes[4].Text, "Click failed.");
}

TEST_F(ApplicationTest, ChosenMenuItemRunsItsHandlerGuarded) {
    TPopupMenu Menu(nullptr);
    std::string Chosen;
    for (const char* Caption : {"First", "-", "Third"}) {
        auto* Item = new TMenuItem(&Menu);
        Item->SetCaption(Caption);
        Item->OnClick = [&Chosen, Caption](TObject*) {
            // Recorded before the throw, so the text shows which handler ran even though it fails.
            Chosen += Caption;
            throw Exception("Menu failed");
        };
        Menu.Add(Item);
    }
    // Down twice passes over the separator.
    QTimer::singleShot(0, [] {
        // Runs inside Menu.Popup, which handles events until the menu closes. The keys have to
        // come from here, since the test itself does not go on until then.
        QWidget* Popup = QApplication::activePopupWidget();
        ASSERT_NE(Popup, nullptr);
        const QList<QAction*> Actions = static_cast<QMenu*>(Popup)->actions();
        ASSERT_EQ(Actions.size(), 3);
        // Nothing but the line shows for the separator.
        EXPECT_TRUE(Actions[1]->isSeparator());
        EXPECT_EQ(Actions[1]->text(), QString());
        // The first Down selects "First", the second skips the line and lands on "Third", and
        // Return chooses it.
        QTest::keyClick(Popup, Qt::Key_Down);
        QTest::keyClick(Popup, Qt::Key_Down);
        QTest::keyClick(Popup, Qt::Key_Return);
    });
    Menu.Popup(10, 10);
    EXPECT_EQ(Chosen, "Third");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Menu failed.");
    // Click() on an item takes the same guarded way without the menu being open: the handler
    // appends "First" and its exception makes the second box.
    Menu.Items(0)->Click();
    EXPECT_EQ(Chosen, "ThirdFirst");
    EXPECT_EQ(Boxes.size(), 2u);
}

TEST_F(ApplicationTest, ClosingAFormThatIsNotTheMainOne) {
    // The answers OnClose gives, taken from the front: the first close is refused with caNone, the
    // second hides the form. An empty list at the end proves that the handler ran once for each of
    // the two.
    std::vector<TCloseAction> Actions = {caNone, caHide};
    Form->OnClose = [&](TObject* Sender, TCloseAction& Action) {
        EXPECT_EQ(Sender, Form.get());
        // The handler is handed caHide as the preset answer, so a form other than the main one is
        // hidden unless the handler decides otherwise.
        EXPECT_EQ(Action, caHide);
        Action = Actions.front();
        Actions.erase(Actions.begin());
    };
    Form->Show();
    Form->Widget()->close(); // the window system's request
    EXPECT_TRUE(Form->Widget()->isVisible());
    Form->Close();
    EXPECT_FALSE(Form->Widget()->isVisible());
    EXPECT_FALSE(Form->Visible());
    EXPECT_TRUE(Actions.empty());
}

TEST_F(ApplicationTest, AFormClosedWithCaFreeIsDestroyedAfterTheEvent) {
    auto* Freed = new TForm(Application);
    std::string Log;
    Freed->OnClose = [](TObject*, TCloseAction& Action) { Action = caFree; };
    Freed->OnDestroy = [&](TObject*) { Log += "destroyed"; };
    new TButton(Freed);
    // A QPointer turns null when its widget is destroyed, so it can be tested after the form has
    // gone, when Freed itself may no longer be used.
    const QPointer<QWidget> Window = Freed->Widget();
    Freed->Show();
    Freed->Close();
    // Close() returns with the window still there, because the form may be closing from within one
    // of its own events.
    EXPECT_TRUE(Window);
    // No event loop runs in this test, so the deferred deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Window);
    EXPECT_EQ(Log, "destroyed");
}

TEST_F(ApplicationTest, FormCreationAndDestructionShowTheirExceptionsAndGoOn) {
    Form->OnCreate = [](TObject*) { throw Exception("Create failed"); };
    Form->OnDestroy = [](TObject*) { throw Exception("Destroy failed"); };
    Form->DoCreate();
    Form->DoDestroy();
    // The second call shows no third box: OnDestroy runs once, even when that one run ended in an
    // exception.
    Form->DoDestroy();
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0].Text, "Create failed.");
    EXPECT_EQ(Boxes[1].Text, "Destroy failed.");
}

// Records the order in which components go.
class Tracked : public TComponent {
  public:
    Tracked(TComponent* AOwner, std::string& Log, char Name)
        : TComponent(AOwner), FLog(Log), FName(Name) {}
    // This body runs before the base class destructor, so a component's own letter comes before
    // the letters of the components it owns. The log is held by reference and has to outlive the
    // component.
    ~Tracked() override { FLog += FName; }

  private:
    std::string& FLog;
    char FName;
};

TEST_F(ApplicationTest, OwnedComponentsGoNewestFirst) {
    std::string Log;
    {
        // The owner lives in an inner block so that its destruction can be checked while the log
        // still exists.
        TComponent Owner(nullptr);
        new Tracked(&Owner, Log, 'a');
        auto* B = new Tracked(&Owner, Log, 'b');
        new Tracked(B, Log, 'x');
        new Tracked(&Owner, Log, 'c');
        // A component deleted by hand leaves its owner's list; otherwise the owner would delete it
        // a second time at the end of the block.
        delete new Tracked(&Owner, Log, 'd');
        EXPECT_EQ(Log, "d");
    }
    // After "d" the owner goes backwards through what is left: "c", then "b", which takes its own
    // "x" with it, and last "a".
    EXPECT_EQ(Log, "dcbxa");
}

TEST_F(ApplicationTest, ControlsGoWithTheirFormWhateverOwnsOrParentsThem) {
    // Parents made after their children, owners other than the form: Qt must
    // never delete a widget whose control still lives (ASan watches).
    auto* Panel = new TPanel(Form.get());
    auto* Inner = new TPanel(Panel);
    auto* Button = new TButton(Form.get());
    // The tree is joined from the inside out: the button goes into Inner, Inner into Panel, and
    // Panel into the form last. The button is owned by the form but sits two levels below it.
    Button->SetParent(Inner);
    Inner->SetParent(Panel);
    Panel->SetParent(Form.get());
    // This button has no owner, so its parent is what ties it to the form. Its widget has to be
    // gone after the reset as well.
    auto* Other = new TButton(nullptr);
    Other->SetParent(Panel);
    const QPointer<QWidget> OtherWidget = Other->Widget();
    Form.reset();
    EXPECT_FALSE(OtherWidget);
}

TEST_F(ApplicationTest, SystemCommandHooksRunOldestFirstUntilTheirOwnerUnhooksThem) {
    // The application is not minimised: its own handling of a restore does nothing.
    TObject First, Second;
    // The two objects serve merely as owners, the keys by which hooks are removed. First owns
    // hooks 1 and 3, Second owns hook 2.
    std::string Log;
    Application->HookSystemCommand(&First, [&](unsigned) { Log += "1"; });
    Application->HookSystemCommand(&Second, [&](unsigned) {
        Log += "2";
        // A hook may remove hooks while the command goes round.
        Application->UnhookSystemCommand(&Second);
    });
    Application->HookSystemCommand(&First, [&](unsigned) { Log += "3"; });
    Application->SystemCommand(SC_RESTORE);
    Application->SystemCommand(SC_RESTORE);
    Application->UnhookSystemCommand(&First);
    Application->SystemCommand(SC_RESTORE);
    // The first round gives "123": hook 2 removes itself and hook 3 still gets its turn. The
    // second gives "13". Unhooking First then removes both of its hooks in one call, so the third
    // round adds nothing.
    EXPECT_EQ(Log, "12313");
}

TEST_F(ApplicationTest, MinimiseHidesTheApplicationsFormsAndRestoreBringsThemBack) {
    auto* Owned = new TForm(Application);
    // An earlier button that could take the focus by default, so that finding it on Other
    // afterwards shows it was kept.
    auto* Focused = new TButton(Owned);
    Focused->SetParent(Owned);
    auto* Other = new TButton(Owned);
    Other->SetParent(Owned);
    Owned->Show();
    Owned->Widget()->activateWindow();
    // The window system activates a window in its own time, and a control counts as focused once
    // its window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Owned->Widget()));
    Other->SetFocus();
    ASSERT_TRUE(Other->Focused());

    // The hook sees each command before the application's own handling.
    std::string Commands;
    Application->HookSystemCommand(Owned, [&](unsigned Command) {
        Commands += Command == SC_MINIMIZE ? "min" : "restore";
        Commands += Application->Minimized() ? "(minimised) " : " ";
    });
    Owned->Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(Application->Minimized());
    EXPECT_FALSE(Owned->Widget()->isVisible());
    Application->SystemCommand(SC_MINIMIZE);
    Owned->Perform(WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(Application->Minimized());
    EXPECT_TRUE(Owned->Widget()->isVisible());
    Application->Restore();
    // The first minimise finds the application not yet minimised. The second changes nothing but
    // still reaches the hook, as does the restore, which is seen while the application is still
    // minimised. Restore() on an application that is not minimised adds no entry.
    EXPECT_EQ(Commands, "min min(minimised) restore(minimised) ");
    // The focus waits there for the window's activation (which the offscreen
    // platform does not repeat for a window shown again).
    EXPECT_EQ(Owned->Widget()->focusWidget(), Other->Widget());

    // The hook is registered under the form's address, so it is removed before the form is
    // deleted.
    Application->UnhookSystemCommand(Owned);
    delete Owned;
}

struct MainForm : TForm {
    // The handler is set in the constructor so that it is in place when CreateForm reports the
    // creation.
    explicit MainForm(TComponent* AOwner) : TForm(AOwner) {
        OnCreate = [this](TObject*) { Created = true; };
    }
    bool Created = false;
};

// The only test that runs the message loop: once terminated, it stays so.
TEST_F(ApplicationTest, ClosingTheMainFormEndsTheMessageLoop) {
    MainForm* Main = nullptr;
    // CreateForm fills in the pointer, and the first form made this way becomes the main form.
    Application->CreateForm(Main);
    ASSERT_EQ(Application->MainForm(), Main);
    EXPECT_TRUE(Main->Created);
    // What waits for the first frame finds the window drawn; what is given later runs in the
    // next turn.
    std::string Order;
    // The outer callback runs with the window exposed and adds "drawn ". The inner one is
    // registered at that point but waits, so "queued " is added before "later". Closing the main
    // form from the inner callback is what lets Run() return.
    Application->AfterFirstFrame([&] {
        Order += Main->Widget()->windowHandle()->isExposed() ? "drawn " : "not drawn ";
        Application->AfterFirstFrame([&] {
            Order += "later";
            Main->Widget()->close(); // the window system's request
        });
        Order += "queued ";
    });
    // Nothing here shows the form, so finding it visible on the loop's first turns proves that
    // Run() did.
    QTimer::singleShot(0, [Main] { EXPECT_TRUE(Main->Widget()->isVisible()); });
    Application->Run();
    EXPECT_EQ(Order, "drawn queued later");
    EXPECT_FALSE(Main->Widget()->isVisible());
    auto* Second = new TForm(Application);
    // The main form is hidden by its closing but not destroyed, so the pointer is still good. A
    // later form does not take its place, not even once it is deleted: MainForm() is null from
    // then on.
    EXPECT_EQ(Application->MainForm(), Main);
    delete Main;
    EXPECT_EQ(Application->MainForm(), nullptr);
    delete Second;
}

} // namespace
