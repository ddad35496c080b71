// What a shell request opens, and the seam that answers it in tests.
#include "platform/qt/Shell.h"
#include "platform/qt/Seams.h"
#include "platform/qt/internal/ShellTarget.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A plain name is joined to the request's directory, or to the current directory when that is null
// or empty, and the path is then cleaned: "../up.htm" under /usr/share/tesvar gives
// /usr/share/up.htm. "C:help.htm" counts as a name too, not as an address with the scheme "C".
TEST(ShellTest, ANameOpensAsALocalFileAndAnAddressAsItIs) {
    QTemporaryDir Current;
    ASSERT_TRUE(Current.isValid());
    const QString Before = QDir::currentPath();
    // The current directory belongs to the whole process, so it is put back at the end, before the
    // temporary folder goes. The loop uses EXPECT, which lets a failing row still reach that line.
    QDir::setCurrent(Current.path());

    struct Case {
        const char* File;
        const char* Directory;
        QString Expected;
    };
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
        EXPECT_EQ(ShellTarget(C.File, C.Directory).toString(), C.Expected) << C.File;
    }
    QDir::setCurrent(Before);
}

TEST(ShellTest, TheSeamReceivesTheRequestAsGiven) {
    std::vector<Seams::ShellRequest> Requests;
    Seams::SetShellHandler([&](const Seams::ShellRequest& R) { Requests.push_back(R); });
    EXPECT_NE(ShellExecuteA(nullptr, "open", "help.htm", nullptr, nullptr, SW_SHOW), nullptr);
    EXPECT_NE(ShellExecuteA(nullptr, nullptr, "x", "-p", "/d", 1), nullptr);
    // The handler refers to the local Requests, so it is taken out before the assertion below can
    // leave the test early.
    Seams::SetShellHandler(nullptr);

    ASSERT_EQ(Requests.size(), 2u);
    EXPECT_EQ(Requests[0].Operation, "open");
    EXPECT_EQ(Requests[0].File, "help.htm");
    // Null arguments reach the handler as empty strings.
    EXPECT_EQ(Requests[0].Parameters, "");
    EXPECT_EQ(Requests[0].Directory, "");
    EXPECT_EQ(Requests[0].ShowCmd, SW_SHOW);
    EXPECT_EQ(Requests[1].Operation, "");
    EXPECT_EQ(Requests[1].Parameters, "-p");
    EXPECT_EQ(Requests[1].Directory, "/d");
}

} // namespace
