// Per-user settings files: values as written, defaults for what is missing, and no mixing
// with the machine-wide store.
#include "platform/desktop/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <thread>

namespace {

class UserSettingsTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(User.isValid());
        ASSERT_TRUE(System.isValid());
        qputenv("XDG_CONFIG_HOME", User.path().toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", System.path().toLocal8Bit());
    }
    void TearDown() override {
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_CONFIG_DIRS");
    }

    static void Write(const QString& Folder, const QString& File, const QByteArray& Text) {
        QDir().mkpath(Folder + "/Morvelt");
        QFile Out(Folder + "/Morvelt/" + File);
        ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
        Out.write(Text);
    }

    static AnsiString Read(const AnsiString& Key) {
        return ReadUserSetting("Morvelt", "Tesvar-shortcuts", Key, "default");
    }

    QTemporaryDir User;
    QTemporaryDir System;
};

TEST_F(UserSettingsTest, ValuesAsWrittenAndTheDefaultForWhatIsMissing) {
    EXPECT_EQ(Read("Command1"), "default") << "no file";
    Write(User.path(), "Tesvar-shortcuts.conf",
          "[General]\nCommand1=Shift+Pause\nCommand2=\nCommand3=Ctrl+,\n"
          "Command4=\"Ctrl+Alt+F5\"\n");
    const struct {
        const char* Key;
        const char* Expected;
    } Cases[] = {
        {"Command1", "Shift+Pause"}, {"Command2", ""}, // empty stays empty: the command has no key
        {"Command3", "Ctrl+,"},      {"Command4", "Ctrl+Alt+F5"},
        {"Command5", "default"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(Read(Case.Key), Case.Expected) << Case.Key;
    EXPECT_EQ(ReadUserSettings("Morvelt", "Tesvar-shortcuts"),
              (std::map<AnsiString, AnsiString>{{"Command1", "Shift+Pause"},
                                                {"Command2", ""},
                                                {"Command3", "Ctrl+,"},
                                                {"Command4", "Ctrl+Alt+F5"}}));
}

TEST_F(UserSettingsTest, OnlyTheUsersOwnFileIsRead) {
    Write(System.path(), "Tesvar.conf", "[General]\nCommand1=F1\n");
    Write(System.path(), "Tesvar-shortcuts.conf", "[General]\nCommand1=F2\n");
    Write(User.path(), "../Morvelt.conf", "[General]\nCommand1=F3\n");
    EXPECT_EQ(Read("Command1"), "default");
}

// Only a regular file is read, and never waited for: a FIFO (or a folder) in the file's place
// gives the defaults at once.
TEST_F(UserSettingsTest, WhatIsNoRegularFileGivesTheDefaultsWithoutWaiting) {
    QDir().mkpath(User.path() + "/Morvelt");
    const QByteArray Fifo = QFile::encodeName(User.path() + "/Morvelt/Tesvar-shortcuts.conf");
    ASSERT_EQ(::mkfifo(Fifo.constData(), 0600), 0);
    auto Answer = std::make_shared<std::promise<AnsiString>>();
    std::future<AnsiString> Read = Answer->get_future();
    // A reader that waits for ever is left behind rather than holding the test.
    std::thread([Answer] { Answer->set_value(UserSettingsTest::Read("Command1")); }).detach();
    ASSERT_EQ(Read.wait_for(std::chrono::seconds(20)), std::future_status::ready)
        << "the read waits for a writer";
    EXPECT_EQ(Read.get(), "default");

    ASSERT_EQ(::unlink(Fifo.constData()), 0);
    QDir().mkpath(User.path() + "/Morvelt/Tesvar-shortcuts.conf");
    EXPECT_EQ(UserSettingsTest::Read("Command1"), "default");
}

} // namespace
