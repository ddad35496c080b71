// What a shell request opens, and the seam that answers it in tests.
#include "platform/vcl/Shell.h"
#include "platform/vcl/Seams.h"
#include "platform/vcl/internal/ShellTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Relative names resolve against the process-wide working folder, so the test moves into an empty
// temporary one to know the expected path. ASSERT_TRUE returns at once, but it stands before the
// move, so a failure there leaves the working folder as it was.
TEST(ShellTest, ANameOpensAsALocalFileAndAnAddressAsItIs) {
    QTemporaryDir Current;
    ASSERT_TRUE(Current.isValid());
    const QString Before = QDir::currentPath();
    QDir::setCurrent(Current.path());

    struct Case {
        const char* File;
        const char* Directory;
        QString Expected;
    };
    // A null and an empty directory both mean the working folder. A given one is joined and
    // tidied: ../up.htm against /usr/share/tesvar climbs one level to /usr/share/up.htm. C: does
    // not count as an address scheme, so C:help.htm stays a plain file name under /d.
    const std::vector<Case> Cases = {
        {"help.htm", nullptr, "file://" + Current.path() + "/help.htm"},
        {"help.htm", "", "file://" + Current.path() + "/help.htm"},
        {"help.htm", "/usr/share/tesvar", "file:///usr/share/tesvar/help.htm"},
        {"../up.htm", "/usr/share/tesvar", "file:///usr/share/up.htm"},
        {"/etc/hosts", "/usr/share/tesvar", "file:///etc/hosts"},
        {"с пробелом.htm", "/папка", QUrl::fromLocalFile("/папка/с пробелом.htm").toString()},
        {"http://host.example", nullptr, "http://host.example"},
        {"https://host.example/a?b=c", "/usr", "https://host.example/a?b=c"},
        {"C:help.htm", "/d", "file:///d/C:help.htm"},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(ShellTarget(C.File, C.Directory, "/nowhere").toString(), C.Expected) << C.File;
    }
    // Moving back has to happen before Current goes out of scope, which deletes its folder and
    // would leave later tests in a folder that is gone.
    QDir::setCurrent(Before);
}

// A relative name the working folder lacks comes from the program's data folder, if there;
// the working folder, a given folder and an absolute name keep their say.
TEST(ShellTest, ADocumentMissingFromTheWorkingFolderComesFromTheDataFolder) {
    QTemporaryDir Current, Data;
    ASSERT_TRUE(Current.isValid() && Data.isValid());
    // both.htm exists in both folders, help.htm and sub/page.htm only in the data folder, and
    // missing.htm in neither. Opening for writing creates the empty file but not its parent
    // folder, hence mkpath for sub.
    for (const QString& File : {Current.filePath("both.htm"), Data.filePath("both.htm"),
                                Data.filePath("help.htm"), Data.filePath("sub/page.htm")}) {
        QDir().mkpath(QFileInfo(File).path());
        QFile Made(File);
        ASSERT_TRUE(Made.open(QIODevice::WriteOnly));
    }
    const QString Before = QDir::currentPath();
    QDir::setCurrent(Current.path());

    struct Case {
        const char* File;
        const char* Directory;
        QString Expected;
    };
    const std::vector<Case> Cases = {
        {"help.htm", nullptr, Data.filePath("help.htm")},
        {"help.htm", "", Data.filePath("help.htm")},
        {"sub/page.htm", nullptr, Data.filePath("sub/page.htm")},
        {"both.htm", nullptr, Current.filePath("both.htm")},
        {"missing.htm", nullptr, Current.filePath("missing.htm")},
        {"help.htm", "/elsewhere", "/elsewhere/help.htm"},
        {"/elsewhere/help.htm", nullptr, "/elsewhere/help.htm"},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(ShellTarget(C.File, C.Directory, Data.path()), QUrl::fromLocalFile(C.Expected))
            << C.File;
    }
    QDir::setCurrent(Before);
}

TEST(ShellTest, TheSeamReceivesTheRequestAsGiven) {
    std::vector<Seams::ShellRequest> Requests;
    Seams::SetShellHandler([&](const Seams::ShellRequest& R) { Requests.push_back(R); });
    EXPECT_NE(ShellExecuteA(nullptr, "open", "help.htm", nullptr, nullptr, SW_SHOW), nullptr);
    EXPECT_NE(ShellExecuteA(nullptr, nullptr, "x", "-p", "/d", 1), nullptr);
    // The handler holds a reference to the local Requests, so it must be removed before the test
    // returns.
    Seams::SetShellHandler(nullptr);

    ASSERT_EQ(Requests.size(), 2u);
    EXPECT_EQ(Requests[0].Operation, "open");
    EXPECT_EQ(Requests[0].File, "help.htm");
    EXPECT_EQ(Requests[0].Parameters, "");
    EXPECT_EQ(Requests[0].Directory, "");
    EXPECT_EQ(Requests[0].ShowCmd, SW_SHOW);
    // A null operation arrives as an empty string, as the null parameters and directory did in the
    // first request.
    EXPECT_EQ(Requests[1].Operation, "");
    EXPECT_EQ(Requests[1].Parameters, "-p");
    EXPECT_EQ(Requests[1].Directory, "/d");
}

} // namespace
