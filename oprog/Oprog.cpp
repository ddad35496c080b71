/*
 * Builds the About window and answers its few events. The constructor places the controls at fixed
 * coordinates, which suits a window with a border that cannot be resized, and binds the handlers.
 * Escape goes through Close, as other ways of closing do, and FormClose then has the window freed
 * together with the controls it owns. A click on the home page line hands the address to the
 * desktop.
 */
#include "oprog/Oprog.h"

#include "oprog/AboutSettings.h"
#include "platform/vcl/Shell.h"

TFOprog* FOprog = nullptr;

namespace {

// Takes a position but no size: the label sizes itself to its caption and font. The parent's font
// is switched off first, so that the window's font does not replace the one set here.
TLabel* MakeLabel(TFOprog* Form, const AnsiString& Caption, int Left, int Top, const char* FontName,
                  int Height, TFontStyles Style, TColor Color, std::uint8_t Charset) {
    TLabel* Label = new TLabel(Form);
    Label->SetParent(Form);
    Label->SetLeft(Left);
    Label->SetTop(Top);
    Label->SetParentFont(false);
    Label->Font()->SetName(FontName);
    Label->Font()->SetHeight(Height);
    Label->Font()->SetStyle(Style);
    Label->Font()->SetColor(Color);
    Label->Font()->SetCharset(Charset);
    Label->SetAutoSize(true);
    Label->SetCaption(Caption);
    return Label;
}

} // namespace

TFOprog::TFOprog(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("О программе");
    SetClientSize(351, 197);
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetColor(clBtnFace);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    SetPosition(poDefaultPosOnly);
    OnClose = Bind(this, &TFOprog::FormClose);
    OnKeyDown = Bind(this, &TFOprog::FormKeyDown);

    // The name twice: the purple one above, the maroon one showing through as its shadow.
    Label1 =
        MakeLabel(this, "Tesvar", 8, 0, "Times New Roman", -64, fsBold, clMaroon, RUSSIAN_CHARSET);
    Label2 =
        MakeLabel(this, "Tesvar", 4, -4, "Times New Roman", -64, fsBold, clPurple, RUSSIAN_CHARSET);
    // Label2 lies over Label1, shifted by 4 pixels left and up; with an opaque background it would
    // cover most of the maroon text.
    Label2->SetTransparent(true);

    Bevel1 = new TBevel(this);
    Bevel1->SetParent(this);
    Bevel1->SetBounds(8, 96, 337, 2);
    Bevel1->SetShape(bsTopLine);
    Bevel1->SetStyle(bvLowered);

    Label4 =
        MakeLabel(this, AuthorName, 104, 104, "MS Sans Serif", -16, 0, clNavy, DEFAULT_CHARSET);
    Label3 = MakeLabel(this, "v 1.06       14 мая 2001 г.", 144, 72, "MS Sans Serif", -16, fsBold,
                       clPurple, DEFAULT_CHARSET);
    Label5 = MakeLabel(this, AnsiString("home page:      http://") + HomePageHost, 8, 128,
                       "ARIAL CYR", -13, fsBold, clBlue, RUSSIAN_CHARSET);
    Label5->OnClick = Bind(this, &TFOprog::Label5Click);
    Label5->OnMouseMove = Bind(this, &TFOprog::Label5MouseMove);
    // Coloured like the home page line, but no click handler is bound to it.
    Label6 = MakeLabel(this, AnsiString("e-mail:              ") + ContactEmail, 8, 144,
                       "ARIAL CYR", -13, fsBold, clBlue, RUSSIAN_CHARSET);
    Label7 =
        MakeLabel(this, "Morvelt", 8, 104, "MS Sans Serif", -16, fsBold, clNavy, DEFAULT_CHARSET);
}

void TFOprog::FormClose(TObject*, TCloseAction& Action) {
    // The window is destroyed after closing instead of being hidden, so a pointer to it must not
    // be used from then on.
    Action = caFree;
}

void TFOprog::FormKeyDown(TObject*, std::uint16_t& Key, TShiftState) {
    if (Key == VK_ESCAPE)
        Close();
}

// The home page opens in the desktop's default browser.
void TFOprog::Label5Click(TObject*) {
    const AnsiString Address = AnsiString("http://") + HomePageHost;
    ShellExecuteA(nullptr, "open", Address.c_str(), nullptr, nullptr, SW_SHOW);
}

void TFOprog::Label5MouseMove(TObject*, TShiftState, int, int) {
    Label5->SetCursor(crHandPoint);
}
