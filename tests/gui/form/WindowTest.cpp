// The main window's layout, hints, focus, editing toolbar, help and quitting.
#include "MainWindowFixture.h"
#include "convert/Commands.h"

#include <QApplication>

namespace {

using WindowTest = MainWindowTest;

// Checks the main window as the user meets it: where controls sit before and after a resize, which
// of them show hints, how focus travels, and what the editing toolbar, help, quit button and tray
// menu do. Layout tests list a Place for each control, in coordinates relative to its parent, and
// hand the list to ExpectPlaces. Tests that depend on focus call Activate first. Clipboard and
// editor text are compared as code page 1251 bytes.
struct Place {
    const char* Name;
    TControl* Control;
    int Left, Top, Width, Height;
};

// Uses EXPECT throughout, so one run reports every control that is off, each by name.
void ExpectPlaces(const std::vector<Place>& Places) {
    for (const Place& P : Places) {
        EXPECT_EQ(P.Control->Left(), P.Left) << P.Name;
        EXPECT_EQ(P.Control->Top(), P.Top) << P.Name;
        EXPECT_EQ(P.Control->Width(), P.Width) << P.Name;
        EXPECT_EQ(P.Control->Height(), P.Height) << P.Name;
    }
}

TEST_F(WindowTest, WiderAndHigherWindowGrowsTheEditorOnly) {
    EXPECT_EQ(Form->ClientWidth(), 544);
    EXPECT_EQ(Form->ClientHeight(), 325);
    EXPECT_EQ(Form->Caption(), "Tesvar v1.06");
    // The pieces fill the client area: 435 + 109 = 544 across, and 41 + 243 + 41 = 325 down with
    // the top and bottom panels.
    ExpectPlaces({{"Memo1", Form->Memo1, 0, 41, 435, 243},
                  {"Panel1", Form->Panel1, 435, 41, 109, 243},
                  {"Eng", Form->Eng, 8, 33, 89, 25},
                  {"Rus", Form->Rus, 8, 208, 89, 25},
                  {"OProg", Form->OProg, 309, 6, 81, 25},
                  {"Button1", Form->Button1, 473, 6, 61, 25}});
    // The label's left edge depends on the width of its letter in the current font, so only its
    // shift can be checked against a fixed number.
    const int LabelLeft = Form->Label1->Left();

    // 200 wider and 100 higher. The editor takes all of it, 435 to 635 and 243 to 343. The side
    // panel keeps its width and moves right, Button1 goes from 473 to 673, and Load and Clear stay
    // at the left.
    Form->SetClientSize(744, 425);
    ExpectPlaces({{"Memo1", Form->Memo1, 0, 41, 635, 343},
                  {"Panel1", Form->Panel1, 635, 41, 109, 343},
                  {"Panel2", Form->Panel2, 0, 384, 744, 41},
                  {"Load", Form->Load, 8, 6, 81, 25},
                  {"Clear", Form->Clear, 184, 6, 81, 25},
                  {"OProg", Form->OProg, 509, 6, 81, 25},
                  {"Exit", Form->Exit, 605, 6, 61, 25},
                  {"Button1", Form->Button1, 673, 6, 61, 25},
                  {"RadioGroup1", Form->RadioGroup1, 224, 1, 289, 33},
                  {"CkWin", Form->CkWin, 48, 0, 41, 25}});
    EXPECT_EQ(Form->Label1->Left(), LabelLeft + 200);
}

TEST_F(WindowTest, WindowCannotShrinkBelowItsDesignedSize) {
    Form->Widget()->resize(300, 200);
    // At least, not exactly: the resize asks for less than the minimum, and only the lower bound
    // matters.
    EXPECT_GE(Form->ClientWidth(), 544);
    EXPECT_GE(Form->ClientHeight(), 325);
}

TEST_F(WindowTest, OnlyTheSpecifiedControlsShowHints) {
    // An empty text means that the control shows no hint; those rows guard against hints turning
    // up where none are wanted.
    const std::pair<TControl*, const char*> Hints[] = {
        {Form->SpeedButton3, "Выделить все"},
        {Form->SpeedButton4, "Вырезать"},
        {Form->SpeedButton5, "Копировать"},
        {Form->SpeedButton6, "Вставить"},
        {Form->SpeedButton7, "Удалить"},
        {Form->SpeedButton8, ""},
        {Form->CkDos, ""},
        {Form->CkWin, ""},
        {Form->Label1, ""},
        {Form->RadioButton1, ""},
        {Form->RadioButton2, ""},
        {Form->Panel1, ""},
        {Form->Panel2, ""},
        {Form->Panel3, ""},
        {Form->Memo1, ""},
        {Form->Eng, "Горячая клавиша Ctrl+1"},
        {Form->SpeedButton2, "Горячая клавиша Ctrl+6"},
        {Form->Rus, "Горячая клавиша Ctrl+8"},
    };
    for (const auto& [Control, Hint] : Hints)
        EXPECT_EQ(Control->ShownHint(), Hint);
}

TEST_F(WindowTest, EditorHasTheFocusAndTabFollowsTheDesignedOrder) {
    Activate();
    EXPECT_TRUE(Form->Memo1->Focused());

    // Starts after the editor and comes back to it on the eighth Tab. RadioButton2 is absent
    // because only the checked button of the pair is a tab stop.
    TWinControl* Order[] = {Form->Load, Form->Save,    Form->Clear,        Form->OProg,
                            Form->Exit, Form->Button1, Form->RadioButton1, Form->Memo1};
    for (TWinControl* Next : Order) {
        // The key goes to whatever holds the focus now, so the loop walks the real chain, and one
        // wrong step can make the later ones fail too.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(Next->Focused()) << "expected " << Next->Caption();
    }

    // Checking the other button must move the tab stop along with the mark.
    Form->RadioButton2->SetChecked(true);
    EXPECT_TRUE(Form->RadioButton2->TabStop());
    EXPECT_FALSE(Form->RadioButton1->TabStop());
    EXPECT_FALSE(Form->RadioButton1->Checked());
}

TEST_F(WindowTest, SelectAllFocusesTheEditor) {
    Activate();
    // Takes the focus away from the editor first, or the check below would pass without the click
    // doing anything.
    Form->Load->SetFocus();
    Form->SpeedButton3->Click();
    EXPECT_TRUE(Form->Memo1->Focused());
    // The editor is still empty, so selecting all gives an empty selection.
    EXPECT_EQ(Form->Memo1->SelLength(), 0);

    SetEditorText(u"два\r\nряда");
    Form->SpeedButton3->Click();
    EXPECT_EQ(Form->Memo1->SelText(), Cp1251(u"два\r\nряда"));
}

TEST_F(WindowTest, ToolbarCutCopyPasteDeleteWorkOnTheEditorInBothTargets) {
    // With the clipboard as conversion target the toolbar must still work on the editor.
    Form->RadioButton2->SetChecked(true);
    SetEditorText(u"один два");
    Form->Memo1->SetSelStart(0);
    Form->Memo1->SetSelLength(4);
    Form->SpeedButton4->Click();
    EXPECT_EQ(ClipboardBytes(), Cp1251(u"один"));
    EXPECT_EQ(EditorText(), Cp1251(u" два"));

    // After the cut four characters are left, a space and два, so 4 is the end of the text and the
    // paste appends.
    Form->Memo1->SetSelStart(4);
    Form->SpeedButton6->Click();
    EXPECT_EQ(EditorText(), Cp1251(u" дваодин"));

    Form->Memo1->SetSelStart(1);
    Form->Memo1->SetSelLength(3);
    Form->SpeedButton5->Click();
    EXPECT_EQ(ClipboardBytes(), Cp1251(u"два"));

    // Copying leaves the selection in place, so this deletes the same three letters that were just
    // copied.
    Form->SpeedButton7->Click();
    EXPECT_EQ(EditorText(), Cp1251(u" один"));
    // Ctrl+Z must not bring the deleted text back.
    QTest::keyClick(Form->Memo1->Widget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(EditorText(), Cp1251(u" один"));
    EXPECT_EQ(Form->Memo2->Text(), "");
}

TEST_F(WindowTest, EmptySelectionAndTextlessClipboardChangeNothing) {
    SetEditorText(u"текст");
    SetClipboardBytes("keep");
    // Sets only the caret. Cut and copy must then leave the clipboard alone; copying an empty
    // selection would wipe out "keep".
    Form->Memo1->SetSelStart(2);
    Form->SpeedButton4->Click();
    Form->SpeedButton5->Click();
    Form->SpeedButton7->Click();
    EXPECT_EQ(ClipboardBytes(), "keep");
    EXPECT_EQ(EditorText(), Cp1251(u"текст"));

    // The clipboard now holds no text at all, and pasting from it must neither change the editor
    // nor raise a message.
    QGuiApplication::clipboard()->clear();
    Form->SpeedButton6->Click();
    EXPECT_EQ(EditorText(), Cp1251(u"текст"));
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(WindowTest, HelpAsksTheDesktopToOpenTheDocumentInTheCurrentFolder) {
    Form->SpeedButton8->Click();
    ASSERT_EQ(ShellRequests.size(), 1u);
    EXPECT_EQ(ShellRequests[0].Operation, "open");
    // A bare name with an empty Directory leaves the lookup to the current folder.
    EXPECT_EQ(ShellRequests[0].File, "help.htm");
    EXPECT_EQ(ShellRequests[0].Parameters, "");
    EXPECT_EQ(ShellRequests[0].Directory, "");
    EXPECT_EQ(ShellRequests[0].ShowCmd, 5);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(WindowTest, QuitButtonEndsTheMessageLoop) {
    // Starts as true and is cleared only by the deadline, so it stays true when the button ends
    // the loop.
    bool Ended = true;
    // Queued rather than called, because the click has to happen while Run is already processing
    // events.
    QTimer::singleShot(0, [this] { UserClick(Form->Button1); });
    QTimer Deadline;
    Deadline.setSingleShot(true);
    QObject::connect(&Deadline, &QTimer::timeout, [&Ended] {
        Ended = false;
        Application->Terminate();
    });
    // Without this limit a quit button that does nothing would hang the whole test run; after ten
    // seconds the loop is ended and the test fails.
    Deadline.start(10000);
    Application->Run();
    EXPECT_TRUE(Ended);
}

// Each command has its button at its place in the column, named as the window has always named
// it: the command list gives the caption and the key.
TEST_F(WindowTest, CommandColumnHoldsEveryCommandInOrder) {
    // Written out by hand, so a caption changed in the command list fails here instead of being
    // compared with itself below.
    const std::pair<TSpeedButton*, const char*> Captions[] = {
        {Form->Eng, "Рус <=> Eng"},         {Form->SpeedButton9, "Рус -> Eng"},
        {Form->SpeedButton10, "Eng ->Рус"}, {Form->Zagl, "кОЛЯ в Коля"},
        {Form->SpeedButton1, "DOS в WIN"},  {Form->SpeedButton2, "WIN в DOS"},
        {Form->Trans, "Translit"},          {Form->Rus, "TpaHc/luT"}};
    for (const auto& [Button, Caption] : Captions)
        EXPECT_EQ(Button->Caption(), Caption);
    for (const convert::Command& Command : convert::Commands()) {
        const TSpeedButton* Button = Form->ButtonOf(Command.number);
        EXPECT_EQ(Button->Caption(), Command.caption);
        // Command 1 sits at 8 + 25 = 33 and command 8 at 8 + 200 = 208, the same tops the layout
        // test expects for Eng and Rus.
        EXPECT_EQ(Button->Top(), 8 + 25 * Command.number) << Command.caption;
        EXPECT_EQ(Button->ShownHint(), "Горячая клавиша Ctrl+" + std::to_string(Command.number));
    }
}

TEST_F(WindowTest, TrayMenuHasItsElevenItemsInOrder) {
    // Some captions differ from those on the buttons, such as "Eng -> Рус" with its second space
    // and "TpaHc/|uT" with a bar, so the two lists cannot be merged. A lone "-" is a separator
    // line and counts as an item.
    const char* Captions[] = {"Выход",      "О программе", "-",          "Рус -> Eng",
                              "Eng -> Рус", "DOS в WIN",   "WIN в DOS",  "Translit",
                              "TpaHc/|uT",  "кОЛЯ в Коля", "Рус <=> Eng"};
    // Stops the test on a wrong count, since the loop below indexes all eleven items.
    ASSERT_EQ(Form->PopupMenu1->Count(), 11);
    for (int I = 0; I < 11; ++I)
        EXPECT_EQ(Form->PopupMenu1->Items(I)->Caption(), Captions[I]);
}

} // namespace
