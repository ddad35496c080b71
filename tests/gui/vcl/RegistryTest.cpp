// Registry keys and string values over the settings store, virtualised per user, whose
// machine-wide and per-user folders the tests move to temporary folders.
#include "platform/vcl/Registry.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

class RegistryTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(System.isValid());
        ASSERT_TRUE(User.isValid());
        UseStoreFolders(System.path(), User.path());
    }
    void TearDown() override {
        qunsetenv("XDG_CONFIG_DIRS");
        qunsetenv("XDG_CONFIG_HOME");
    }

    // The platform's folders of settings files: the machine's, the user's.
    static void UseStoreFolders(const QString& Machine, const QString& OwnUser) {
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(Machine));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(OwnUser));
    }

    // The program's way to its key: one level at a time, creating the last two.
    static void OpenProgramKey(TRegistry& Registry) {
        Registry.SetRootKey(HKEY_LOCAL_MACHINE);
        Registry.OpenKey("Software", false);
        Registry.OpenKey("Morvelt", true);
        Registry.OpenKey("Tesvar", true);
    }

    // The program's first start against the store, meant for a child process: nothing may be
    // read, and the default is written. A read that blocks ends the child, and the test fails
    // instead of hanging.
    static void FirstStart() {
        ::alarm(20);
        TRegistry Registry;
        OpenProgramKey(Registry);
        if (!Registry.ReadString("Left").empty()) {
            throw Exception("a value was read");
        }
        Registry.WriteString("Left", "10");
    }

    // Writes a line into the program's machine-wide settings file as an administrator would.
    void PutLine(const char* Line) {
        QDir().mkpath(System.path() + "/Morvelt");
        QFile File(System.path() + "/Morvelt/Tesvar.conf");
        ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Append));
        File.write(QByteArray(Line) + "\n");
    }

    // The program's settings files themselves: the user's own, where values are written, and the
    // machine-wide one.
    QSettings ProgramStore() const {
        return QSettings(User.path() + "/Morvelt/Tesvar.conf", QSettings::IniFormat);
    }
    QSettings MachineStore() const {
        return QSettings(System.path() + "/Morvelt/Tesvar.conf", QSettings::IniFormat);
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
    EXPECT_TRUE(QFile::exists(User.path() + "/Morvelt/Tesvar.conf"));
    EXPECT_FALSE(QFile::exists(System.path() + "/Morvelt"));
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
    // The organisation's key is a folder: it holds no values of its own.
    ASSERT_TRUE(Registry.OpenKey("Software\\Morvelt", true));
    EXPECT_EQ(MessageOf<ERegistryException>([&] { Registry.WriteString("Left", "organisation"); }),
              "Failed to set data for 'Left'");
    EXPECT_EQ(Registry.ReadString("Left"), "");
    EXPECT_TRUE(QDir(User.path()).entryList({"*.conf"}).isEmpty());
    ASSERT_TRUE(Registry.OpenKey("Tesvar", true));
    Registry.WriteString("Left", "program");
    ASSERT_TRUE(Registry.OpenKey("\\Software\\Morvelt", false));
    EXPECT_EQ(Registry.ReadString("Left"), "");

    // The current user's root is the user's store alone: nothing comes from the machine's.
    PutLine("Top=machine");
    Registry.SetRootKey(HKEY_CURRENT_USER);
    EXPECT_EQ(Registry.ReadString("Left"), "");
    ASSERT_TRUE(Registry.OpenKey("Software\\Morvelt\\Tesvar", false));
    EXPECT_EQ(Registry.ReadString("Left"), "program");
    EXPECT_EQ(Registry.ReadString("Top"), "");
}

TEST_F(RegistryTest, TheMachinesValuesAreReadUntilTheUsersOwnReplaceThem) {
    PutLine("Left=300");
    PutLine("Top=40");
    const QFile::Permissions Preset = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(System.path() + "/Morvelt/Tesvar.conf", Preset);
    {
        TRegistry Registry;
        // Without creating, too: the machine's key is there.
        Registry.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(Registry.OpenKey("Software\\Morvelt\\Tesvar", false));
        EXPECT_EQ(Registry.ReadString("Left"), "300");
        Registry.WriteString("Left", "5");
        EXPECT_EQ(Registry.ReadString("Left"), "5");
        EXPECT_EQ(Registry.ReadString("Top"), "40");
    }
    EXPECT_EQ(ProgramStore().value("Left").toString(), "5");
    EXPECT_FALSE(ProgramStore().contains("Top"));
    EXPECT_EQ(MachineStore().value("Left").toString(), "300");

    // A user's empty value is the user's: the machine's is not read behind it.
    TRegistry Registry;
    OpenProgramKey(Registry);
    Registry.WriteString("Top", "");
    EXPECT_EQ(Registry.ReadString("Top"), "");
}

// The machine-wide store is only read: one that is no usable file presets nothing, never blocks,
// and keeps the user's own store working.
TEST_F(RegistryTest, AMachineStoreThatIsNoUsableFileIsPassedOver) {
    ASSERT_TRUE(QDir(System.path()).mkdir("Morvelt"));
    ::chmod(QFile::encodeName(User.path()), 0777);
    const QByteArray Fifo = QFile::encodeName(System.path() + "/Morvelt/Tesvar.conf");
    ASSERT_EQ(::mkfifo(Fifo, 0666), 0);
    EXPECT_EQ(RunInChild(FirstStart, ChildUser::Same), "");
    EXPECT_EQ(ProgramStore().value("Left").toString(), "10");

    // One this user may not read.
    QFile::remove(QFile::decodeName(Fifo));
    PutLine("Left=300");
    ::chmod(Fifo, 0600);
    QFile::remove(User.path() + "/Morvelt/Tesvar.conf");
    QDir(User.path()).rmdir("Morvelt");
    EXPECT_EQ(RunInChild(FirstStart, ChildUser::Unprivileged), "");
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
        EXPECT_EQ(MessageOf<ERegistryException>([&] { Registry.ReadString(Name); }),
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
    UseStoreFolders(System.path(), Blocker);

    TRegistry Registry;
    OpenProgramKey(Registry);
    EXPECT_FALSE(Registry.OpenKey("Tesvar", true));
    EXPECT_EQ(Registry.ReadString("Left"), "");
    EXPECT_EQ(MessageOf<ERegistryException>([&] { Registry.WriteString("Left", "10"); }),
              "Failed to set data for 'Left'");

    // No key open at all: the same.
    Registry.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_EQ(Registry.ReadString("Top"), "");
    EXPECT_EQ(MessageOf<ERegistryException>([&] { Registry.WriteString("Top", "10"); }),
              "Failed to set data for 'Top'");
}

// The program's start against a user's settings file that cannot be used: the write of the
// default "Left" fails, at once, and no other file is read or written in its place.
TEST_F(RegistryTest, AStoreFileThatIsNoUsableFileOpensNoKeyAndNeverBlocks) {
    struct Case {
        const char* Kind;
        std::function<bool(const QByteArray& Path)> Make;
        ChildUser User;
    };
    const Case Cases[] = {
        {"FIFO", [](const QByteArray& Path) { return ::mkfifo(Path, 0666) == 0; }, ChildUser::Same},
        {"socket",
         [](const QByteArray& Path) {
             sockaddr_un Address{};
             Address.sun_family = AF_UNIX;
             std::strncpy(Address.sun_path, Path.constData(), sizeof Address.sun_path - 1);
             const int Socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
             const bool Bound =
                 ::bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof Address) == 0;
             ::close(Socket);
             return Bound;
         },
         ChildUser::Same},
        {"folder", [](const QByteArray& Path) { return ::mkdir(Path, 0777) == 0; },
         ChildUser::Same},
        {"file of mode 000",
         [](const QByteArray& Path) {
             QFile File(QFile::decodeName(Path));
             return File.open(QIODevice::WriteOnly) && File.write("[General]\nLeft=5\n") > 0 &&
                    ::chmod(Path, 0) == 0;
         },
         ChildUser::Unprivileged},
    };
    for (const Case& C : Cases) {
        QTemporaryDir Own;
        // Everyone may write the folders: only the file itself is in the way.
        ASSERT_TRUE(QDir(Own.path()).mkdir("Morvelt"));
        for (const QString& Folder : {Own.path(), Own.path() + "/Morvelt"})
            ::chmod(QFile::encodeName(Folder), 0777);
        const QByteArray File = QFile::encodeName(Own.path() + "/Morvelt/Tesvar.conf");
        ASSERT_TRUE(C.Make(File)) << C.Kind;
        struct stat Before {};
        ::stat(File, &Before);
        UseStoreFolders(System.path(), Own.path());

        const AnsiString Outcome = RunInChild(FirstStart, C.User);
        EXPECT_EQ(Outcome, "Failed to set data for 'Left'") << C.Kind;
        EXPECT_EQ(QDir(Own.path() + "/Morvelt")
                      .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"Tesvar.conf"})
            << C.Kind;
        EXPECT_TRUE(QDir(Own.path()).entryList({"*.conf"}).isEmpty()) << C.Kind;
        EXPECT_FALSE(QFile::exists(System.path() + "/Morvelt")) << C.Kind;
        struct stat After {};
        ::stat(File, &After);
        EXPECT_EQ(After.st_mode, Before.st_mode) << C.Kind;
        EXPECT_EQ(After.st_size, Before.st_size) << C.Kind;
    }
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
