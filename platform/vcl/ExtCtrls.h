#pragma once
// Panels, bevels and the captioned group frame.

#include "platform/vcl/Controls.h"

enum TBevelCut { bvNone, bvLowered, bvRaised };
enum TBorderStyle { bsNone, bsSingleBorder };

// The caption is not drawn: it names the panel for a screen reader, which then reads the
// panel as a group of the controls on it.
class TPanel : public TWinControl {
  public:
    explicit TPanel(TComponent* AOwner);
    void SetBorderStyle(TBorderStyle Value);
    // The bevel drawn inside the border: raised by default, none for a panel that only
    // groups its controls.
    void SetBevelOuter(TBevelCut Value);

  private:
    bool NamedByHint() const override { return false; }
};

enum TBevelShape { bsBox, bsLeftLine, bsTopLine };

class TBevel : public TControl {
  public:
    explicit TBevel(TComponent* AOwner);
    void SetShape(TBevelShape Value);
    void SetStyle(TBevelCut Value);
};

// A captioned frame with no items of its own; never takes the focus.
class TRadioGroup : public TWinControl {
  public:
    explicit TRadioGroup(TComponent* AOwner);

  private:
    void CaptionChanged() override;
};
