// The tray icon: its wait for a tray, the minimise and restore commands it takes over, the
// clicks it reacts to, and its menu.
#include "platform/vcl/TrayIcon.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Seams.h"
#include "platform/vcl/internal/TrayClicks.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The application's main form, made once for the whole test program.
TForm* MainForm() {
    static TForm* Form = [] {
        TForm* Created = nullptr;
        Application->CreateForm(Created);
        Created->Show();
        return Created;
    }();
    return Form;
}

class TrayIconTest : public testing::Test {
  protected:
    void SetUp() override {
        Seams::SetTrayAvailable(true);
        Form = MainForm();
        Icon = std::make_unique<TTrayIcon>(Form);
        Icon->SetHide(true);
        Icon->SetRestoreOn(imDoubleClick);
        Icon->SetPopupMenuOn(imRightClickUp);
        Icon->OnRestore = [this](TObject* Sender) {
            Restores.push_back(Sender == Icon.get() && Form->Widget()->isVisible());
        };
        Icon->SetVisible(true);
    }
    void TearDown() override {
        Icon.reset();
        Application->Restore();
        Seams::SetTrayAvailable(std::nullopt);
    }

    TForm* Form = nullptr;
    std::unique_ptr<TTrayIcon> Icon;
    // For each OnRestore: whether it came from the icon with the window shown again.
    std::vector<bool> Restores;
};

TEST_F(TrayIconTest, WithoutATrayTheIconWaitsForOneAndSaysOnceWhenNoneCame) {
    Seams::SetTrayPatience(300ms);
    struct Waiting {
        explicit Waiting() {
            Icon.OnTrayMissing = [this](TObject* Sender) { Missing += Sender == &Icon; };
        }
        TTrayIcon Icon{nullptr};
        int Missing = 0;
    };
    Seams::SetTrayAvailable(false);
    Waiting Late;
    Late.Icon.SetVisible(true);
    EXPECT_TRUE(Late.Icon.Visible());
    EXPECT_FALSE(Late.Icon.InTray());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Late.Missing == 1; }));
    // However late, a tray gets the icon; the report stays the only one.
    Seams::SetTrayAvailable(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Late.Icon.InTray(); }));
    EXPECT_EQ(Late.Missing, 1);

    // A tray that comes within the patience is no missing tray.
    Seams::SetTrayAvailable(false);
    Waiting Soon;
    Soon.Icon.SetVisible(true);
    Seams::SetTrayAvailable(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Soon.Icon.InTray(); }));
    QTest::qWait(500);
    EXPECT_EQ(Soon.Missing, 0);
    Seams::SetTrayPatience(std::nullopt);
}

TEST_F(TrayIconTest, AnIconWithoutAPictureCannotBeShown) {
    const QIcon Picture = QApplication::windowIcon();
    QApplication::setWindowIcon(QIcon());
    TTrayIcon Blank(nullptr);
    EXPECT_EQ(MessageOf<Exception>([&] { Blank.SetVisible(true); }),
              "Cannot Create System Shell Notification Icon");
    QApplication::setWindowIcon(Picture);
    EXPECT_FALSE(Blank.Visible());
    EXPECT_TRUE(Icon->Visible());
}

// Without a tray the taskbar entry is the way back: the window is iconified, not hidden, and
// bringing it back restores as the icon does.
TEST_F(TrayIconTest, WithoutATrayAMinimiseKeepsTheTaskbarEntry) {
    Seams::SetTrayAvailable(false);
    Form->Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(Application->Minimized());
    EXPECT_TRUE(Form->Widget()->isVisible());
    EXPECT_TRUE(Form->Widget()->isMinimized());
    Application->SystemCommand(SC_RESTORE);
    EXPECT_FALSE(Form->Widget()->isMinimized());
    EXPECT_EQ(Restores, std::vector<bool>{true});
}

TEST_F(TrayIconTest, MinimiseCommandsGoIntoTheTrayAndRestoreComesBack) {
    Application->SystemCommand(SC_MINIMIZE);
    EXPECT_TRUE(Application->Minimized());
    EXPECT_FALSE(Form->Widget()->isVisible());
    EXPECT_TRUE(Restores.empty());

    Application->SystemCommand(SC_RESTORE);
    EXPECT_FALSE(Application->Minimized());
    EXPECT_EQ(Restores, std::vector<bool>{true});

    // Through the form, as the program's own "minimise" button sends it.
    Form->Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_FALSE(Form->Widget()->isVisible());
    Icon->Restore();
    EXPECT_EQ(Restores, (std::vector<bool>{true, true}));
}

TEST_F(TrayIconTest, ATrayThatGoesAwayBringsTheHiddenWindowBack) {
    Application->SystemCommand(SC_MINIMIZE);
    ASSERT_FALSE(Form->Widget()->isVisible());
    // While the tray is there, the window stays in it, however often the icon looks.
    const int Looks = Seams::TrayLooks();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Seams::TrayLooks() >= Looks + 2; }));
    EXPECT_TRUE(Application->Minimized());

    Seams::SetTrayAvailable(false);
    EXPECT_TRUE(QTest::qWaitFor([] { return !Application->Minimized(); }));
    EXPECT_EQ(Restores, std::vector<bool>{true});
}

TEST_F(TrayIconTest, ARemovedIconTakesNoMoreCommands) {
    Icon.reset();
    Application->SystemCommand(SC_MINIMIZE);
    Application->SystemCommand(SC_RESTORE);
    EXPECT_TRUE(Restores.empty());
    EXPECT_TRUE(Form->Widget()->isVisible());
}

TEST_F(TrayIconTest, OnlyADoubleClickAndTheContextRequestMeanSomething) {
    struct Case {
        std::vector<QSystemTrayIcon::ActivationReason> Reasons;
        std::vector<TTrayIconMessage> Messages;
    };
    const std::vector<Case> Cases = {
        // A double-click on an XEmbed tray: a click, then the double-click.
        {{QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick}, {imClick, imDoubleClick}},
        // Two clicks in quick succession from a StatusNotifier host; a third starts anew.
        {{QSystemTrayIcon::Trigger, QSystemTrayIcon::Trigger, QSystemTrayIcon::Trigger},
         {imClick, imDoubleClick, imClick}},
        {{QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick, QSystemTrayIcon::Trigger},
         {imClick, imDoubleClick, imClick}},
        {{QSystemTrayIcon::Context}, {imRightClickUp}},
        {{QSystemTrayIcon::MiddleClick, QSystemTrayIcon::Unknown}, {imNone, imNone}},
        // Middle clicks: a StatusNotifier host's secondary activations, or on an XEmbed tray
        // a click before the double-click over the icon.
        {{QSystemTrayIcon::MiddleClick, QSystemTrayIcon::MiddleClick, QSystemTrayIcon::MiddleClick},
         {imNone, imDoubleClick, imNone}},
        {{QSystemTrayIcon::MiddleClick, QSystemTrayIcon::DoubleClick, QSystemTrayIcon::MiddleClick},
         {imNone, imDoubleClick, imNone}},
        // Clicks of two buttons are no double-click.
        {{QSystemTrayIcon::MiddleClick, QSystemTrayIcon::Trigger}, {imNone, imClick}},
        {{QSystemTrayIcon::Trigger, QSystemTrayIcon::MiddleClick}, {imClick, imNone}},
    };
    for (const Case& C : Cases) {
        TrayClicks Clicks;
        std::vector<TTrayIconMessage> Messages;
        for (QSystemTrayIcon::ActivationReason Reason : C.Reasons) {
            Messages.push_back(Clicks.Message(Reason));
        }
        EXPECT_EQ(Messages, C.Messages);
    }

    // Clicks further apart than the double-click time stay single clicks.
    TrayClicks Slow;
    EXPECT_EQ(Slow.Message(QSystemTrayIcon::Trigger), imClick);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    EXPECT_EQ(Slow.Message(QSystemTrayIcon::Trigger), imClick);
}

TEST_F(TrayIconTest, TheMenuOpensAtThePointerAndRunsTheChosenItem) {
    TPopupMenu Menu(nullptr);
    auto* Item = new TMenuItem(&Menu);
    Item->SetCaption("Пункт");
    int Clicks = 0;
    Item->OnClick = [&](TObject*) { ++Clicks; };
    Menu.Add(Item);
    Icon->SetPopupMenu(&Menu);

    QCursor::setPos(200, 150);
    QPoint Shown;
    QTimer::singleShot(0, [&] {
        QWidget* Popup = QApplication::activePopupWidget();
        ASSERT_NE(Popup, nullptr);
        Shown = Popup->pos();
        QTest::keyClick(Popup, Qt::Key_Down);
        QTest::keyClick(Popup, Qt::Key_Return);
    });
    Icon->ShowMenu();
    EXPECT_EQ(Shown, QCursor::pos());
    EXPECT_EQ(Clicks, 1);
}

} // namespace
