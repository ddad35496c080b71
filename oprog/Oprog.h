#pragma once
// The About box: a modeless window; every request opens one more.

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TFOprog : public TForm {
  public:
    explicit TFOprog(TComponent* AOwner);

    TLabel* Label1;
    TLabel* Label2;
    TBevel* Bevel1;
    TLabel* Label4;
    TLabel* Label3;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;

    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void Label5Click(TObject* Sender);
    void Label5MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
};

// The About window created last.
extern TFOprog* FOprog;
