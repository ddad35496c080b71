// Registry keys and string values over the settings store, which the tests move to
// temporary folders.
#include "platform/qt/Registry.h"
#include "ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

class RegistryTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(System.isValid());
        ASSERT_TRUE(User.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, System.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, User.path());
    }

    // The program's way to its key: one level at a time, creating the last two.
    static void OpenProgramKey(TRegistry& Registry) {
        Registry.SetRootKey(HKEY_LOCAL_MACHINE);
        Registry.OpenKey("Software", false);
        Registry.OpenKey("Morvelt", true);
        Registry.OpenKey("Tesvar", true);
    }

    // Writes a line into the program's settings file as someone editing it would.
    void PutLine(const char* Line) {
        QDir().mkpath(System.path() + "/Morvelt");
        QFile File(System.path() + "/Morvelt/Tesvar.conf");
        ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Append));
        File.write(QByteArray(Line) + "\n");
    }

    // The program's settings file itself, without the organisation's file behind it.
    QSettings ProgramStore() const {
        return QSettings(System.path() + "/Morvelt/Tesvar.conf", QSettings::IniFormat);
    }

    static AnsiString MessageOf(const std::function<void()>& Action) {
        try {
            Action();
        } catch (const ERegistryException& E) {
            return E.Message();
        }
        return "(nothing raised)";
    }

    QTemporaryDir System;
    QTemporaryDir User;
};

TEST_F(RegistryTest, TheProgramKeyIsCreatedAndKeepsItsValues) {
    {
        TRegistry Registry;
        OpenProgramKey(Registry);
        EXPECT_EQ(Registry.ReadString("Left"), "");
        Registry.WriteString("Left", "-20");
        Registry.WriteString("Top", "Текст");
    }
    EXPECT_TRUE(QFile::exists(System.path() + "/Morvelt/Tesvar.conf"));
    EXPECT_EQ(ProgramStore().value("Left").toString(), "-20");

    TRegistry Registry;
    Registry.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Registry.OpenKey("Software\\Morvelt\\Tesvar", false));
    EXPECT_EQ(Registry.ReadString("Left"), "-20");
    EXPECT_EQ(Registry.ReadString("Top"), "Текст");
    Registry.WriteString("Left", "300");
    EXPECT_EQ(Registry.ReadString("Left"), "300");
}

TEST_F(RegistryTest, KeysOpenRelativeToTheOpenKeyAndAMissingOneLeavesItOpen) {
    TRegistry Registry;
    Registry.SetRootKey(HKEY_LOCAL_MACHINE);
    // Without creating: only Software is there at first, and nothing beside it.
    EXPECT_FALSE(Registry.OpenKey("Morvelt", false));
    EXPECT_FALSE(Registry.OpenKey("System", true));
    ASSERT_TRUE(Registry.OpenKey("Software", false));
    EXPECT_FALSE(Registry.OpenKey("Morvelt\\Tesvar", false));
    ASSERT_TRUE(Registry.OpenKey("Morvelt\\Tesvar", true));
    Registry.WriteString("Left", "1");

    EXPECT_FALSE(Registry.OpenKey("Elsewhere", false));
    EXPECT_EQ(Registry.ReadString("Left"), "1");
    // A sub key is a group in the application's file; it exists once it holds a value.
    ASSERT_TRUE(Registry.OpenKey("Sub", true));
    Registry.WriteString("Deep", "2");
    EXPECT_EQ(ProgramStore().value("Sub/Deep").toString(), "2");
    // A leading backslash starts at the root again.
    ASSERT_TRUE(Registry.OpenKey("\\Software\\Morvelt\\Tesvar", false));
    EXPECT_EQ(Registry.ReadString("Left"), "1");
    EXPECT_EQ(Registry.ReadString("Deep"), "");
    EXPECT_TRUE(Registry.OpenKey("Sub", false));
    EXPECT_EQ(Registry.ReadString("Deep"), "2");
}

TEST_F(RegistryTest, ValuesBelongToTheirOwnKeyAndRoot) {
    TRegistry Registry;
    Registry.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Registry.OpenKey("Software\\Morvelt", true));
    Registry.WriteString("Left", "organisation");
    ASSERT_TRUE(Registry.OpenKey("Tesvar", true));
    EXPECT_EQ(Registry.ReadString("Left"), "");

    // The current user's root is a store of its own.
    Registry.SetRootKey(HKEY_CURRENT_USER);
    EXPECT_EQ(Registry.ReadString("Left"), "");
    ASSERT_TRUE(Registry.OpenKey("Software\\Morvelt\\Tesvar", true));
    Registry.WriteString("Left", "user");
    EXPECT_TRUE(QFile::exists(User.path() + "/Morvelt/Tesvar.conf"));
    EXPECT_FALSE(ProgramStore().contains("Left"));
}

TEST_F(RegistryTest, ReadingTellsMissingEmptyAndForeignValuesApart) {
    PutLine("Empty=");
    PutLine("Number=10");
    PutLine("List=a, b");
    PutLine("Binary=@ByteArray(xy)");
    PutLine("Point=@Point(1 2)");
    TRegistry Registry;
    OpenProgramKey(Registry);
    EXPECT_EQ(Registry.ReadString("Missing"), "");
    EXPECT_EQ(Registry.ReadString("Empty"), "");
    EXPECT_EQ(Registry.ReadString("Number"), "10");
    for (const char* Name : {"List", "Binary", "Point"}) {
        EXPECT_EQ(MessageOf([&] { Registry.ReadString(Name); }),
                  "Invalid data type for '" + AnsiString(Name) + "'");
    }
    // Writing replaces a value of any type by a string.
    Registry.WriteString("List", "x, y");
    EXPECT_EQ(Registry.ReadString("List"), "x, y");
}

TEST_F(RegistryTest, AStoreThatCannotBeWrittenOpensNoKey) {
    // A regular file where the store's folder would be: nothing can be created under it.
    const QString Blocker = System.path() + "/blocker";
    QFile File(Blocker);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.close();
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, Blocker);

    TRegistry Registry;
    OpenProgramKey(Registry);
    EXPECT_FALSE(Registry.OpenKey("Tesvar", true));
    EXPECT_EQ(Registry.ReadString("Left"), "");
    EXPECT_EQ(MessageOf([&] { Registry.WriteString("Left", "10"); }),
              "Failed to set data for 'Left'");

    // No key open at all: the same.
    Registry.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_EQ(Registry.ReadString("Top"), "");
    EXPECT_EQ(MessageOf([&] { Registry.WriteString("Top", "10"); }),
              "Failed to set data for 'Top'");
}

TEST_F(RegistryTest, AWriteThatFailsKeepsTheStoredValue) {
    {
        TRegistry Registry;
        OpenProgramKey(Registry);
        Registry.WriteString("Left", "stored");
    }
    // A full disk: the file cannot grow to hold the new value.
    const AnsiString Outcome = RunInChild(
        [] {
            TRegistry Registry;
            OpenProgramKey(Registry);
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit Limit{64, 64};
            ::setrlimit(RLIMIT_FSIZE, &Limit);
            try {
                Registry.WriteString("Left", AnsiString(200, 'x'));
            } catch (const ERegistryException& E) {
                if (Registry.ReadString("Left") != "stored") {
                    throw Exception("the unsaved value shows");
                }
                throw;
            }
        },
        ChildUser::Same);
    EXPECT_EQ(Outcome, "Failed to set data for 'Left'");
    EXPECT_EQ(ProgramStore().value("Left").toString(), "stored");
}

} // namespace
