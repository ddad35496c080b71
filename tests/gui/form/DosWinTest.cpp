// The DOS/WIN indicator, the editor's character set and the two recodings.
#include "MainWindowFixture.h"

#include "platform/core/OemConversion.h"

namespace {

// TransitionName uses these values as indexes, so its list must keep this order.
enum class Event { ClickDos, ClickWin, DosToWin, WinToDos };

// One row gives the indicator's side before, the event, and what must hold afterwards. A recoding
// changes the text only when it leads away from the current side, while a click on the indicator
// changes the character set but never the text.
struct Transition {
    bool StartDos;
    Event What;
    bool Recoded;
    bool EndDos;
    int Charset; // -1: unchanged
};

// Every row of the indicator's state table, on the window target.
const Transition Table[] = {
    {false, Event::ClickDos, false, true, OEM_CHARSET},
    {false, Event::ClickWin, false, false, RUSSIAN_CHARSET},
    {false, Event::WinToDos, true, true, OEM_CHARSET},
    {false, Event::DosToWin, false, false, -1},
    {true, Event::ClickWin, false, false, RUSSIAN_CHARSET},
    {true, Event::ClickDos, false, true, OEM_CHARSET},
    {true, Event::DosToWin, true, false, RUSSIAN_CHARSET},
    {true, Event::WinToDos, false, true, -1},
};

// The copy provides a buffer of the right size: these recodings replace byte by byte, so the
// result is as long as the source.
AnsiString Recoded(void (*Recoding)(const char*, char*), const AnsiString& Text) {
    AnsiString Result = Text;
    Recoding(Text.c_str(), Result.data());
    return Result;
}

class DosWinTest : public MainWindowTest, public testing::WithParamInterface<Transition> {};

TEST_P(DosWinTest, FollowsTheStateTable) {
    const Transition& T = GetParam();
    // The tab, the line break and the letter Ё are there to check more than the plain Russian
    // alphabet.
    const AnsiString Text = Cp1251(u"Привет,\tмир!\r\nЁж");
    // The indicator is set before the text, so the text is plain code page 1251 in every row,
    // whichever side the row starts from.
    if (T.StartDos)
        Form->CkDos->Click();
    Form->Memo1->Lines()->SetText(Text);
    // Read after the starting click: it is OEM_CHARSET for rows from DOS and still the default
    // character set for rows from WIN.
    const int CharsetBefore = Form->Memo1->Font()->Charset();

    switch (T.What) {
    case Event::ClickDos:
        Form->CkDos->Click();
        break;
    case Event::ClickWin:
        Form->CkWin->Click();
        break;
    case Event::DosToWin:
        PressKey(Form->Memo1, Qt::Key_5, Qt::ControlModifier);
        break;
    case Event::WinToDos:
        PressKey(Form->Memo1, Qt::Key_6, Qt::ControlModifier);
        break;
    }

    AnsiString Expected = Text;
    // Recoded is true in just two rows, one for each direction, so the event alone decides which
    // function gives the expected bytes.
    if (T.Recoded)
        Expected = Recoded(T.What == Event::WinToDos ? CharToOemA : OemToCharA, Text);
    EXPECT_EQ(EditorText(), Expected);
    EXPECT_EQ(Form->CkDos->Down(), T.EndDos);
    EXPECT_EQ(Form->CkWin->Down(), !T.EndDos);
    // A charset of -1 asks for the earlier value: DOS to WIN at WIN must keep the default and not
    // set RUSSIAN_CHARSET.
    EXPECT_EQ(Form->Memo1->Font()->Charset(), T.Charset < 0 ? CharsetBefore : T.Charset);
}

std::string TransitionName(const testing::TestParamInfo<Transition>& Info) {
    static const char* const Events[] = {"ClickDos", "ClickWin", "DosToWin", "WinToDos"};
    // Gives names such as FromWinWinToDos, one for each of the eight rows.
    return std::string(Info.param.StartDos ? "FromDos" : "FromWin") +
           Events[static_cast<int>(Info.param.What)];
}

INSTANTIATE_TEST_SUITE_P(StateTable, DosWinTest, testing::ValuesIn(Table), TransitionName);

TEST_F(DosWinTest, IndicatorStartsAtWinWithTheDefaultCharset) {
    EXPECT_TRUE(Form->CkWin->Down());
    EXPECT_FALSE(Form->CkDos->Down());
    EXPECT_EQ(Form->Memo1->Font()->Charset(), DEFAULT_CHARSET);
    // WIN is already down, yet the click still has an effect: it replaces the default character
    // set with the Russian one.
    Form->CkWin->Click();
    EXPECT_TRUE(Form->CkWin->Down());
    EXPECT_EQ(Form->Memo1->Font()->Charset(), RUSSIAN_CHARSET);
}

TEST_F(DosWinTest, WinToDosTwiceRecodesOnceAndBackRestoresTheText) {
    const AnsiString Text = Cp1251(u"Съешь же ещё этих мягких французских булок, да выпей чаю.\r\n"
                                   u"THE QUICK BROWN FOX 0123456789 ~!@#$%^&*()\t|\r\nЁё");
    Form->Memo1->Lines()->SetText(Text);
    Form->SpeedButton2Click(nullptr);
    const AnsiString Dos = EditorText();
    EXPECT_EQ(Dos, Recoded(CharToOemA, Text));
    // The indicator is at DOS by now, so the second call must not recode the DOS bytes again.
    Form->SpeedButton2Click(nullptr);
    EXPECT_EQ(EditorText(), Dos);
    Form->SpeedButton1Click(nullptr);
    // The way back is exact because the characters of this text exist in both code pages.
    EXPECT_EQ(EditorText(), Text);
}

TEST_F(DosWinTest, DosBytesAreDrawnAsDosCharacters) {
    Form->Memo1->Lines()->SetText(Cp1251(u"Привет"));
    Form->SpeedButton2Click(nullptr);
    // The widget's plainText is what the user sees, while EditorText gives the bytes behind it.
    // With the DOS character set the recoded bytes still read as the same word.
    EXPECT_EQ(Form->Memo1->Widget()->property("plainText").toString(), QString("Привет"));
    // The click changes how the bytes are read, not the bytes themselves, so the same DOS bytes
    // now show as other characters.
    Form->CkWin->Click();
    EXPECT_EQ(EditorText(), Recoded(CharToOemA, Cp1251(u"Привет")));
    EXPECT_NE(Form->Memo1->Widget()->property("plainText").toString(), QString("Привет"));
}

TEST_F(DosWinTest, EmptyEditorStillSwitchesTheIndicator) {
    Form->SpeedButton2Click(nullptr);
    EXPECT_EQ(EditorText(), "");
    EXPECT_TRUE(Form->CkDos->Down());
    EXPECT_EQ(Form->Memo1->Font()->Charset(), OEM_CHARSET);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(DosWinTest, ClipboardRecodingSwitchesTheIndicatorButNotTheEditor) {
    SetEditorText(u"Окно");
    Form->RadioButton2->SetChecked(true);
    SetClipboardBytes(Cp1251(u"Буфер"));

    Form->SpeedButton1Click(nullptr); // indicator at WIN: nothing at all
    EXPECT_EQ(ClipboardBytes(), Cp1251(u"Буфер"));
    EXPECT_TRUE(Form->CkWin->Down());

    Form->WINDOS1->Click();
    EXPECT_EQ(ClipboardBytes(), Recoded(CharToOemA, Cp1251(u"Буфер")));
    EXPECT_TRUE(Form->CkDos->Down());
    // The indicator and the editor's character set change together even when the clipboard is the
    // target. The editor's bytes stay as they were.
    EXPECT_EQ(Form->Memo1->Font()->Charset(), OEM_CHARSET);
    EXPECT_EQ(EditorText(), Cp1251(u"Окно"));
    EXPECT_EQ(Form->Memo2->Text(), "");

    SetClipboardBytes(Cp1251(u"Ещё"));
    Form->WINDOS1->Click(); // indicator at DOS now: nothing
    EXPECT_EQ(ClipboardBytes(), Cp1251(u"Ещё"));

    // Filled with DOS bytes again, since the step before left Windows text there and the indicator
    // still stands at DOS.
    SetClipboardBytes(Recoded(CharToOemA, Cp1251(u"Буфер")));
    Form->DOSWIN1->Click();
    EXPECT_EQ(ClipboardBytes(), Cp1251(u"Буфер"));
    EXPECT_TRUE(Form->CkWin->Down());
    EXPECT_EQ(Form->Memo1->Font()->Charset(), RUSSIAN_CHARSET);
}

TEST_F(DosWinTest, ClipboardRecodingKeepsCharactersOutsideTheCodePage) {
    Form->RadioButton2->SetChecked(true);
    const QString Foreign = QString::fromUtf8(" 😀 Café");
    QGuiApplication::clipboard()->setText(FromBytes(Cp1251(u"Буфер")) + Foreign);
    Form->SpeedButton2Click(nullptr);
    // FromBytes turns the DOS bytes into the characters they stand for in the Windows code page,
    // so the clipboard holds those and not the word. The emoji and the é have no place in that
    // page and pass through unchanged.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              FromBytes(Recoded(CharToOemA, Cp1251(u"Буфер"))) + Foreign);
    // The first recoding left the indicator at DOS, which is what allows this one to run and
    // restore the text.
    Form->SpeedButton1Click(nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), FromBytes(Cp1251(u"Буфер")) + Foreign);
}

} // namespace
