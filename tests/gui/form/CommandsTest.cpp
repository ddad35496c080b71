// The conversion commands on both targets, by button, tray menu item and shortcut.
#include "MainWindowFixture.h"
#include "platform/core/Exceptions.h"

#include <QImage>

namespace {

// The commands that run a conversion, by their number; the recodings have tests of their own.
struct Command {
    const char* Name;
    int Number;
    // A pointer to member, because the table is built before any form exists. Run applies it to
    // the form of the current test.
    TMenuItem* TFMain::*MenuItem;
    std::u16string_view Input;
    std::u16string_view Expected;
};

// Numbers 5 and 6 are the recodings and are left out. Each number also serves as the digit of the
// Ctrl shortcut.
const Command Commands[] = {
    {"SwapLayouts", 1, &TFMain::N1, u"ghbdtn руддщ", u"привет hello"},
    {"RusLayoutToEng", 2, &TFMain::Eng1, u"Руддщб цщкдв!", u"Hello, world!"},
    {"EngLayoutToRus", 3, &TFMain::Eng2, u"Ghbdtn? vbh!", u"Привет, мир!"},
    {"SwapCase", 4, &TFMain::N2, u"кОЛЯ hELLO 123", u"Коля Hello 123"},
    {"Transliterate", 7, &TFMain::Translit1, u"Съешь щуку\r\nЭхо", u"S'esh shuku\r\nIekho"},
    {"LookalikeLatin", 8, &TFMain::TpaHcuT1, u"да нет", u"D A    H E T "},
};

// CommandTestName uses these values as indexes into its list of names, so both must keep the same
// order.
enum class Trigger { Button, MenuItem, Shortcut };

// The TEST_F tests below share this fixture but have no parameter, so they must not call GetParam.
class CommandTest : public MainWindowTest,
                    public testing::WithParamInterface<std::tuple<Command, Trigger>> {
  protected:
    void Run(const Command& C, Trigger How) {
        switch (How) {
        case Trigger::Button:
            Form->ButtonOf(C.Number)->Click();
            break;
        case Trigger::MenuItem:
            (Form->*C.MenuItem)->Click();
            break;
        case Trigger::Shortcut:
            // Qt numbers its digit keys consecutively, so adding 3 to Key_0 gives Key_3. This
            // holds for the numbers 0 to 9.
            PressKey(Form->Memo1, Qt::Key(Qt::Key_0 + C.Number), Qt::ControlModifier);
            break;
        }
    }
};

TEST_P(CommandTest, ConvertsTheWholeEditorText) {
    const auto& [C, How] = GetParam();
    SetEditorText(C.Input);
    // Two characters are selected so that a command which converted just the selection would fail.
    Form->Memo1->SetSelStart(1);
    Form->Memo1->SetSelLength(2);
    Run(C, How);
    EXPECT_EQ(EditorText(), Cp1251(C.Expected));
    EXPECT_EQ(SourceText, Cp1251(C.Input));
    // The length counts bytes of code page 1251, one per character: the 12 characters of the
    // SwapLayouts input give 12.
    EXPECT_EQ(SourceLength, static_cast<int>(Cp1251(C.Input).size()));
    EXPECT_EQ(ResultText, Cp1251(C.Expected));
    EXPECT_TRUE(Boxes.empty());
}

TEST_P(CommandTest, ConvertsTheClipboardAndLeavesTheEditorAlone) {
    const auto& [C, How] = GetParam();
    SetEditorText(u"не трогать");
    // RadioButton2 makes the clipboard the target, whichever way the command is then started.
    Form->RadioButton2->SetChecked(true);
    SetClipboardBytes(Cp1251(C.Input));
    Run(C, How);
    EXPECT_EQ(ClipboardBytes(), Cp1251(C.Expected));
    EXPECT_EQ(EditorText(), Cp1251(u"не трогать"));
    // Memo2 must be empty afterwards, so no clipboard text is left behind in the form.
    EXPECT_EQ(Form->Memo2->Text(), "");
}

TEST_P(CommandTest, KeepsCharactersOutsideTheCodePageOnTheClipboard) {
    const auto& [C, How] = GetParam();
    // Emoji, an accented Latin letter, a combining accent, a Kazakh letter,
    // CJK and the line separator: none of them is in code page 1251.
    const QString Foreign = QString::fromUtf8("😀\u00E9\u0301\u04D9漢字\u2028");
    Form->RadioButton2->SetChecked(true);
    // Foreign text stands on both sides, so it has to keep its place even when the result differs
    // in length from the input: LookalikeLatin turns 6 characters into 13.
    QGuiApplication::clipboard()->setText(Foreign + FromBytes(Cp1251(C.Input)) + Foreign);
    Run(C, How);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              Foreign + FromBytes(Cp1251(C.Expected)) + Foreign);
}

// Joins command and trigger, as in SwapLayoutsMenuItem. GoogleTest needs these names to be unique
// and made of letters, digits or underscores.
std::string CommandTestName(const testing::TestParamInfo<CommandTest::ParamType>& Info) {
    static const char* const Triggers[] = {"Button", "MenuItem", "Shortcut"};
    return std::string(std::get<0>(Info.param).Name) +
           Triggers[static_cast<int>(std::get<1>(Info.param))];
}

// Six commands with three triggers give 18 runs of each TEST_P above.
INSTANTIATE_TEST_SUITE_P(AllTriggers, CommandTest,
                         testing::Combine(testing::ValuesIn(Commands),
                                          testing::Values(Trigger::Button, Trigger::MenuItem,
                                                          Trigger::Shortcut)),
                         CommandTestName);

TEST_F(CommandTest, EmptyEditorGivesEmptyStateWithoutError) {
    // The old value shows whether the command really stores the empty source, rather than
    // returning before it touches the state.
    SourceText = "old";
    Form->EngClick(nullptr);
    EXPECT_EQ(EditorText(), "");
    EXPECT_EQ(SourceText, "");
    EXPECT_EQ(SourceLength, 0);
    EXPECT_EQ(ResultText, "");
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(CommandTest, ClipboardWithoutTextKeepsItsContent) {
    Form->RadioButton2->SetChecked(true);
    QImage Picture(4, 4, QImage::Format_RGB32);
    Picture.fill(Qt::red);
    // An image offers no text to convert, so the command must leave it in place and not put an
    // empty text there.
    QGuiApplication::clipboard()->setImage(Picture);
    Form->EngClick(nullptr);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasImage());
    EXPECT_EQ(Form->Memo2->Text(), "");

    QGuiApplication::clipboard()->clear();
    Form->TransClick(nullptr);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(CommandTest, EmptyResultEmptiesTheEditorButKeepsTheClipboard) {
    // Transliteration drops the soft sign, so a text of soft signs alone gives an empty result.
    // The editor takes it, while the clipboard keeps its source.
    SetEditorText(u"ьЬь");
    Form->TransClick(nullptr);
    EXPECT_EQ(EditorText(), "");

    Form->RadioButton2->SetChecked(true);
    SetClipboardBytes(Cp1251(u"ьЬь"));
    Form->TransClick(nullptr);
    EXPECT_EQ(ClipboardBytes(), Cp1251(u"ьЬь"));
}

TEST_F(CommandTest, ClipboardLineFeedsComeBackAsCrLf) {
    Form->RadioButton2->SetChecked(true);
    // Swapping case leaves digits alone, so what changes here is just the line ends: a lone line
    // feed and a lone carriage return each become CR LF.
    SetClipboardBytes("123\n456\r789");
    Form->ZaglClick(nullptr);
    EXPECT_EQ(ClipboardBytes(), "123\r\n456\r\n789");
}

TEST_F(CommandTest, ClipboardTextEndsAtItsFirstNul) {
    Form->RadioButton2->SetChecked(true);
    // The zero is appended as a QChar because one inside a literal would end the string there. The
    // text before it is still converted, including the emoji that the code page lacks.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("кОЛЯ 😀") + QChar(0) + "tail");
    Form->ZaglClick(nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Коля 😀"));
}

TEST_F(CommandTest, UnpairedSurrogatesOnTheClipboardBecomeReplacementCharacters) {
    Form->RadioButton2->SetChecked(true);
    const QChar High(char16_t(0xD83D)), Low(char16_t(0xDE00));
    // No half has its partner next to it: the first high one is followed by b, the low one comes
    // after b, and the last high one ends the text. Each becomes one U+FFFD, while a and b still
    // change case.
    QGuiApplication::clipboard()->setText(QString("a") + High + "b" + Low + High);
    Form->ZaglClick(nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("A\uFFFDB\uFFFD\uFFFD"));
}

TEST_F(CommandTest, ClipboardOfferedInOtherTextFormatsCountsAsText) {
    Form->RadioButton2->SetChecked(true);
    const std::pair<const char*, QByteArray> Offers[] = {
        {"text/plain;charset=utf-8", "ghbdtn"},
        {"COMPOUND_TEXT", "ghbdtn"},
    };
    for (const auto& [Format, Bytes] : Offers) {
        // The clipboard takes ownership of the data, so every round needs a new object and nothing
        // is deleted here.
        auto* Data = new QMimeData;
        // This is the one format on offer, so the text has to be found through it.
        Data->setData(Format, Bytes);
        QGuiApplication::clipboard()->setMimeData(Data);
        Form->EngClick(nullptr);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("привет")) << Format;
    }
}

// A clipboard history must not keep a converted password where it kept no password.
TEST_F(CommandTest, ClipboardResultIsMarkedForClipboardManagersAsItsSourceWas) {
    Form->RadioButton2->SetChecked(true);
    // The unmarked round between two marked ones shows that the hint follows the current source
    // and does not linger from the round before.
    for (const bool Secret : {true, false, true}) {
        auto* Data = new QMimeData;
        Data->setText(QStringLiteral("ghbdtn"));
        if (Secret)
            Data->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
        QGuiApplication::clipboard()->setMimeData(Data);
        Form->EngClick(nullptr);
        const QMimeData* Result = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(Result, nullptr);
        EXPECT_EQ(Result->text(), QString::fromUtf8("привет"));
        // QMimeData returns an empty array for a format it lacks, so the same comparison covers
        // the unmarked source.
        EXPECT_EQ(Result->data(QStringLiteral("x-kde-passwordManagerHint")),
                  Secret ? QByteArray("secret") : QByteArray())
            << Secret;
    }
}

TEST_F(CommandTest, UnchangedResultStillReplacesTheTextAndDropsTheSelection) {
    SetEditorText(u"12345");
    Form->Memo1->SetSelStart(1);
    Form->Memo1->SetSelLength(3);
    // Digits have no case, so the text comes back the same. The lost selection is what shows that
    // it was written again.
    Form->ZaglClick(nullptr);
    EXPECT_EQ(EditorText(), "12345");
    EXPECT_EQ(Form->Memo1->SelLength(), 0);
}

TEST_F(CommandTest, RefusedResultIsReportedAndLosesNothing) {
    // The source has 6 characters and fits, but its look-alike result has 13, one more than the
    // limit.
    Seams::SetMemoCapacity(12);
    SetEditorText(u"да нет");
    // UserClick ends a failure in a message box, which Boxes records. ClipboardCommand, called
    // directly in the next test, lets the exception out instead.
    UserClick(Form->Rus);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Text exceeds memo capacity.");
    EXPECT_TRUE(Boxes[0].ErrorIcon);
    EXPECT_EQ(EditorText(), Cp1251(u"да нет"));
    EXPECT_EQ(SourceText, Cp1251(u"да нет"));

    // Emptied so that the count below covers the second refusal alone.
    Boxes.clear();
    Form->RadioButton2->SetChecked(true);
    SetClipboardBytes(Cp1251(u"да нет"));
    UserClick(Form->Rus);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(ClipboardBytes(), Cp1251(u"да нет"));
    EXPECT_EQ(Form->Memo2->Text(), "");
}

// Another start of the program hands a command over for the clipboard: it runs there as from the
// tray menu, whichever target the window shows, and the user's choice stays.
TEST_F(CommandTest, ClipboardCommandFromOutsideKeepsTheEditorAndTheTarget) {
    SetEditorText(u"ghbdtn");
    SetClipboardBytes("ghbdtn");
    Form->ClipboardCommand(1);
    EXPECT_EQ(ClipboardBytes(), Cp1251(u"привет"));
    EXPECT_EQ(EditorText(), "ghbdtn");
    EXPECT_TRUE(Form->RadioButton1->Checked());

    // The recoding follows the DOS/WIN indicator, as from the tray menu: once, then nothing.
    SetClipboardBytes(Cp1251(u"Мир"));
    // The first call turns the indicator to DOS, so the second finds nothing to do. Had it recoded
    // again, the bytes below would differ.
    Form->ClipboardCommand(6);
    Form->ClipboardCommand(6);
    EXPECT_EQ(ClipboardBytes(), "\x8C\xA8\xE0");
    EXPECT_TRUE(Form->CkDos->Down());

    // A refused result is reported, and the target is the user's again.
    Seams::SetMemoCapacity(3);
    // Six letters exceed the capacity of 3, so the command fails midway and must still restore the
    // target and leave the clipboard as it was.
    SetClipboardBytes("ghbdtn");
    EXPECT_THROW(Form->ClipboardCommand(1), EInvalidOperation);
    EXPECT_TRUE(Form->RadioButton1->Checked());
    EXPECT_EQ(ClipboardBytes(), "ghbdtn");
}

TEST_F(CommandTest, ShortcutsRunWithShiftOrAltHeld) {
    SetEditorText(u"Ghbdtn");
    PressKey(Form->Memo1, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(EditorText(), Cp1251(u"Привет"));
    // The editor now holds the result of the first shortcut, so this one swaps the case of that.
    PressKey(Form->Memo1, Qt::Key_4, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(ResultText, Cp1251(u"пРИВЕТ"));
}

TEST_F(CommandTest, KeypadDigitsOtherDigitsAndPlainDigitsRunNothing) {
    const std::pair<Qt::Key, Qt::KeyboardModifiers> Keys[] = {
        {Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier},
        {Qt::Key_9, Qt::ControlModifier},
        {Qt::Key_0, Qt::ControlModifier},
        {Qt::Key_1, Qt::NoModifier},
    };
    for (const auto& [Key, Modifiers] : Keys) {
        SetEditorText(u"Ghbdtn");
        // A command stores the editor's text in SourceText, so this marker survives only if none
        // ran.
        SourceText = "untouched";
        PressKey(Form->Memo1, Key, Modifiers);
        EXPECT_EQ(SourceText, "untouched") << "key " << Key << " modifiers " << Modifiers;
        // The editor is searched for the converted word and not compared as a whole, because a
        // plain digit may simply be typed into it.
        EXPECT_EQ(EditorText().find(Cp1251(u"Привет")), AnsiString::npos);
    }
}

TEST_F(CommandTest, ShortcutsWorkWhereverTheFocusIs) {
    TWinControl* Focusable[] = {Form->Load, Form->Save,    Form->Clear,       Form->OProg,
                                Form->Exit, Form->Button1, Form->RadioButton1};
    for (TWinControl* Control : Focusable) {
        // Set anew for each control, because swapping the case of the previous result would turn
        // it back.
        SetEditorText(u"кОЛЯ");
        PressKey(Control, Qt::Key_4, Qt::ControlModifier);
        EXPECT_EQ(EditorText(), Cp1251(u"Коля"));
    }
}

TEST_F(CommandTest, AutoRepeatedShortcutRunsTheCommandAgain) {
    SetEditorText(u"ghbdtn");
    // The events are built by hand because the test needs its own timestamps, in milliseconds, and
    // the auto-repeat flag.
    QKeyEvent Press(QEvent::KeyPress, Qt::Key_1, Qt::ControlModifier);
    Press.setTimestamp(1000);
    QCoreApplication::sendEvent(Form->Memo1->Widget(), &Press);
    // A repeat that came while the command ran would be dropped: this one
    // comes a minute later, however slow the build.
    QKeyEvent Repeat(QEvent::KeyPress, Qt::Key_1, Qt::ControlModifier, QString(), true);
    Repeat.setTimestamp(61000);
    QCoreApplication::sendEvent(Form->Memo1->Widget(), &Repeat);
    QTest::keyRelease(Form->Memo1->Widget(), Qt::Key_1, Qt::ControlModifier);
    // Two swaps cancel out: ghbdtn becomes привет and then ghbdtn again. A dropped repeat would
    // leave привет.
    EXPECT_EQ(EditorText(), "ghbdtn");
}

} // namespace
