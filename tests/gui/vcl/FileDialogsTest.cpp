// The real file dialogs, driven from a timer while they run modally: the filter, the options
// that Qt does not check itself, and the name each dialog remembers.
#include "platform/desktop/Translations.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Seams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <memory>
#include <optional>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace {

// Steps run one after the other whenever their window is the active modal one; each returns
// false while that is not so yet.
using Step = std::function<bool()>;

// Wraps an action as a step that waits for one kind of window. While no modal widget is active, or
// the active one is of another class, the cast gives null and the step returns false without
// acting, so Run tries it again on the next tick. A step meant for a message box therefore cannot
// act on the file dialog beneath it.
template <class Window> Step On(std::function<void(Window&)> Action) {
    return [Action] {
        auto* Active = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (Active == nullptr) {
            return false;
        }
        Action(*Active);
        return true;
    };
}

Step OnDialog(std::function<void(QFileDialog&)> Action) {
    return On<QFileDialog>(Action);
}
Step OnBox(std::function<void(QMessageBox&)> Action) {
    return On<QMessageBox>(Action);
}

// Types a name into the dialog and presses its accept button. The press comes from an event
// of its own: a question it raises runs a modal loop, in which the steps must go on.
Step Choose(const QString& Name) {
    // The name is copied into the step, because the step runs after Choose has returned, when the
    // caller's string may be gone.
    return OnDialog([Name](QFileDialog& Dialog) {
        // The line edit is found by its object name in Qt's own widget dialog. A native dialog has
        // no such child, and findChild would return null here.
        Dialog.findChild<QLineEdit*>("fileNameEdit")->setText(Name);
        // QFileDialog declares accept protected while QDialog has it public, hence the cast; the
        // call is virtual, so the derived version still runs. With the dialog as context object,
        // the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, &Dialog, [&Dialog] { static_cast<QDialog&>(Dialog).accept(); });
    });
}
Step Cancel() {
    return OnDialog([](QFileDialog& Dialog) { Dialog.reject(); });
}

class FileDialogsTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(Folder.isValid()); }
    // The flags must go before the fixture's members are destroyed: QTemporaryDir deletes the
    // folder in its destructor, and an immutable file or folder could not be removed.
    void TearDown() override {
        for (const QString& Path : Frozen) {
            SetImmutable(Path, false);
        }
    }

    // Runs the dialog while the steps answer it; a dialog left open is closed at the end.
    bool Run(TOpenDialog& Dialog, std::vector<Step> Steps) {
        // Index of the step to run next, and so also the number of steps done.
        std::size_t Next = 0;
        QElapsedTimer Clock;
        Clock.start();
        QTimer Timer;
        // The lambda refers to locals of this call. Timer is declared after them and so destroyed
        // first, which means that no tick can reach them once they are gone.
        QObject::connect(&Timer, &QTimer::timeout, [&] {
            // A tick runs at most one step, and Next moves on after the step has returned. A step
            // that ran a modal loop itself would still be the current one inside it, which is why
            // Choose defers its accept.
            if (Next < Steps.size() && Steps[Next]()) {
                ++Next;
            } else if (Clock.elapsed() > 10000 && QApplication::activeModalWidget() != nullptr) {
                // After ten seconds a tick that completes no step closes the active modal window,
                // a box before the dialog beneath it. Execute then returns instead of hanging the
                // test run.
                QApplication::activeModalWidget()->close();
            }
        });
        Timer.start(10);
        // Blocks until the dialog is closed; the timer's ticks are served by the modal loop inside
        // it.
        const bool Confirmed = Dialog.Execute();
        // This has to be an EXPECT: a fatal ASSERT returns without a value and does not compile in
        // a function returning bool.
        EXPECT_EQ(Next, Steps.size()) << "not every step was reached";
        return Confirmed;
    }

    // The text is stored before Then runs, since Then usually closes the box. The list is not
    // cleared between two Runs of one test, so its indexes go on counting.
    Step Remember(std::function<void(QMessageBox&)> Then) {
        return OnBox([this, Then](QMessageBox& Box) {
            BoxTexts.push_back(Box.text());
            Then(Box);
        });
    }
    Step Answer(QMessageBox::StandardButton Button) {
        // QMessageBox::button returns null for a button the box does not have, so a step must name
        // one that the expected box offers.
        return Remember([Button](QMessageBox& Box) { Box.button(Button)->click(); });
    }

    QString PathOf(const QString& Name) const { return Folder.filePath(Name); }
    // Creates an empty file, or empties an existing one. A failed ASSERT leaves just this helper;
    // the calling test is marked as failed but goes on.
    void Put(const QString& Name) {
        QFile File(PathOf(Name));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    }

    // Nothing, root included, may write an immutable file or create one in an immutable
    // folder; false where the file system or our rights do not allow the flag.
    bool Freeze(const QString& Path) {
        if (!SetImmutable(Path, true)) {
            return false;
        }
        // Noted after the flag was really set, so TearDown touches nothing that this test did not
        // freeze.
        Frozen.push_back(Path);
        return true;
    }
    static bool SetImmutable(const QString& Path, bool On) {
        // Opening for reading is enough for the flag calls and also works on a folder. Opening for
        // writing would fail on a file that is already immutable, and the flag could then never be
        // cleared.
        const int Fd = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_NONBLOCK);
        int Flags = 0;
        bool Done = Fd >= 0 && ::ioctl(Fd, FS_IOC_GETFLAGS, &Flags) == 0;
        // The other flags of the file are kept; one bit changes. If reading them failed, Done is
        // false and this made-up value is never written.
        Flags = On ? Flags | FS_IMMUTABLE_FL : Flags & ~FS_IMMUTABLE_FL;
        // Setting this flag needs a special privilege on Linux, so an ordinary user gets false
        // here even on a file system that supports it.
        Done = Done && ::ioctl(Fd, FS_IOC_SETFLAGS, &Flags) == 0;
        if (Fd >= 0) {
            ::close(Fd);
        }
        return Done;
    }

    QTemporaryDir Folder;
    std::vector<QString> Frozen;
    std::vector<QString> BoxTexts;
};

// With these options the tests expect a link's own path back, and a refusal for a missing file or
// folder.
constexpr TOpenOptions OpenOptions = ofHideReadOnly | ofNoValidate | ofPathMustExist |
                                     ofFileMustExist | ofNoDereferenceLinks | ofEnableSizing;
// Here a new name and an existing one each raise a question, and a write-protected place is
// refused.
constexpr TOpenOptions SaveOptions = ofHideReadOnly | ofNoValidate | ofPathMustExist |
                                     ofOverwritePrompt | ofCreatePrompt | ofNoReadOnlyReturn |
                                     ofNoTestFileCreate | ofEnableSizing;

TEST_F(FileDialogsTest, OpenOffersEveryFileReturnsALinkItselfAndRemembersIt) {
    Put("README");
    ASSERT_TRUE(QFile::link(PathOf("README"), PathOf("link")));
    TOpenDialog Dialog(nullptr);
    Dialog.SetFilter("Все файлы|*.*");
    Dialog.SetOptions(OpenOptions);

    QStringList Filters;
    // The first step just reads the filters and leaves the dialog open, so that the second finds
    // it still active.
    EXPECT_TRUE(Run(Dialog, {OnDialog([&](QFileDialog& Shown) { Filters = Shown.nameFilters(); }),
                             Choose(PathOf("link"))}));
    // In a VCL filter *.* means all files, but as a Qt pattern it would demand a dot and hide
    // README. Hence the expected plain asterisk.
    EXPECT_EQ(Filters, QStringList{"Все файлы (*)"});
    EXPECT_EQ(Dialog.FileName(), PathOf("link").toStdString());

    // The next time the same name is offered; a cancel keeps it.
    QStringList Offered;
    EXPECT_FALSE(Run(Dialog, {OnDialog([&](QFileDialog& Shown) {
                         Offered = Shown.selectedFiles();
                         Shown.reject();
                     })}));
    EXPECT_EQ(Offered, QStringList{PathOf("link")});
    EXPECT_EQ(Dialog.FileName(), PathOf("link").toStdString());
}

TEST_F(FileDialogsTest, OpenRefusesAMissingFileAndStaysOpen) {
    TOpenDialog Dialog(nullptr);
    Dialog.SetOptions(OpenOptions);
    // Each refusal returns to the same dialog, where the next Choose finds it again. The final
    // Cancel is what ends Execute, so the result is false.
    EXPECT_FALSE(
        Run(Dialog, {Choose(PathOf("missing.txt")), Answer(QMessageBox::Ok),
                     Choose(PathOf("elsewhere/missing.txt")), Answer(QMessageBox::Ok), Cancel()}));
    ASSERT_EQ(BoxTexts.size(), 2u);
    EXPECT_TRUE(BoxTexts[0].contains("File not found")) << BoxTexts[0].toStdString();
    EXPECT_TRUE(BoxTexts[1].contains("Directory not found")) << BoxTexts[1].toStdString();
    // A refused name must not be remembered.
    EXPECT_EQ(Dialog.FileName(), "");
}

TEST_F(FileDialogsTest, SaveAsksBeforeCreatingAndBeforeReplacing) {
    TSaveDialog Dialog(nullptr);
    Dialog.SetFilter("Все файлы|*.*");
    Dialog.SetOptions(SaveOptions);
    // "No" to creating goes back to the dialog.
    EXPECT_TRUE(Run(Dialog, {Choose(PathOf("new.txt")), Answer(QMessageBox::No),
                             Choose(PathOf("new.txt")), Answer(QMessageBox::Yes)}));
    EXPECT_EQ(Dialog.FileName(), PathOf("new.txt").toStdString());
    ASSERT_EQ(BoxTexts.size(), 2u);
    EXPECT_TRUE(BoxTexts[0].contains("new.txt does not exist")) << BoxTexts[0].toStdString();
    // "Yes" confirms the name and nothing more: the dialog itself does not create the file.
    EXPECT_FALSE(QFile::exists(PathOf("new.txt")));

    Put("old.txt");
    // An existing file raises one question, the one about replacing it.
    EXPECT_TRUE(Run(Dialog, {Choose(PathOf("old.txt")), Answer(QMessageBox::Yes)}));
    EXPECT_EQ(Dialog.FileName(), PathOf("old.txt").toStdString());
    // Two boxes from the first Run and one from this.
    ASSERT_EQ(BoxTexts.size(), 3u);
    EXPECT_TRUE(BoxTexts[2].contains("already exists")) << BoxTexts[2].toStdString();
}

TEST_F(FileDialogsTest, SaveRefusesAMissingFolderAndWriteProtectedPlaces) {
    TSaveDialog Dialog(nullptr);
    Dialog.SetOptions(SaveOptions);
    EXPECT_FALSE(
        Run(Dialog, {Choose(PathOf("nowhere/new.txt")), Answer(QMessageBox::Ok), Cancel()}));
    // With the folder missing there is one box, the refusal; the question about creating the file
    // does not come as well.
    ASSERT_EQ(BoxTexts.size(), 1u);
    EXPECT_TRUE(BoxTexts[0].contains("Directory not found")) << BoxTexts[0].toStdString();

    Put("fixed.txt");
    ASSERT_TRUE(QDir(Folder.path()).mkdir("fixed"));
    // If the file was frozen but the folder could not be, the file is already listed in Frozen,
    // and TearDown, which also runs after a skip, clears it.
    if (!Freeze(PathOf("fixed.txt")) || !Freeze(PathOf("fixed"))) {
        GTEST_SKIP() << "no immutable files here";
    }
    // Two ways of being protected: an existing file that is immutable itself, and a new name in an
    // immutable folder. Both must be refused with an OK box, not with a yes-or-no question, for
    // which Answer would find no OK button.
    EXPECT_FALSE(Run(Dialog, {Choose(PathOf("fixed.txt")), Answer(QMessageBox::Ok),
                              Choose(PathOf("fixed/new.txt")), Answer(QMessageBox::Ok), Cancel()}));
    ASSERT_EQ(BoxTexts.size(), 3u);
    EXPECT_TRUE(BoxTexts[1].contains("write protected")) << BoxTexts[1].toStdString();
    EXPECT_TRUE(BoxTexts[2].contains("write protected")) << BoxTexts[2].toStdString();
    EXPECT_EQ(Dialog.FileName(), "");
}

// Under a Russian locale Qt's own texts come from its catalogue and the dialog's two checks of
// our own are Russian too.
TEST_F(FileDialogsTest, UnderARussianLocaleEveryTextIsRussian) {
    // Stands before the menu and the dialog are made, so that their texts are looked up under the
    // Russian locale.
    const Translations Russian("ru_RU");
    QPlainTextEdit Editor;
    // Qt hands the ownership of this menu to the caller.
    const std::unique_ptr<QMenu> EditorMenu(Editor.createStandardContextMenu());
    // Undo is the first action. Its text may carry a shortcut after a tab, so just the beginning
    // is compared.
    EXPECT_TRUE(EditorMenu->actions().value(0)->text().startsWith("&Отменить действие"));

    QString LookIn;
    QStringList Buttons;
    TSaveDialog Dialog(nullptr);
    Dialog.SetOptions(SaveOptions);
    Put("fixed.txt");
    // This local hides the fixture's list of the same name; Freeze still adds the path to that
    // list.
    const bool Frozen = Freeze(PathOf("fixed.txt"));
    std::vector<Step> Steps = {
        OnDialog([&](QFileDialog& D) { LookIn = D.findChild<QLabel*>("lookInLabel")->text(); }),
        Choose(PathOf("nowhere/new.txt")), Answer(QMessageBox::Ok), Choose(PathOf("new.txt")),
        Remember([&](QMessageBox& Box) {
            for (QAbstractButton* Button : Box.buttons())
                Buttons << Button->text();
            Box.button(QMessageBox::No)->click();
        })};
    // Without the flag this name would raise the question about replacing instead of the refusal.
    // The step is therefore left out, and the remaining texts are still checked.
    if (Frozen)
        Steps.insert(Steps.end(), {Choose(PathOf("fixed.txt")), Answer(QMessageBox::Ok)});
    Steps.push_back(Cancel());
    EXPECT_FALSE(Run(Dialog, Steps));
    EXPECT_EQ(LookIn, "Перейти к:");
    EXPECT_EQ(Buttons.join('|'), "&Да|&Нет");
    ASSERT_EQ(BoxTexts.size(), Frozen ? 3u : 2u);
    // The box starts with the path of the temporary folder, which differs from run to run, so the
    // end is compared.
    EXPECT_TRUE(BoxTexts[0].endsWith("nowhere\nКаталог не найден.\nПроверьте правильность "
                                     "указанного имени каталога."))
        << BoxTexts[0].toStdString();
    EXPECT_EQ(BoxTexts[1], "new.txt не существует.\nСоздать его?");
    if (Frozen) {
        EXPECT_EQ(BoxTexts[2], "fixed.txt защищён от записи.\nВыберите другое имя файла.");
    }
}

TEST_F(FileDialogsTest, TheSeamAnswersInsteadOfTheDialog) {
    TSaveDialog Dialog(nullptr);
    Dialog.SetFileName("/offered.txt");
    std::vector<AnsiString> Seen;
    // A value stands for a confirmed dialog with that name, an empty optional for a cancelled one.
    // The handler refers to this variable, so the reset below changes its next answer.
    std::optional<AnsiString> Answer = "/chosen.txt";
    Seams::SetFileDialogHandler([&](const TOpenDialog& Shown) {
        Seen.push_back(Shown.FileName() + (Shown.IsSaveDialog() ? " save" : " open"));
        return Answer;
    });
    EXPECT_TRUE(Dialog.Execute());
    Answer.reset();
    EXPECT_FALSE(Dialog.Execute());
    // The handler refers to locals of this test and must not stay installed after they are gone.
    Seams::SetFileDialogHandler(nullptr);
    // The second entry shows that the first answer became the dialog's name and was offered again;
    // the cancel then left it in place.
    EXPECT_EQ(Seen, (std::vector<AnsiString>{"/offered.txt save", "/chosen.txt save"}));
    EXPECT_EQ(Dialog.FileName(), "/chosen.txt");
}

} // namespace
