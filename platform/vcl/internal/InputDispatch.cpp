#include "platform/vcl/internal/InputDispatch.h"

#include "platform/vcl/Controls.h"
#include "platform/vcl/Guard.h"
#include "platform/vcl/internal/ControlWidgets.h"
#include "platform/vcl/internal/InputTranslation.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace {

// The control a left press went down on: its release there is a click.
QPointer<QWidget> PressedControl;

// The last key handler's run: the time stamp of its key event and how long it took, in the
// time stamps' milliseconds.
struct {
    quint64 Start = 0;
    quint64 Duration = 0;
} LastKeyHandler;

// A held key repeats its command, but the repeats that came while the command ran are dropped:
// otherwise a slow command piles up work for long after the key is released.
bool CameWhileHandlerRan(const QKeyEvent& Event) {
    // Unsigned, so that a time stamp that wrapped around counts as later.
    return Event.isAutoRepeat() &&
           Event.timestamp() - LastKeyHandler.Start < LastKeyHandler.Duration;
}

bool DispatchKeyDown(QWidget* Receiver, const QKeyEvent& Event) {
    if (CameWhileHandlerRan(Event))
        return true;
    TWinControl* Control = EnclosingWinControl(Receiver);
    if (!Control || !Control->OnKeyDown)
        return false;
    std::uint16_t Key = VirtualKey(Event);
    if (Key == 0)
        return false;
    const QPointer<QWidget> Alive = Receiver;
    QElapsedTimer Running;
    Running.start();
    Guarded([&] { Control->OnKeyDown(Control, Key, KeyShift(Event.modifiers())); });
    LastKeyHandler = {Event.timestamp(), static_cast<quint64>(Running.elapsed())};
    // A receiver the handler destroyed must not get the event.
    return Key == 0 || !Alive;
}

// Mouse positions are in the control's client area; the receiver is the control's widget or
// one inside it (an editor's text area).
QPoint ClientPoint(const TControl* Control, QWidget* Receiver, const QMouseEvent& Event) {
    QWidget* Widget = Control->Widget();
    return Receiver->mapTo(Widget, Event.position().toPoint()) - Widget->contentsRect().topLeft();
}

bool ToMouseButton(Qt::MouseButton Button, TMouseButton& Result) {
    switch (Button) {
    case Qt::LeftButton:
        Result = mbLeft;
        return true;
    case Qt::RightButton:
        Result = mbRight;
        return true;
    case Qt::MiddleButton:
        Result = mbMiddle;
        return true;
    default:
        return false;
    }
}

bool DispatchMouse(QWidget* Receiver, const QMouseEvent& Event) {
    TControl* Control = EnclosingControl(Receiver);
    if (!Control)
        return false;
    const QPointer<QWidget> Alive = Receiver;
    const QPoint At = ClientPoint(Control, Receiver, Event);
    const TShiftState Shift = MouseShift(Event.buttons(), Event.modifiers());
    TMouseButton Button = mbLeft;
    switch (Event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (Event.type() == QEvent::MouseButtonPress && Event.button() == Qt::LeftButton)
            PressedControl = Control->Widget();
        if (Control->OnMouseDown && ToMouseButton(Event.button(), Button))
            Guarded([&] { Control->OnMouseDown(Control, Button, Shift, At.x(), At.y()); });
        break;
    case QEvent::MouseButtonRelease: {
        if (Event.button() != Qt::LeftButton)
            break;
        QWidget* Widget = Control->Widget();
        const bool Clicked =
            PressedControl == Widget &&
            Widget->rect().contains(Receiver->mapTo(Widget, Event.position().toPoint()));
        PressedControl = nullptr;
        // Buttons click on their own.
        if (Clicked && Control->OnClick && !qobject_cast<QAbstractButton*>(Widget))
            Guarded([&] { Control->OnClick(Control); });
        break;
    }
    default:
        if (Control->OnMouseMove)
            Guarded([&] { Control->OnMouseMove(Control, Shift, At.x(), At.y()); });
        break;
    }
    return !Alive;
}

} // namespace

bool DispatchInput(QObject* Receiver, QEvent* Event) {
    switch (Event->type()) {
    case QEvent::KeyPress:
        return Receiver->isWidgetType() &&
               DispatchKeyDown(static_cast<QWidget*>(Receiver), *static_cast<QKeyEvent*>(Event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        return Receiver->isWidgetType() &&
               DispatchMouse(static_cast<QWidget*>(Receiver), *static_cast<QMouseEvent*>(Event));
    default:
        return false;
    }
}
