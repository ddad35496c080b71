// The Debian package as a user gets it: what it holds and needs, what the desktop's and Debian's
// checkers say of it (Debian's hardening included), and its program unpacked elsewhere, which
// finds the packaged help document and whose window a dock ties to the desktop entry. The help
// button's request reaches a stand-in "xdg-open" that notes what it was asked to open.
#include "tests/e2e/DebianPackage.h"
#include "tests/e2e/TesvarTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Contents(const fs::path& File) {
    std::ifstream In(File);
    std::stringstream Text;
    Text << In.rdbuf();
    return Text.str();
}

// The value of a key in a desktop entry's main group.
std::string EntryValue(const fs::path& Entry, const std::string& Key) {
    std::ifstream In(Entry);
    for (std::string Line; std::getline(In, Line);)
        if (Line.starts_with(Key + "="))
            return Line.substr(Key.size() + 1);
    return {};
}

// The class half of a window's WM_CLASS ("instance", "class"), which docks match with an entry's
// StartupWMClass.
std::string WindowClass(WindowId Window) {
    const std::string Property = RunChecked({"xprop", "-id", std::to_string(Window), "WM_CLASS"});
    const size_t Comma = Property.find("\", \"");
    if (Comma == std::string::npos || !Property.ends_with("\"\n"))
        return "unreadable: " + Property;
    return Property.substr(Comma + 4, Property.size() - Comma - 6);
}

class PackageTest : public TesvarTest {
  protected:
    // Starts Program in the working folder, which has no help document, clicks the help button
    // and returns what the desktop was asked to open.
    std::string HelpOpenedBy(const fs::path& Program) {
        const fs::path Record = Scratch() / "opened";
        this->Program = std::make_unique<TesvarProcess>(TesvarProcess::Options{
            .ConfigDirs = ConfigDirs(),
            .WorkingDirectory = WorkFolder(),
            .Scratch = Scratch(),
            .Program = Program,
            .Environment = {{"PATH", PathWithRecordingOpener(Scratch() / "bin", Record)}},
        });
        std::optional<WindowId> Window = this->Program->WaitForMainWindow();
        EXPECT_TRUE(Window) << "the main window did not appear";
        if (!Window)
            return {};
        this->Program->Click(Places::Help);
        EXPECT_TRUE(WaitUntil([&] { return fs::exists(Record); })) << "nothing was opened";
        return Contents(Record);
    }
};

TEST_F(PackageTest, HoldsEverythingPassesTheCheckersAndItsProgramFindsItsHelp) {
    const fs::path Deb = MakePackage(Scratch() / "package");
    ASSERT_FALSE(Deb.empty()) << "no package was made";

    const std::string Listing = RunChecked({"dpkg-deb", "-c", Deb.string()});
    for (const char* File : {
             "./usr/bin/Tesvar",
             "./usr/share/applications/org.example.tesvar.Tesvar.desktop",
             "./usr/share/metainfo/org.example.tesvar.Tesvar.metainfo.xml",
             "./usr/share/man/man1/Tesvar.1.gz",
             "./usr/share/man/ru/man1/Tesvar.1.gz",
             "./usr/share/man/man1/tesvar-convert.1.gz",
             "./usr/share/man/ru/man1/tesvar-convert.1.gz",
             "./usr/share/locale/ru/LC_MESSAGES/tesvar-convert.mo",
             "./usr/share/icons/hicolor/scalable/apps/tesvar.svg",
             "./usr/share/icons/hicolor/32x32/apps/tesvar.png",
             "./usr/share/icons/hicolor/256x256/apps/tesvar.png",
             "./usr/share/tesvar/help.htm",
             "./usr/share/doc/tesvar/copyright",
         })
        EXPECT_NE(Listing.find(std::string(File) + "\n"), std::string::npos) << File;

    const std::string Depends = RunChecked({"dpkg-deb", "-f", Deb.string(), "Depends"});
    for (const char* Package : {"libqt6widgets6", "qt6-qpa-plugins", "fonts-liberation2"})
        EXPECT_NE(Depends.find(Package), std::string::npos) << Package << " in " << Depends;
    EXPECT_EQ(RunChecked({"dpkg-deb", "-f", Deb.string(), "Recommends"}),
              "qt6-translations-l10n, qt6-wayland, xdg-utils\n");

    const fs::path Unpacked = Scratch() / "unpacked";
    RunChecked({"dpkg-deb", "-x", Deb.string(), Unpacked.string()});
    RunChecked({"desktop-file-validate",
                (Unpacked / "usr/share/applications/org.example.tesvar.Tesvar.desktop").string()});
    RunChecked({"appstreamcli", "validate", "--no-net",
                (Unpacked / "usr/share/metainfo/org.example.tesvar.Tesvar.metainfo.xml").string()});
    // Hardening tags are informational: shown only on request.
    const CommandResult Lintian =
        RunCommand({"lintian", "--display-info", "--tag-display-limit", "0", Deb.string()});
    EXPECT_EQ(Lintian.ExitCode, 0) << Lintian.Err;
    EXPECT_EQ(Lintian.Out, "") << "a package without hardening comes from a build configured "
                                  "without -DTESVAR_HARDENING=ON, which ./test gives";

    EXPECT_EQ(HelpOpenedBy(Unpacked / "usr/bin/Tesvar"),
              "file://" + (Unpacked / "usr/share/tesvar/help.htm").string() + "\n");
    EXPECT_EQ(WindowClass(Program->MainWindow()),
              EntryValue(Unpacked / "usr/share/applications/org.example.tesvar.Tesvar.desktop",
                         "StartupWMClass"));
}

// The program in the build tree finds the help document as an installed one does.
TEST_F(PackageTest, TheBuiltProgramFindsItsHelp) {
    EXPECT_EQ(HelpOpenedBy(TESVAR_PROGRAM),
              "file://" + std::string(TESVAR_BINARY_DIR) + "/share/tesvar/help.htm\n");
}

} // namespace
