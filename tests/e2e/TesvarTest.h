#pragma once
// The fixture of every end-to-end test: a scratch folder, a fresh virtual
// desktop, and the program started on it on request. A failing test leaves a
// screenshot and the logs in its scratch folder and prints where.

#include "tests/e2e/TesvarProcess.h"
#include "tests/e2e/VirtualDesktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

class TesvarTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Tests of a desktop without a notification area override this.
    virtual VirtualDesktop::Tray DesktopTray() const { return VirtualDesktop::Tray::With; }

    // Starts the program with the settings store under ConfigDirs() and the
    // working folder WorkFolder(), unless given others.
    TesvarProcess& StartProgram(const std::filesystem::path& ConfigDirs = {},
                                const std::filesystem::path& WorkingDirectory = {});
    // Starts the program and waits for its main window, activated; use with
    // ASSERT_NO_FATAL_FAILURE.
    void StartProgramWithWindow();

    const std::filesystem::path& Scratch() const { return FScratch; }
    std::filesystem::path ConfigDirs() const { return FScratch / "xdg"; }
    // The user's own store, where the program writes, and the machine-wide one behind it.
    std::filesystem::path SettingsFile() const {
        return FScratch / "config-home" / "Morvelt" / "Tesvar.conf";
    }
    std::filesystem::path MachineSettingsFile() const {
        return ConfigDirs() / "Morvelt" / "Tesvar.conf";
    }
    std::filesystem::path WorkFolder() const { return FScratch / "work"; }

    // The options StartProgram uses, for starting further copies of the program.
    TesvarProcess::Options ProgramOptions(const std::filesystem::path& ConfigDirs = {},
                                          const std::filesystem::path& WorkingDirectory = {}) const;

    std::unique_ptr<VirtualDesktop> Desktop;
    std::unique_ptr<TesvarProcess> Program;
    // The D-Bus session bus the program gets; none when empty.
    std::string SessionBus;

  private:
    std::filesystem::path FScratch;
};

// A PATH with a program named xdg-open first, in Folder, that appends what it is asked to open
// to Record: how the tests see the help open.
std::string PathWithRecordingOpener(const std::filesystem::path& Folder,
                                    const std::filesystem::path& Record);

class TesvarWithoutTrayTest : public TesvarTest {
  protected:
    VirtualDesktop::Tray DesktopTray() const override { return VirtualDesktop::Tray::Without; }
};
