// The main window as designed: every control with its place, look and events.
#include "convert/Commands.h"
#include "form/Form.h"
#include "platform/desktop/WindowSystem.h"

TFMain* FMain = nullptr;

namespace {

// Sets the parent before the bounds, because the coordinates count from the parent's corner, and
// returns the control in its own type so that creating, placing and storing it fit one statement.
template <class T>
T* Place(T* Control, TWinControl* Parent, int Left, int Top, int Width, int Height) {
    Control->SetParent(Parent);
    Control->SetBounds(Left, Top, Width, Height);
    return Control;
}

// One of the window's three panels: aligned to an edge, with a single-line border.
TPanel* EdgePanel(TForm* Form, TAlign Align, int Left, int Top, int Width, int Height) {
    TPanel* Panel = Place(new TPanel(Form), Form, Left, Top, Width, Height);
    Panel->SetAlign(Align);
    Panel->SetBorderStyle(bsSingleBorder);
    return Panel;
}

void SetFont(TFont* Font, const char* Name, int Height, TFontStyles Style, TColor Color,
             std::uint8_t Charset) {
    Font->SetName(Name);
    Font->SetHeight(Height);
    Font->SetStyle(Style);
    Font->SetColor(Color);
    Font->SetCharset(Charset);
}

} // namespace

// Builds the controls in code and binds their events to the handlers. The controls get the window
// as owner, which frees them with itself, so nothing here is deleted by hand.
TFMain::TFMain(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("Tesvar v1.06");
    SetClientSize(544, 325);
    SetMinSize(552, 352);
    SetBorderStyle(bsSizeable);
    SetBorderIcons(biMaximize);
    SetColor(clBtnFace);
    SetFont(Font(), "MS Sans Serif", -11, 0, clWindowText, DEFAULT_CHARSET);
    // Where the window system places windows itself, no position is applied or kept.
    if (WindowPositionsKnown()) {
        OnCreate = Bind(this, &TFMain::FormCreate);
        OnDestroy = Bind(this, &TFMain::FormDestroy);
    }
    OnKeyDown = Bind(this, &TFMain::FormKeyDown);

    // The edge panels leave the middle to the editor, which is aligned to the client area. At the
    // designed size of 544 by 325 that is 544 - 109 = 435 wide and 325 - 41 - 41 = 243 high;
    // Panel1's left of 435 and height of 243 come from the same sums.
    BuildTopPanel();
    BuildBottomPanel();
    BuildCommandColumn();

    Memo1 = new TMemo(this);
    Memo1->SetParent(this);
    Memo1->SetAlign(alClient);
    Memo1->SetScrollBars(ssVertical);
    Memo1->SetWordWrap(true);
    Memo1->SetWantReturns(true);
    Memo1->SetWantTabs(false);
    Memo1->SetHint("Текст");
    // The window's own key handler, bound here too so that a key pressed with the focus in the
    // editor reaches it.
    Memo1->OnKeyDown = Bind(this, &TFMain::FormKeyDown);

    // Set only when all four exist: the editor is created after the panels but comes first in the
    // tab order.
    Memo1->SetTabOrder(0);
    Panel1->SetTabOrder(1);
    Panel2->SetTabOrder(2);
    Panel3->SetTabOrder(3);

    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->SetFilter("Все файлы|*.*");
    OpenDialog1->SetOptions(ofHideReadOnly | ofNoValidate | ofPathMustExist | ofFileMustExist |
                            ofNoDereferenceLinks | ofEnableSizing);
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->SetFilter("Все файлы|*.*");
    SaveDialog1->SetOptions(ofHideReadOnly | ofNoValidate | ofPathMustExist | ofOverwritePrompt |
                            ofCreatePrompt | ofNoReadOnlyReturn | ofNoTestFileCreate |
                            ofEnableSizing);

    // The order matters: the icon is given PopupMenu1, and the shortcuts report through TrayIcon1
    // when a key is already taken.
    BuildTrayMenu();
    BuildTrayIcon();
    BuildGlobalShortcuts();
}

void TFMain::BuildTopPanel() {
    Panel3 = EdgePanel(this, alTop, 0, 0, 544, 41);
    Panel3->SetHint("Выделить все");
    Panel3->SetParentShowHint(false);
    Panel3->SetShowHint(false);

    // Tool buttons are 33 wide, so neighbours start 33 apart (43, 76, 109, 142). A separator sits
    // in the gap between groups: the one at 178 lies between 142 + 33 = 175 and the next button at
    // 183.
    auto ToolButton = [this](int Left, const char* Glyph, const char* Hint,
                             void (TFMain::*Handler)(TObject*)) {
        TSpeedButton* Button = Place(new TSpeedButton(this), Panel3, Left, 2, 33, 33);
        Button->SetFlat(true);
        Button->SetGlyph(Glyph);
        Button->SetHint(Hint);
        Button->SetParentShowHint(false);
        Button->SetShowHint(true);
        Button->OnClick = Bind(this, Handler);
        return Button;
    };
    auto Separator = [this](int Left) {
        TBevel* Bevel = Place(new TBevel(this), Panel3, Left, 2, 2, 33);
        Bevel->SetShape(bsLeftLine);
        Bevel->SetStyle(bvLowered);
        return Bevel;
    };

    SpeedButton3 = ToolButton(2, ":/toolbar/selectall.png", "", &TFMain::SpeedButton3Click);
    Bevel1 = Separator(38);
    SpeedButton4 = ToolButton(43, ":/toolbar/cut.png", "Вырезать", &TFMain::SpeedButton4Click);
    SpeedButton5 = ToolButton(76, ":/toolbar/copy.png", "Копировать", &TFMain::SpeedButton5Click);
    SpeedButton6 = ToolButton(109, ":/toolbar/paste.png", "Вставить", &TFMain::SpeedButton6Click);
    SpeedButton7 = ToolButton(142, ":/toolbar/delete.png", "Удалить", &TFMain::SpeedButton7Click);
    Bevel2 = Separator(178);
    SpeedButton8 = ToolButton(183, ":/toolbar/help.png", "Справка", &TFMain::SpeedButton8Click);
    // Gives the hint setting back to the panel, where hints are off, and so undoes what ToolButton
    // set.
    SpeedButton8->SetParentShowHint(true);
    SpeedButton8->SetShortCut("F1");

    RadioGroup1 = Place(new TRadioGroup(this), Panel3, 224, 1, 289, 33);
    RadioGroup1->SetCaption("Перекодировать");
    RadioGroup1->SetTabOrder(0);

    // The two target buttons are children of Panel3, not of RadioGroup1, which only frames them.
    // Sharing a parent makes them exclude each other, which the commands count on: Recode reads
    // RadioButton1 alone and takes the clipboard when it is not checked.
    RadioButton1 = Place(new TRadioButton(this), Panel3, 232, 12, 121, 17);
    RadioButton1->SetCaption("В окне программы");
    RadioButton1->SetChecked(true);
    RadioButton1->SetTabOrder(1);
    RadioButton1->OnKeyDown = Bind(this, &TFMain::FormKeyDown);

    RadioButton2 = Place(new TRadioButton(this), Panel3, 384, 12, 113, 17);
    RadioButton2->SetCaption("В буфере обмена");
    RadioButton2->SetTabOrder(2);
    RadioButton2->OnKeyDown = Bind(this, &TFMain::FormKeyDown);

    Label1 = Place(new TLabel(this), Panel3, 520, 1, 18, 30);
    Label1->SetParentFont(false);
    SetFont(Label1->Font(), "Times New Roman", -25, fsBold | fsItalic, clGray, RUSSIAN_CHARSET);
    Label1->SetAlignment(taRightJustify);
    Label1->SetAutoSize(true);
    Label1->SetCaption("T");
    Label1->SetAnchors(akTop | akRight);
    Label1->OnMouseDown = Bind(this, &TFMain::Label1MouseDown);
}

void TFMain::BuildCommandColumn() {
    Panel1 = EdgePanel(this, alRight, 435, 41, 109, 243);

    auto ColumnButton = [this](TPanel* Parent, int Left, int Top, int Width, const char* Caption,
                               void (TFMain::*Handler)(TObject*)) {
        TSpeedButton* Button = Place(new TSpeedButton(this), Parent, Left, Top, Width, 25);
        Button->SetFlat(true);
        Button->SetParentFont(false);
        SetFont(Button->Font(), "MS Sans Serif", -11, fsBold, clBlue, DEFAULT_CHARSET);
        Button->SetCaption(Caption);
        Button->OnClick = Bind(this, Handler);
        return Button;
    };
    // N counts from 1 and fixes the caption (entry N - 1 of the command table), the row and the
    // Ctrl+N key. Command 1 starts at 8 + 25 = 33, right under Panel4, and command 8 at 208. The
    // calls must run from 1 upwards without gaps, so that a button's index in CommandButtons is N
    // - 1 too. The handler comes from the caller, so reordering the table means reordering the
    // calls.
    auto CommandButton = [&](int N, void (TFMain::*Handler)(TObject*)) {
        const std::string Caption(convert::Commands()[N - 1].caption);
        TSpeedButton* Button = ColumnButton(Panel1, 8, 8 + 25 * N, 89, Caption.c_str(), Handler);
        CommandButtons.push_back(Button);
        Button->SetShortCut("Ctrl+" + std::to_string(N));
        Button->SetHint("Горячая клавиша " + Button->ShortCut());
        Button->SetParentShowHint(false);
        Button->SetShowHint(true);
        return Button;
    };

    // The indicator fills the row above the commands: two buttons of 41 and a gap of 7 make up the
    // 89 of a command button's width.
    Panel4 = Place(new TPanel(this), Panel1, 8, 8, 89, 25);
    Panel4->SetBevelOuter(bvNone);
    Panel4->SetCaption("Кодировка текста");
    CkDos = ColumnButton(Panel4, 0, 0, 41, "DOS", &TFMain::CkDosClick);
    // A shared non-zero group makes the pair stay pressed and release each other, so Down() tells
    // which code page the text is taken to be in.
    CkDos->SetGroupIndex(1);
    CkWin = ColumnButton(Panel4, 48, 0, 41, "WIN", &TFMain::CkWinClick);
    CkWin->SetGroupIndex(1);
    // With WIN down at the start, SpeedButton1Click does nothing until DOS is pressed, since
    // Recode returns when its source button is up.
    CkWin->SetDown(true);

    Eng = CommandButton(1, &TFMain::EngClick);
    SpeedButton9 = CommandButton(2, &TFMain::SpeedButton9Click);
    SpeedButton10 = CommandButton(3, &TFMain::SpeedButton10Click);
    Zagl = CommandButton(4, &TFMain::ZaglClick);
    SpeedButton1 = CommandButton(5, &TFMain::SpeedButton1Click);
    SpeedButton2 = CommandButton(6, &TFMain::SpeedButton2Click);
    Trans = CommandButton(7, &TFMain::TransClick);
    Rus = CommandButton(8, &TFMain::RusClick);
}

void TFMain::BuildBottomPanel() {
    Panel2 = EdgePanel(this, alBottom, 0, 284, 544, 41);

    // Captured by reference and raised by each call, so the tab order is the order of the calls:
    // Load gets 0, Button1 gets 5.
    int Order = 0;
    auto PushButton = [&](int Left, int Width, const char* Caption, TAnchors Anchors,
                          void (TFMain::*Handler)(TObject*)) {
        TButton* Button = Place(new TButton(this), Panel2, Left, 6, Width, 25);
        Button->SetCaption(Caption);
        Button->SetAnchors(Anchors);
        Button->SetTabOrder(Order++);
        Button->OnClick = Bind(this, Handler);
        Button->OnKeyDown = Bind(this, &TFMain::FormKeyDown);
        return Button;
    };

    Load = PushButton(8, 81, "Загрузить ...", akTop | akLeft, &TFMain::LoadClick);
    Save = PushButton(96, 81, "Сохранить ...", akTop | akLeft, &TFMain::SaveClick);
    Clear = PushButton(184, 81, "Очистить", akTop | akLeft, &TFMain::ClearClick);

    // Never shown: the clipboard target's work buffer needs no widget.
    Memo2 = new TClipboardBuffer(this);

    OProg = PushButton(309, 81, "О программе", akTop | akRight, &TFMain::OProgClick);
    // ExitClick minimises the window and switches the target to the clipboard; closing it is left
    // to Button1.
    Exit = PushButton(405, 61, "Свернуть", akTop | akRight, &TFMain::ExitClick);
    Button1 = PushButton(473, 61, "Выход", akTop | akRight, &TFMain::Button1Click);
}

void TFMain::BuildTrayMenu() {
    PopupMenu1 = new TPopupMenu(this);
    // Entries appear in the order they are added. The commands share the buttons' handlers and so
    // obey the same choice of target.
    auto Item = [this](const char* Caption, void (TFMain::*Handler)(TObject*)) {
        TMenuItem* MenuItem = new TMenuItem(this);
        MenuItem->SetCaption(Caption);
        // The separator passes no handler and stays unbound.
        if (Handler)
            MenuItem->OnClick = Bind(this, Handler);
        PopupMenu1->Add(MenuItem);
        return MenuItem;
    };
    PMQuit = Item("Выход", &TFMain::PMQuitClick);
    N4 = Item("О программе", &TFMain::OProgClick);
    N3 = Item("-", nullptr);
    Eng1 = Item("Рус -> Eng", &TFMain::SpeedButton9Click);
    Eng2 = Item("Eng -> Рус", &TFMain::SpeedButton10Click);
    DOSWIN1 = Item("DOS в WIN", &TFMain::SpeedButton1Click);
    WINDOS1 = Item("WIN в DOS", &TFMain::SpeedButton2Click);
    Translit1 = Item("Translit", &TFMain::TransClick);
    TpaHcuT1 = Item("TpaHc/|uT", &TFMain::RusClick);
    N2 = Item("кОЛЯ в Коля", &TFMain::ZaglClick);
    N1 = Item("Рус <=> Eng", &TFMain::EngClick);
}

void TFMain::BuildTrayIcon() {
    TrayIcon1 = new TTrayIcon(this);
    TrayIcon1->SetPopupMenu(PopupMenu1);
    TrayIcon1->SetHide(true);
    TrayIcon1->SetRestoreOn(imDoubleClick);
    TrayIcon1->SetPopupMenuOn(imRightClickUp);
    TrayIcon1->SetHint("");
    TrayIcon1->OnRestore = Bind(this, &TFMain::TrayIcon1Restore);
    TrayIcon1->OnTrayMissing = Bind(this, &TFMain::TrayIcon1Missing);
    // Shown last, so that the menu and both handlers are in place before the icon can report
    // anything.
    TrayIcon1->SetVisible(true);
}
