#pragma once
// Labels, push buttons, radio buttons.

#include "platform/vcl/Controls.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TLabel : public TControl {
  public:
    explicit TLabel(TComponent* AOwner);
    void SetAlignment(TAlignment Value);
    // Sized to its caption when true (the default).
    void SetAutoSize(bool Value);
    void SetTransparent(bool Value);

  private:
    void CaptionChanged() override;
    void FontChanged() override;
    // Sized to the caption at the edge of the given bounds that its alignment keeps: the right
    // edge when right-justified, else the left one.
    TBounds Fitted(const TBounds& Given) const override;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
};

class TButton : public TWinControl {
  public:
    explicit TButton(TComponent* AOwner);
    // As the user's click: runs OnClick.
    void Click();

  private:
    void CaptionChanged() override;
};

// Siblings are exclusive: checking one unchecks the others, and only the
// checked one is a tab stop.
class TRadioButton : public TWinControl {
  public:
    explicit TRadioButton(TComponent* AOwner);
    bool Checked() const;
    void SetChecked(bool Value);

  private:
    void CaptionChanged() override;
};
