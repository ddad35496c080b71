#include "platform/vcl/Forms.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Guard.h"
#include "platform/vcl/internal/FormWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>

namespace {

// The frame of a sizable window with a caption on the classic desktop.
constexpr QSize ClassicFrame(8, 27);

bool Offscreen() {
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

// Width and height the window system's frame adds to the client area, once it has framed the
// window (the offscreen platform has no window manager and only pretends a frame).
std::optional<QSize> SystemFrame(const QWidget* Window) {
    const QSize Framed = Window->frameGeometry().size();
    if (Offscreen() || Framed == Window->size())
        return std::nullopt;
    return Framed - Window->size();
}

QSize FrameExtras(const QWidget* Window) {
    return SystemFrame(Window).value_or(ClassicFrame);
}

// Takes a form with it when it is deleted, which deleteLater does once the
// current event is over.
class FormRelease : public QObject {
  public:
    explicit FormRelease(QWidget* Window) : QObject(qApp), FWindow(Window) {}
    ~FormRelease() override {
        if (FWindow) {
            if (TForm* Form = static_cast<FormWindow*>(FWindow.data())->Form())
                DestroyForm(Form);
        }
    }

  private:
    QPointer<QWidget> FWindow;
};

} // namespace

void DestroyForm(TForm* Form) {
    Form->DoDestroy();
    delete Form;
}

// --- FormWindow ---

FormWindow::FormWindow(TForm& Form) : QWidget(nullptr, Qt::Window), FForm(&Form) {}

// The window system asks; the form decides (and hides or ends the program itself).
void FormWindow::closeEvent(QCloseEvent* Event) {
    Event->ignore();
    if (FForm)
        Guarded([this] { FForm->Close(); });
}

// An iconify or de-iconify of the main window by the window system is a
// minimise or restore command of the application, as the taskbar's are.
void FormWindow::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    // A hidden window's state changes are the window manager withdrawing it, not the user.
    if (Event->type() != QEvent::WindowStateChange || !FForm || !Application ||
        Application->MainForm() != FForm || !isVisible())
        return;
    const bool WasMinimized =
        static_cast<QWindowStateChangeEvent*>(Event)->oldState() & Qt::WindowMinimized;
    const bool IsMinimized = windowState() & Qt::WindowMinimized;
    if (IsMinimized && !WasMinimized && !Application->Minimized())
        Guarded([] { Application->SystemCommand(SC_MINIMIZE); });
    else if (!IsMinimized && WasMinimized && Application->Minimized())
        Guarded([] { Application->SystemCommand(SC_RESTORE); });
}

void FormWindow::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    if (FForm) {
        FForm->AlignControls();
        FForm->UpdateMinimumSize();
    }
}

// The window manager's frame becomes known once the window is mapped.
void FormWindow::moveEvent(QMoveEvent* Event) {
    QWidget::moveEvent(Event);
    if (FForm) {
        FForm->UpdateMinimumSize();
        FForm->CheckSystemPlacement();
    }
}

void FormWindow::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    if (FForm) {
        FForm->UpdateMinimumSize();
        FForm->CheckSystemPlacement();
    }
}

// --- TForm ---

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner, new FormWindow(*this)) {
    ApplyWindowFlags();
}

TForm::~TForm() {
    static_cast<FormWindow*>(Widget())->Detach();
    DestroyComponents();
    if (Application && Application->FMainForm == this)
        Application->FMainForm = nullptr;
}

const AnsiString& TForm::Caption() const {
    return FCaption;
}

void TForm::SetCaption(const AnsiString& Value) {
    FCaption = Value;
    Widget()->setWindowTitle(QString::fromUtf8(Value));
}

void TForm::SetParent(TWinControl*) {}

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    QWidget* Window = Widget();
    const QSize Frame = FrameExtras(Window);
    MoveWindow(ALeft, ATop);
    Window->resize(std::max(AWidth - Frame.width(), 0), std::max(AHeight - Frame.height(), 0));
    // A hidden window gets no resize event until it is shown.
    AlignControls();
}

namespace {

// Where the frame is. The window's own answer: the widget's keeps the frame's size from when
// a hidden window had none, once it is shown again.
QPoint FramePosition(const QWidget& Window) {
    return Window.windowHandle() ? Window.windowHandle()->framePosition() : Window.pos();
}

} // namespace

// A closed window's frame is gone as soon as the window manager has withdrawn it, and with it
// the frame's size: where it was is kept from the moment it was hidden.
std::pair<int, int> TForm::FrameAt() const {
    if (!Widget()->isVisible() && FHiddenFrame)
        return *FHiddenFrame;
    const QPoint Frame = FramePosition(*Widget());
    return {Frame.x(), Frame.y()};
}

int TForm::Left() const {
    return FPendingLeft.value_or(FrameAt().first);
}

int TForm::Top() const {
    return FPendingTop.value_or(FrameAt().second);
}

void TForm::SetLeft(int Value) {
    MoveWindow(Value, std::nullopt);
}

void TForm::SetTop(int Value) {
    MoveWindow(std::nullopt, Value);
}

// Qt shows a window where the program moved it, or else lets the window system place it, both
// coordinates at once: a coordinate given alone waits until the window system has placed the
// window, so that the other one stays where the window system put it.
void TForm::MoveWindow(std::optional<int> ALeft, std::optional<int> ATop) {
    if (ALeft)
        FPendingLeft = ALeft;
    if (ATop)
        FPendingTop = ATop;
    if (!FPendingLeft && !FPendingTop)
        return;
    QWidget* Window = Widget();
    const bool Placed = FSystemPlaced || Window->testAttribute(Qt::WA_Moved);
    if (!Placed && !(FPendingLeft && FPendingTop))
        return;
    Window->move(FPendingLeft.value_or(Window->x()), FPendingTop.value_or(Window->y()));
    FPendingLeft.reset();
    FPendingTop.reset();
}

// The window system has placed a shown window once it has framed it; the offscreen platform
// places it as it is shown.
void TForm::CheckSystemPlacement() {
    QWidget* Window = Widget();
    if (FSystemPlaced || !Window->isVisible() || !(Offscreen() || SystemFrame(Window)))
        return;
    FSystemPlaced = true;
    MoveWindow(std::nullopt, std::nullopt);
}

int TForm::Width() const {
    return Widget()->width() + FrameExtras(Widget()).width();
}

int TForm::Height() const {
    return Widget()->height() + FrameExtras(Widget()).height();
}

int TForm::InnerWidth() const {
    return Widget()->width();
}

int TForm::InnerHeight() const {
    return Widget()->height();
}

void TForm::SetVisible(bool Value) {
    Value ? Show() : Hide();
}

void TForm::SetFocus() {
    Widget()->activateWindow();
}

// The focus chain is rebuilt from the tab orders of all the window's controls, containers
// before their children.
void TForm::UpdateWindowTabOrder() {
    std::vector<TWinControl*> Order;
    CollectTabOrder(Order);
    for (std::size_t I = 1; I < Order.size(); ++I)
        QWidget::setTabOrder(Order[I - 1]->Widget(), Order[I]->Widget());
}

int TForm::ClientWidth() const {
    return InnerWidth();
}

int TForm::ClientHeight() const {
    return InnerHeight();
}

void TForm::SetClientSize(int AWidth, int AHeight) {
    if (FBorderStyle == bsSingle)
        Widget()->setFixedSize(AWidth, AHeight);
    else
        Widget()->resize(AWidth, AHeight);
    // A hidden window gets no resize event until it is shown.
    AlignControls();
}

void TForm::SetMinSize(int AMinWidth, int AMinHeight) {
    FMinWidth = AMinWidth;
    FMinHeight = AMinHeight;
    UpdateMinimumSize();
}

// The smallest size covers the whole window, so the client area's minimum
// follows the frame the window manager actually draws.
void TForm::UpdateMinimumSize() {
    if (FBorderStyle == bsSingle || (FMinWidth == 0 && FMinHeight == 0))
        return;
    QWidget* Window = Widget();
    const QSize Frame = FrameExtras(Window);
    const QSize Before = Window->size();
    Window->setMinimumSize(std::max(FMinWidth - Frame.width(), 0),
                           std::max(FMinHeight - Frame.height(), 0));
    if (Window->size() != Before)
        AlignControls();
}

void TForm::SetBorderStyle(TFormBorderStyle Value) {
    FBorderStyle = Value;
    QWidget* Window = Widget();
    if (Value == bsSingle) {
        Window->setFixedSize(Window->size());
    } else {
        Window->setMinimumSize(0, 0);
        Window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        UpdateMinimumSize();
    }
}

void TForm::SetBorderIcons(TBorderIcons Value) {
    FBorderIcons = Value;
    ApplyWindowFlags();
}

// Without the system menu the title bar has no buttons at all. Window
// managers that follow the Motif hints Qt writes draw it so; some (openbox)
// draw their buttons whatever a window asks, and those buttons then send the
// ordinary close and iconify requests.
void TForm::ApplyWindowFlags() {
    Qt::WindowFlags Flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (FBorderIcons & biSystemMenu) {
        Flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (FBorderIcons & biMinimize)
            Flags |= Qt::WindowMinimizeButtonHint;
        if (FBorderIcons & biMaximize)
            Flags |= Qt::WindowMaximizeButtonHint;
    }
    QWidget* Window = Widget();
    const bool WasVisible = Window->isVisible();
    Window->setWindowFlags(Flags);
    if (WasVisible)
        Window->show();
}

// Qt places a window the program has not moved where the window manager
// likes and keeps a moved one where it was put, which is all both
// positions ask for.
void TForm::SetPosition(TPosition) {}

void TForm::Show() {
    FVisible = true;
    FHiddenFrame.reset();
    QWidget* Window = Widget();
    if (!Window->focusWidget())
        FocusFirstControl();
    Window->show();
    Window->raise();
    Window->activateWindow();
}

void TForm::Hide() {
    FVisible = false;
    HideWindow();
}

void TForm::HideWindow() {
    if (Widget()->isVisible())
        FHiddenFrame = FrameAt();
    Widget()->hide();
}

// The focus waits in the first control of the tab order until the window is
// first activated.
void TForm::FocusFirstControl() {
    std::vector<TWinControl*> Order;
    CollectTabOrder(Order);
    for (TWinControl* Control : Order) {
        QWidget* Candidate = Control->Widget();
        if (Control->TabStop() && Candidate->isEnabled() && Candidate->isVisibleTo(Widget())) {
            Candidate->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TForm::Close() {
    TCloseAction Action = caHide;
    if (OnClose)
        OnClose(this, Action);
    if (Action == caNone)
        return;
    if (Application && Application->MainForm() == this) {
        // The loop ends after the current event; the window goes at once.
        Application->Terminate();
        Hide();
    } else if (Action == caHide) {
        Hide();
    } else {
        Release();
    }
}

void TForm::Release() {
    (new FormRelease(Widget()))->deleteLater();
}

void TForm::Perform(unsigned Msg, std::uintptr_t WParam, std::intptr_t) {
    if (Msg == WM_SYSCOMMAND && (WParam == SC_MINIMIZE || WParam == SC_RESTORE) && Application)
        Application->SystemCommand(static_cast<unsigned>(WParam));
}

void TForm::DoCreate() {
    if (OnCreate)
        Guarded([this] { OnCreate(this); });
}

void TForm::DoDestroy() {
    if (FDestroyHandled)
        return;
    FDestroyHandled = true;
    if (OnDestroy)
        Guarded([this] { OnDestroy(this); });
}
