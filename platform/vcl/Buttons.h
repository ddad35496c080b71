#pragma once
// Flat speed buttons with pictures and groups.

#include "platform/vcl/Controls.h"

// Never takes the focus. Buttons of one parent with the same non-zero
// GroupIndex form a group: a click puts the button down, raises the others
// and then runs OnClick (also when it was down already); setting Down from
// the program raises the others and runs nothing. One button of a group
// stays down.
class TSpeedButton : public TControl {
  public:
    explicit TSpeedButton(TComponent* AOwner);

    void SetFlat(bool Value);
    // A picture from the program's resources, e.g. ":/toolbar/cut.png".
    void SetGlyph(const AnsiString& ResourceName);

    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    bool Down() const { return FDown; }
    void SetDown(bool Value);

    // As the user's click.
    void Click();

    // The key that clicks the button, in Qt's portable text ("Ctrl+1"), for a screen reader
    // to tell; the form's OnKeyDown answers the key.
    const AnsiString& ShortCut() const { return FShortCut; }
    void SetShortCut(const AnsiString& Value) { FShortCut = Value; }

  private:
    void CaptionChanged() override;
    // The other buttons of this one's group.
    std::vector<TSpeedButton*> GroupSiblings() const;
    void ShowDown();
    void UpdateButtonStyle();
    bool FHasGlyph = false;
    int FGroupIndex = 0;
    bool FDown = false;
    AnsiString FShortCut;
};
