#pragma once
// A fresh main window per test, with message boxes, file dialogs, shell
// requests and balloons answered in-process and the settings store in a
// temporary folder.

#include "form/ConversionState.h"
#include "form/Form.h"
#include "form/FormState.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Seams.h"
#include "tests/support/TestSupport.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

inline QString FromBytes(const AnsiString& Bytes, CodePage Page = CodePage::Ansi1251) {
    const std::u16string Text = BytesToUtf16(Page, Bytes);
    return QString::fromUtf16(Text.data(), static_cast<qsizetype>(Text.size()));
}

// The clipboard's text as the program reads it: code page 1251 bytes.
inline AnsiString ClipboardBytes() {
    const QString Text = QGuiApplication::clipboard()->text();
    return Utf16ToBytes(CodePage::Ansi1251,
                        std::u16string_view(reinterpret_cast<const char16_t*>(Text.utf16()),
                                            static_cast<std::size_t>(Text.size())));
}

inline void SetClipboardBytes(const AnsiString& Bytes) {
    QGuiApplication::clipboard()->setText(FromBytes(Bytes));
}

class MainWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(StoreDir.isValid());
        // The user's own store; the machine-wide one behind it is empty.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(StoreDir.path()));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(StoreDir.path() + "/machine"));
        // The user's files of the additions (shortcuts, notices given) beside it.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, StoreDir.path());
        Seams::SetMessageBoxHandler(
            [this](const Seams::MessageBoxShown& Box) { Boxes.push_back(Box); });
        Seams::SetFileDialogHandler([this](const TOpenDialog&) -> std::optional<AnsiString> {
            if (DialogAnswers.empty())
                return std::nullopt;
            auto Answer = DialogAnswers.front();
            DialogAnswers.pop_front();
            return Answer;
        });
        Seams::SetShellHandler(
            [this](const Seams::ShellRequest& Request) { ShellRequests.push_back(Request); });
        Seams::SetTrayAvailable(true);
        Seams::SetTrayMessageHandler([this](const AnsiString&, const AnsiString& Text) {
            Balloons.push_back(Text);
        });
        QGuiApplication::clipboard()->clear();
        ASSERT_NO_FATAL_FAILURE(BeforeFormIsMade());

        Application->CreateForm(FMain);
        Form = FMain;
        Form->Show();
    }

    void TearDown() override {
        Form->DoDestroy();
        delete Form;
        FMain = nullptr;
        Seams::SetMemoCapacity(0);
        Seams::SetTrayAvailable(std::nullopt);
        Seams::SetTrayMessageHandler(nullptr);
        Seams::SetShellHandler(nullptr);
        Seams::SetFileDialogHandler(nullptr);
        Seams::SetMessageBoxHandler(nullptr);
        ResetModuleState();
    }

    // What the window finds when it is made, beyond the empty store.
    virtual void BeforeFormIsMade() {}

    void SetEditorText(const std::u16string_view Text) {
        Form->Memo1->Lines()->SetText(Cp1251(Text));
    }
    AnsiString EditorText() const { return Form->Memo1->Lines()->GetText(); }

    // Focus moves only within the active window.
    void Activate() {
        Form->Widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form->Widget()));
    }

    // A click as the user makes it: errors go to the error box.
    static void UserClick(TControl* Control) {
        QTest::mouseClick(Control->Widget(), Qt::LeftButton);
    }

    // Ctrl (and more) with a key, delivered to a focusable control.
    void PressKey(TControl* Target, Qt::Key Key, Qt::KeyboardModifiers Modifiers) {
        QTest::keyClick(Target->Widget(), Key, Modifiers);
    }

    QTemporaryDir StoreDir;
    TFMain* Form = nullptr;
    std::vector<Seams::MessageBoxShown> Boxes;
    std::deque<std::optional<AnsiString>> DialogAnswers;
    std::vector<Seams::ShellRequest> ShellRequests;
    // The texts of the balloons at the tray icon.
    std::vector<AnsiString> Balloons;
};
