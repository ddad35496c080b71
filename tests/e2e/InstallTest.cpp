// What an installation puts in place: the desktop entry names the installed program, wherever
// the installation went, and starts it where the user is; the help document is in the
// program's data folder.
#include "tests/e2e/Command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> EntryKeys(const fs::path& File) {
    std::map<std::string, std::string> Keys;
    std::ifstream In(File);
    for (std::string Line; std::getline(In, Line);) {
        const size_t Equals = Line.find('=');
        if (Equals != std::string::npos)
            Keys[Line.substr(0, Equals)] = Line.substr(Equals + 1);
    }
    return Keys;
}

} // namespace

TEST(InstallTest, DesktopEntryNamesTheInstalledProgramAndHelpIsInItsDataFolder) {
    std::string Template = (fs::temp_directory_path() / "tesvar-install-XXXXXX").string();
    ASSERT_NE(mkdtemp(Template.data()), nullptr);
    const fs::path Prefix = fs::path(Template) / "prefix";
    RunChecked({TESVAR_CMAKE, "--install", TESVAR_BINARY_DIR, "--prefix", Prefix.string()});

    std::map<std::string, std::string> Entry =
        EntryKeys(Prefix / "share" / "applications" / "org.example.tesvar.Tesvar.desktop");
    EXPECT_EQ(Entry["Exec"], (Prefix / "bin" / "Tesvar").string());
    EXPECT_FALSE(Entry.contains("Path"));
    EXPECT_TRUE(fs::is_regular_file(fs::path(Entry["Exec"])));
    EXPECT_TRUE(fs::is_regular_file(Prefix / "share" / "tesvar" / "help.htm"));
    EXPECT_TRUE(fs::is_regular_file(Prefix / "share/icons/hicolor/scalable/apps/tesvar.svg"));
    EXPECT_TRUE(fs::is_regular_file(Prefix / "share/icons/hicolor/256x256/apps/tesvar.png"));
    // Where the program looks for it: ../libexec/tesvar from its own folder.
    EXPECT_TRUE(fs::is_regular_file(Prefix / "libexec/tesvar/tesvar-clipboard-keeper"));
    if (!HasFailure())
        fs::remove_all(Template);
}
