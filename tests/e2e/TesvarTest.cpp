/*
 * Gives each test its own scratch folder and virtual desktop, and takes both down afterwards.
 * SetUp makes the folder first because the desktop's state goes under it. Programs are started
 * later on request, with empty path arguments replaced by folders inside the scratch folder.
 */
#include "tests/e2e/TesvarTest.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;

void TesvarTest::SetUp() {
    std::string Template = (fs::temp_directory_path() / "tesvar-e2e-XXXXXX").string();
    // mkdtemp replaces the X's in place, so FScratch is taken from Template only afterwards.
    ASSERT_NE(mkdtemp(Template.data()), nullptr);
    FScratch = Template;
    fs::create_directories(WorkFolder());
    Desktop = std::make_unique<VirtualDesktop>(DesktopTray(), FScratch / "desktop");
    ASSERT_TRUE(Desktop->Started());
}

void TesvarTest::TearDown() {
    bool Failed = HasFailure();
    // GoogleTest calls TearDown even after a fatal failure in SetUp, when Desktop may still be
    // null.
    if (Failed && Desktop && Desktop->Started()) {
        Desktop->Screenshot(FScratch / "failure.png");
        std::cerr << "Screenshot of the failure: " << (FScratch / "failure.png").string() << "\n"
                  << "Program log and desktop logs: " << FScratch.string() << "\n";
    }
    // The program goes before the display it runs on, and both before their folder is removed.
    Program.reset();
    Desktop.reset();
    if (!Failed) {
        std::error_code Ignored;
        fs::permissions(FScratch, fs::perms::owner_all, fs::perm_options::add, Ignored);
        fs::remove_all(FScratch, Ignored);
    }
}

TesvarProcess& TesvarTest::StartProgram(const fs::path& ConfigDirs,
                                        const fs::path& WorkingDirectory) {
    // Without this reset, the new process would be constructed while the old one still existed.
    Program.reset();
    Program = std::make_unique<TesvarProcess>(ProgramOptions(ConfigDirs, WorkingDirectory));
    return *Program;
}

TesvarProcess::Options TesvarTest::ProgramOptions(const fs::path& ConfigDirs,
                                                  const fs::path& WorkingDirectory) const {
    return {
        ConfigDirs.empty() ? this->ConfigDirs() : ConfigDirs,
        WorkingDirectory.empty() ? WorkFolder() : WorkingDirectory,
        FScratch,
        SessionBus,
    };
}

void TesvarTest::StartProgramWithWindow() {
    std::optional<WindowId> Window = StartProgram().WaitForMainWindow();
    ASSERT_TRUE(Window) << "the main window did not appear";
    ASSERT_TRUE(X11::Activate(*Window)) << "the main window could not be activated";
}

std::string PathWithRecordingOpener(const fs::path& Folder, const fs::path& Record) {
    fs::create_directories(Folder);
    const fs::path Opener = Folder / "xdg-open";
    // The arguments are joined by spaces into one line per call: "a" and "b" append "a b".
    std::ofstream(Opener) << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << Record.string() << "'\n";
    fs::permissions(Opener, fs::perms::owner_all);
    return Folder.string() + ":" + std::getenv("PATH");
}
