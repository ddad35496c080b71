// Loading, saving and clearing, and what the caption shows.
#include "MainWindowFixture.h"

#include "form/FormState.h"

namespace {

// Drives the load, save and clear buttons with real files in the fixture's temporary folder and
// checks the editor's bytes, CurrentFileName and the caption against each other. A test queues in
// DialogAnswers what the next file dialog will return, a path or nullopt for a cancel, before the
// click that opens it. Failures arrive as entries in Boxes. The caption is refreshed apart from
// the name, so several tests look at both.
class FilesTest : public MainWindowTest {
  protected:
    AnsiString PathOf(const char* Name) const {
        return (StoreDir.path() + "/" + QString::fromUtf8(Name)).toStdString();
    }
};

TEST_F(FilesTest, LoadShowsTheBytesWithNormalisedLineBreaksAndThePath) {
    const AnsiString Path = PathOf("текст.txt");
    // The explicit length carries the literal past its NUL; a plain C string would already end at
    // d. In the expected text \n\r counts as two breaks, and nothing from the NUL on is shown.
    PutFile(Path, AnsiString("a\nb\rc\r\n\n\rd\0tail", 14));
    DialogAnswers.push_back(Path);
    UserClick(Form->Load);
    EXPECT_EQ(EditorText(), "a\r\nb\r\nc\r\n\r\n\r\nd");
    EXPECT_EQ(CurrentFileName, Path);
    EXPECT_EQ(Form->Caption(), "Tesvar v1.06  " + Path);
}

TEST_F(FilesTest, CancelledLoadChangesNothing) {
    SetEditorText(u"остаётся");
    DialogAnswers.push_back(std::nullopt);
    UserClick(Form->Load);
    EXPECT_EQ(EditorText(), Cp1251(u"остаётся"));
    EXPECT_EQ(Form->Caption(), "Tesvar v1.06");
}

TEST_F(FilesTest, FailedLoadLeavesAnEmptyEditorAndTheOldCaption) {
    SetEditorText(u"было");
    const AnsiString Missing = PathOf("missing.txt");
    DialogAnswers.push_back(Missing);
    UserClick(Form->Load);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Cannot open file " + Missing + ".");
    // By the time the error is shown the old text is gone and the new name is taken; only the
    // caption lags behind.
    EXPECT_EQ(EditorText(), "");
    EXPECT_EQ(CurrentFileName, Missing);
    EXPECT_EQ(Form->Caption(), "Tesvar v1.06");

    // Even a cancelled save redraws the caption from CurrentFileName, so the path of the failed
    // load appears only now.
    DialogAnswers.push_back(std::nullopt);
    UserClick(Form->Save);
    EXPECT_EQ(Form->Caption(), "Tesvar v1.06  " + Missing);
}

TEST_F(FilesTest, SaveWritesTheEditorBytesExactly) {
    const AnsiString Path = PathOf("out.txt");
    Form->Memo1->Lines()->SetText(Cp1251(u"Привет\r\nмир\r\n"));
    Form->SpeedButton2Click(nullptr); // DOS bytes are saved as they are
    // Read back after the conversion, so the file is compared with what the editor holds, not with
    // the text set above.
    const AnsiString Dos = EditorText();
    DialogAnswers.push_back(Path);
    UserClick(Form->Save);
    EXPECT_EQ(GetFile(Path), Dos);
    EXPECT_EQ(CurrentFileName, Path);
    EXPECT_EQ(Form->Caption(), "Tesvar v1.06  " + Path);

    // Saving an empty editor over the file just written must cut it to nothing.
    Form->Memo1->Clear();
    DialogAnswers.push_back(Path);
    UserClick(Form->Save);
    EXPECT_EQ(GetFile(Path), "");
}

TEST_F(FilesTest, CancelledSaveAfterStartShowsTheCaptionBase) {
    DialogAnswers.push_back(std::nullopt);
    UserClick(Form->Save);
    // The two spaces before the path stay when the name is empty, unlike the caption of a fresh
    // window.
    EXPECT_EQ(Form->Caption(), "Tesvar v1.06  ");
}

TEST_F(FilesTest, FailedSaveKeepsTheNameAndTheCaption) {
    const AnsiString Loaded = PathOf("loaded.txt");
    PutFile(Loaded, "x");
    DialogAnswers.push_back(Loaded);
    UserClick(Form->Load);

    // The parent folder does not exist, so the file cannot be created. The load before it gives a
    // name that the failure could wrongly replace.
    const AnsiString Impossible = PathOf("no-such-folder/out.txt");
    DialogAnswers.push_back(Impossible);
    UserClick(Form->Save);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Cannot create file " + Impossible + ".");
    EXPECT_EQ(CurrentFileName, Loaded);
    EXPECT_EQ(Form->Caption(), "Tesvar v1.06  " + Loaded);
}

TEST_F(FilesTest, ClearEmptiesTheEditorAndTheName) {
    const AnsiString Path = PathOf("a.txt");
    PutFile(Path, "abc");
    DialogAnswers.push_back(Path);
    UserClick(Form->Load);
    UserClick(Form->Clear);
    EXPECT_EQ(EditorText(), "");
    EXPECT_EQ(CurrentFileName, "");
    EXPECT_EQ(Form->Caption(), "Tesvar v1.06  ");
}

} // namespace
