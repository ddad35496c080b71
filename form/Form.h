#pragma once
// The main window: the editor, the command column, the editing toolbar, the
// target choice, the tray menu and icon, and every handler behind them.

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ClipboardBuffer.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TrayIcon.h"

#include <cstdint>
#include <vector>

class TGlobalShortcuts;
struct TGlobalShortcut;

class TFMain : public TForm {
  public:
    explicit TFMain(TComponent* AOwner);

    // Top panel: the editing toolbar and the target choice.
    TPanel* Panel3;
    TSpeedButton* SpeedButton3;
    TBevel* Bevel1;
    TSpeedButton* SpeedButton4;
    TSpeedButton* SpeedButton5;
    TSpeedButton* SpeedButton6;
    TSpeedButton* SpeedButton7;
    TBevel* Bevel2;
    TSpeedButton* SpeedButton8;
    TRadioGroup* RadioGroup1;
    TRadioButton* RadioButton1;
    TRadioButton* RadioButton2;
    TLabel* Label1;

    // Right panel: the DOS/WIN indicator and the command column.
    TPanel* Panel1;
    TPanel* Panel4; // the DOS/WIN indicator's group
    TSpeedButton* CkDos;
    TSpeedButton* CkWin;
    TSpeedButton* Eng;
    TSpeedButton* SpeedButton9;
    TSpeedButton* SpeedButton10;
    TSpeedButton* Zagl;
    TSpeedButton* SpeedButton1;
    TSpeedButton* SpeedButton2;
    TSpeedButton* Trans;
    TSpeedButton* Rus;

    TMemo* Memo1;

    // Bottom panel.
    TPanel* Panel2;
    TButton* Load;
    TButton* Save;
    TButton* Clear;
    TClipboardBuffer* Memo2; // the hidden work buffer of the clipboard target
    TButton* OProg;
    TButton* Exit;
    TButton* Button1;

    TOpenDialog* OpenDialog1;
    TSaveDialog* SaveDialog1;

    TPopupMenu* PopupMenu1;
    TMenuItem* PMQuit;
    TMenuItem* N4;
    TMenuItem* N3;
    TMenuItem* Eng1;
    TMenuItem* Eng2;
    TMenuItem* DOSWIN1;
    TMenuItem* WINDOS1;
    TMenuItem* Translit1;
    TMenuItem* TpaHcuT1;
    TMenuItem* N2;
    TMenuItem* N1;

    TTrayIcon* TrayIcon1;

    // Start-up and shutdown: the stored window position.
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);

    // Editing toolbar, help and quitting.
    void SpeedButton3Click(TObject* Sender);
    void SpeedButton4Click(TObject* Sender);
    void SpeedButton5Click(TObject* Sender);
    void SpeedButton6Click(TObject* Sender);
    void SpeedButton7Click(TObject* Sender);
    void SpeedButton8Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    void PMQuitClick(TObject* Sender);

    // Conversion commands and their shortcuts.
    void RunConversion(void (*Conversion)());
    void EngClick(TObject* Sender);
    void SpeedButton9Click(TObject* Sender);
    void SpeedButton10Click(TObject* Sender);
    void ZaglClick(TObject* Sender);
    void TransClick(TObject* Sender);
    void RusClick(TObject* Sender);
    void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);

    // DOS/WIN indicator and recoding.
    void CkDosClick(TObject* Sender);
    void CkWinClick(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);

    // Text files and the caption.
    void LoadClick(TObject* Sender);
    void SaveClick(TObject* Sender);
    void ClearClick(TObject* Sender);

    // Tray.
    void ExitClick(TObject* Sender);
    void TrayIcon1Restore(TObject* Sender);

    void OProgClick(TObject* Sender);
    void Label1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // A global shortcut: a command on the text selected in any application. Command is its
    // place in convert::AllCommands(), from 1: a window command's number.
    void GlobalShortcutPress(int Command);
    // A command handed over from outside for the clipboard, by its place as above.
    void ClipboardCommand(int Command);
    // No tray has come for the icon: the user is told why there is none, once.
    void TrayIcon1Missing(TObject* Sender);

    // The button of a command in the column, by its number.
    TSpeedButton* ButtonOf(int Command) const { return CommandButtons.at(Command - 1); }

  private:
    // In the order of the commands: their handlers, as the Ctrl+digit keys call them.
    std::vector<TSpeedButton*> CommandButtons;
    TGlobalShortcuts* GlobalShortcuts = nullptr;

    void BuildTopPanel();
    void BuildCommandColumn();
    void BuildBottomPanel();
    void BuildTrayMenu();
    void BuildTrayIcon();
    void BuildGlobalShortcuts();
    void GrabGlobalShortcuts();
    void GlobalShortcutsTaken(const std::vector<TGlobalShortcut>& Taken);
    using Recoder = void (*)(const char* Source, char* Destination);
    void Recode(TSpeedButton* SourceState, TSpeedButton* ResultState, Recoder Recoding,
                std::uint8_t ResultCharset);
};

extern TFMain* FMain;
