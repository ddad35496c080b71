#pragma once
// Panels, bevels and the captioned group frame.

#include "platform/vcl/Controls.h"

enum TBevelCut { bvNone, bvLowered, bvRaised };
enum TBorderStyle { bsNone, bsSingleBorder };

class TPanel : public TWinControl {
  public:
    explicit TPanel(TComponent* AOwner);
    void SetBorderStyle(TBorderStyle Value);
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
