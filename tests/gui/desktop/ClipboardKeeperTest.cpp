// Handing the clipboard to the keeper at exit, with stand-ins for the keeper: what it is given,
// and what the user is told when the clipboard cannot outlive the program.
#include "platform/clipboard/KeptClipboard.h"
#include "platform/desktop/ClipboardKeeper.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Optional;

// Matches only when there is a message and it holds both the fixed warning that the clipboard will
// be lost and the given reason.
testing::Matcher<const std::optional<std::string>&> Lost(const std::string& Why) {
    return Optional(AllOf(HasSubstr("Содержимое буфера обмена пропадёт с выходом программы: "),
                          HasSubstr(Why)));
}

// Each test starts with an image and a password manager's mark on the clipboard, and has a
// temporary folder of its own for the keeper scripts and the files they write.
class ClipboardKeeperTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        auto* Data = new QMimeData;
        Data->setData("image/png", QByteArray("\x89PNG\0\1", 6));
        Data->setData("x-kde-passwordManagerHint", "secret");
        // The clipboard takes ownership of Data, so nothing here deletes it.
        QGuiApplication::clipboard()->setMimeData(Data);
    }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    // A keeper that runs this shell script; it never takes the clipboard, which the offscreen
    // platform keeps in this process.
    std::string Keeper(const QByteArray& Script, const char* Name = "keeper") {
        // The same name overwrites the earlier script, so a test that needs two keepers at once
        // must name them apart.
        const QString Path = Folder.filePath(Name);
        QFile File(Path);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write("#!/bin/sh\n" + Script);
        File.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return QFile::encodeName(Path).toStdString();
    }

    std::string In(const char* Name) const {
        return QFile::encodeName(Folder.filePath(Name)).toStdString();
    }

    std::optional<std::string> HandOver(const std::string& KeeperFile) {
        return HandClipboardToKeeper(KeeperFile, [] { return true; });
    }

    QTemporaryDir Folder;
};

TEST_F(ClipboardKeeperTest, TheKeeperIsGivenEveryFormatOnItsInput) {
    const std::string Received = In("received");
    // The script reads its input to the end and then fails. The loss this reports is left aside,
    // as only the bytes received matter here.
    HandOver(Keeper("cat > '" + QByteArray::fromStdString(Received) + "'\nexit 1\n"));
    QFile File(QString::fromStdString(Received));
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const std::unique_ptr<QMimeData> Given = ReadKeptClipboard(File);
    ASSERT_TRUE(Given);
    const QMimeData& Ours = *QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(Given->formats(), Ours.formats());
    for (const QString& Format : Ours.formats())
        EXPECT_EQ(Given->data(Format), Ours.data(Format)) << Format.toStdString();
}

TEST_F(ClipboardKeeperTest, AKeeperThatDoesNotTakeTheClipboardIsReported) {
    // The three ways to fail: the file can't be started, the keeper exits by itself, or a signal
    // ends it. Both scripts are written before either runs, hence the second name.
    const struct {
        std::string Keeper;
        std::string Why;
    } Cases[] = {
        {In("missing"), In("missing") + " (No such file or directory)"},
        {Keeper("exit 1\n"), "завершился, не взяв его (код выхода 1)"},
        {Keeper("kill -KILL $$\n", "killed"), "завершился, не взяв его (сигнал 9)"},
    };
    for (const auto& Case : Cases)
        EXPECT_THAT(HandOver(Case.Keeper), Lost(Case.Why)) << Case.Keeper;
}

TEST_F(ClipboardKeeperTest, AKeeperThatNeverTakesOverIsEndedAndReported) {
    const std::string PidFile = In("pid");
    // With exec, sleep replaces the shell and keeps its process id, so the id in the file is that
    // of the process which has to be ended. Its 60 s far outlast the 5 s in the message.
    const std::optional<std::string> Told =
        HandOver(Keeper("echo $$ > '" + QByteArray::fromStdString(PidFile) + "'\nexec sleep 60\n"));
    EXPECT_THAT(Told, Lost("не взял его за 5 с"));
    QFile File(QString::fromStdString(PidFile));
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const pid_t Pid = File.readAll().trimmed().toInt();
    // An unreadable id becomes 0, and kill with 0 would address the test's own process group and
    // succeed.
    ASSERT_GT(Pid, 0);
    // Signal 0 only asks whether the process exists. One that has ended but hasn't been waited for
    // still does, so the keeper must be reaped too.
    EXPECT_NE(kill(Pid, 0), 0) << "the keeper still runs";
}

TEST_F(ClipboardKeeperTest, TooMuchForTheKeeperIsNotHandedOver) {
    auto* Data = new QMimeData;
    // Untouched pages: nothing is resident until written.
    Data->setData("image/png", QByteArray(KeptClipboardLimit + 1, Qt::Uninitialized));
    QGuiApplication::clipboard()->setMimeData(Data);
    const std::string Started = In("started");
    // The clipboard is one byte over the limit and the message says 257 MiB: the size is rounded
    // up, so that it doesn't read as equal to the 256 allowed.
    EXPECT_THAT(HandOver(Keeper("touch '" + QByteArray::fromStdString(Started) + "'\n")),
                Lost("в нём 257 МиБ, а помощник, который хранит буфер после выхода, берёт не "
                     "больше 256 МиБ"));
    // The script would have made this file, so its absence shows that the size is checked before a
    // keeper is started.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Started)));
}

TEST_F(ClipboardKeeperTest, AnEmptyClipboardNeedsNoKeeper) {
    QGuiApplication::clipboard()->clear();
    // Starting a missing keeper would give a message, so none means that it wasn't tried.
    EXPECT_EQ(HandOver(In("missing")), std::nullopt);
}

} // namespace
