#pragma once
// Visual controls: placement with Align and Anchors, hints, fonts, colours,
// mouse and keyboard events, focus and tab order.

#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"

class QWidget;
class TWinControl;
class TForm;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

using TAnchors = std::uint8_t;
constexpr TAnchors akLeft = 1;
constexpr TAnchors akTop = 2;
constexpr TAnchors akRight = 4;
constexpr TAnchors akBottom = 8;

class TControl : public TComponent {
  public:
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);

    // Places relative to the parent's client area (a form: screen coordinates of its frame).
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    virtual int Left() const;
    virtual int Top() const;
    virtual int Width() const;
    virtual int Height() const;
    virtual void SetLeft(int Value);
    virtual void SetTop(int Value);

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value);

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);

    virtual const AnsiString& Caption() const { return FCaption; }
    virtual void SetCaption(const AnsiString& Value);

    // Hint lookup: the first control from this one up through its parents whose
    // ShowHint is true decides whether a hint shows; its text is the first
    // non-empty Hint from that control upwards.
    const AnsiString& Hint() const { return FHint; }
    void SetHint(const AnsiString& Value);
    bool ShowHint() const;
    void SetShowHint(bool Value);
    void SetParentShowHint(bool Value);
    // The text the pointer resting on this control shows, empty when none.
    AnsiString ShownHint() const;
    // What a screen reader calls a control without a caption: the hint it shows, or else its
    // own hint, which names it even where hints are off (the editor). Empty for a control with
    // a caption, which names it itself.
    AnsiString AccessibleName() const;

    TFont* Font() { return &FFont; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);

    TColor Color() const { return FColor; }
    // The control's own background from now on, no longer its parent's.
    void SetColor(TColor Value);
    void SetCursor(TCursor Value);
    TCursor Cursor() const { return FCursor; }

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;

    // The Qt widget behind the control; for the layer and in-process tests only.
    QWidget* Widget() const { return FWidget; }

  protected:
    TControl(TComponent* AOwner, QWidget* AWidget);
    virtual void FontChanged();
    virtual void CaptionChanged();
    void ParentFontChanged();
    // False for a container, whose hint is only lent to the controls on it.
    virtual bool NamedByHint() const { return true; }

    struct TBounds {
        int Left, Top, Width, Height;
    };
    // The bounds shown for the ones the program or the layout gave (an auto-sized label fits
    // its caption at the edge its alignment keeps).
    virtual TBounds Fitted(const TBounds& Given) const { return Given; }
    // Fits the given bounds again, after what the fit depends on has changed.
    void Refit();
    // The bounds shown become the given ones (a label no longer auto-sized keeps its size).
    void KeepShownBounds();

  private:
    friend class TWinControl;
    friend class TForm;
    friend void ApplyControlColours();
    // The layout's move: the bounds become the given ones, shown as fitted; the anchor base
    // stays.
    void PlaceAt(int ALeft, int ATop, int AWidth, int AHeight);
    // Shows the control at these bounds in its parent's client area.
    void ShowAt(const TBounds& Bounds);
    void ApplyBounds();
    void UpdateAnchorBase();
    void ApplyAnchors();
    void OwnFontChanged();
    void RefreshHints();
    // The colour the control is drawn on: its own Color once set, else its parent's.
    TColor ShownColor() const;
    // Gives the widget, and those of the controls inside it, the colours of Color and Font.Color:
    // system colours as the application's palette has them now, a text colour moved to a legible
    // one where the background it is drawn on is too close to it.
    void ApplyColours();
    QWidget* FWidget;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    // The bounds last given by the program or the layout, before the fit.
    TBounds FGiven{};
    // Given bounds and parent client size when the program last placed the control.
    struct AnchorBase {
        int Left, Top, Width, Height, ParentWidth, ParentHeight;
    } FAnchorBase{};
    bool FTakingParentFont = false;
    TWinControl* FParent = nullptr;
    TAlign FAlign = alNone;
    TAnchors FAnchors = akLeft | akTop;
    bool FVisible = true;
    AnsiString FCaption;
    AnsiString FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TFont FFont;
    bool FParentFont = true;
    TColor FColor = clBtnFace;
    bool FParentColor = true;
    TCursor FCursor = crDefault;
};

// A control that can hold the keyboard focus and contain other controls.
class TWinControl : public TControl {
  public:
    ~TWinControl() override;

    virtual void SetFocus();
    bool Focused() const;
    int TabOrder() const;
    void SetTabOrder(int Value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);

    int ControlCount() const;
    TControl* Controls(int Index) const;

    // Key-down with a virtual-key code: '0'..'9' and 'A'..'Z' as their ASCII
    // values (the main keyboard row, whatever the layout), keypad digits
    // VK_NUMPAD0..9 (0x60..0x69). The key goes on to the control afterwards.
    TKeyEvent OnKeyDown;

  protected:
    TWinControl(TComponent* AOwner, QWidget* AWidget);
    // Lays out the children by Align and Anchors after a size change.
    void AlignControls();

  private:
    friend class TControl;
    friend class TForm;
    // Size of the area the children are placed in.
    virtual int InnerWidth() const;
    virtual int InnerHeight() const;
    void RemoveControl(TControl* AControl);
    void ApplyFocusPolicy();
    // The window's controls that take the focus, in tab order.
    void CollectTabOrder(std::vector<TWinControl*>& Order) const;
    // Hands the rebuild of the focus chain up to the window, which does it.
    virtual void UpdateWindowTabOrder();
    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;
    int FPendingTabOrder = -1;
    bool FTabStop = true;
    // False for controls that never take the focus (panels, group frames).
    bool FCanFocus;
};
