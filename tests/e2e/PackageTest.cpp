// The Debian package as a user gets it: what it holds, what the desktop's and Debian's checkers
// say of it, and its program unpacked elsewhere, which finds the packaged help document. The
// help button's request reaches a stand-in "xdg-open" that notes what it was asked to open.
#include "tests/e2e/TesvarTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Makes the package with the build's own CPack settings into Folder; its path, or "" when
// that failed.
fs::path MakePackage(const fs::path& Folder) {
    RunChecked({TESVAR_CPACK, "-G", "DEB", "-B", Folder.string(), "--config",
                std::string(TESVAR_BINARY_DIR) + "/CPackConfig.cmake"});
    for (const fs::directory_entry& Entry : fs::directory_iterator(Folder))
        if (Entry.path().extension() == ".deb")
            return Entry.path();
    return {};
}

std::string Contents(const fs::path& File) {
    std::ifstream In(File);
    std::stringstream Text;
    Text << In.rdbuf();
    return Text.str();
}

// A program named xdg-open, first on the PATH, that appends what it is given to Record.
std::string PathWithRecordingOpener(const fs::path& Folder, const fs::path& Record) {
    fs::create_directories(Folder);
    const fs::path Opener = Folder / "xdg-open";
    std::ofstream(Opener) << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << Record.string() << "'\n";
    fs::permissions(Opener, fs::perms::owner_all);
    return Folder.string() + ":" + std::getenv("PATH");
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
             "./usr/share/icons/hicolor/scalable/apps/tesvar.svg",
             "./usr/share/icons/hicolor/32x32/apps/tesvar.png",
             "./usr/share/icons/hicolor/256x256/apps/tesvar.png",
             "./usr/share/tesvar/help.htm",
             "./usr/share/doc/tesvar/copyright",
         })
        EXPECT_NE(Listing.find(std::string(File) + "\n"), std::string::npos) << File;

    const std::string Control = RunChecked({"dpkg-deb", "-f", Deb.string()});
    EXPECT_NE(Control.find("\nRecommends: qt6-translations-l10n\n"), std::string::npos) << Control;
    EXPECT_NE(Control.find("libqt6widgets6"), std::string::npos) << Control;

    const fs::path Unpacked = Scratch() / "unpacked";
    RunChecked({"dpkg-deb", "-x", Deb.string(), Unpacked.string()});
    RunChecked({"desktop-file-validate",
                (Unpacked / "usr/share/applications/org.example.tesvar.Tesvar.desktop").string()});
    RunChecked({"appstreamcli", "validate", "--no-net",
                (Unpacked / "usr/share/metainfo/org.example.tesvar.Tesvar.metainfo.xml").string()});
    const CommandResult Lintian = RunCommand({"lintian", "--no-tag-display-limit", Deb.string()});
    EXPECT_EQ(Lintian.Out.find("E: "), std::string::npos) << Lintian.Out << Lintian.Err;

    EXPECT_EQ(HelpOpenedBy(Unpacked / "usr/bin/Tesvar"),
              "file://" + (Unpacked / "usr/share/tesvar/help.htm").string() + "\n");
}

// The program in the build tree finds the help document as an installed one does.
TEST_F(PackageTest, TheBuiltProgramFindsItsHelp) {
    EXPECT_EQ(HelpOpenedBy(TESVAR_PROGRAM),
              "file://" + std::string(TESVAR_BINARY_DIR) + "/share/tesvar/help.htm\n");
}

} // namespace
