#pragma once
// Top-level windows.

#include "platform/vcl/Controls.h"

#include <optional>
#include <utility>

enum TFormBorderStyle { bsSizeable, bsSingle };

using TBorderIcons = std::uint8_t;
constexpr TBorderIcons biSystemMenu = 1;
constexpr TBorderIcons biMinimize = 2;
constexpr TBorderIcons biMaximize = 4;

enum TPosition { poDesigned, poDefaultPosOnly };

enum TCloseAction { caNone = 0, caHide = 1, caFree = 2 };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

// System commands a form can be sent with Perform.
constexpr unsigned WM_SYSCOMMAND = 0x0112;
constexpr unsigned SC_MINIMIZE = 0xF020;
constexpr unsigned SC_RESTORE = 0xF120;

class TForm : public TWinControl {
  public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    // The window title.
    const AnsiString& Caption() const override;
    void SetCaption(const AnsiString& Value) override;

    // A form is a window of its own: it takes no parent, and its place is its frame's in
    // screen coordinates, its size the frame's.
    void SetParent(TWinControl* AParent) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    int Left() const override;
    int Top() const override;
    int Width() const override;
    int Height() const override;
    void SetLeft(int Value) override;
    void SetTop(int Value) override;
    // Shows or hides the window.
    void SetVisible(bool Value) override;
    // Makes the window the active one.
    void SetFocus() override;

    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientSize(int AWidth, int AHeight);
    // Smallest size of the whole window, frame included.
    void SetMinSize(int AMinWidth, int AMinHeight);

    void SetBorderStyle(TFormBorderStyle Value);
    void SetBorderIcons(TBorderIcons Value);
    void SetPosition(TPosition Value);

    void Show();
    void Hide();
    // Runs OnClose; caFree destroys the form afterwards, and closing the
    // main form ends the application's message loop.
    void Close();
    // Delivers a message synchronously; only WM_SYSCOMMAND with SC_MINIMIZE
    // or SC_RESTORE is known.
    void Perform(unsigned Msg, std::uintptr_t WParam, std::intptr_t LParam);

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TCloseEvent OnClose;

    // Called by the application: OnCreate right after construction, OnDestroy
    // right before destruction. An exception from either is shown and the
    // creation or destruction goes on.
    void DoCreate();
    void DoDestroy();

  private:
    friend class FormWindow;
    friend class TApplication;
    // Takes the window off the screen, keeping where its frame was: once withdrawn, the window
    // no longer knows its frame.
    void HideWindow();
    int InnerWidth() const override;
    int InnerHeight() const override;
    // Qt's focus chain is one list per window.
    void UpdateWindowTabOrder() override;
    void UpdateMinimumSize();
    // Moves the window to the coordinates given, now or, for one given alone, once the window
    // system has placed the window.
    void MoveWindow(std::optional<int> ALeft, std::optional<int> ATop);
    // The window has been shown or moved: it may be the window system's placement.
    void CheckSystemPlacement();
    void ApplyWindowFlags();
    void FocusFirstControl();
    // Destroys the form once the current event is over (caFree).
    void Release();
    AnsiString FCaption;
    int FMinWidth = 0;
    int FMinHeight = 0;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons = biSystemMenu | biMinimize | biMaximize;
    bool FDestroyHandled = false;
    // Coordinates given before the window could take them.
    std::optional<int> FPendingLeft;
    std::optional<int> FPendingTop;
    // Where the frame was when the form hid its window (left, top).
    std::optional<std::pair<int, int>> FHiddenFrame;
    std::pair<int, int> FrameAt() const;
    bool FSystemPlaced = false;
};
