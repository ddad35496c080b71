#pragma once
// Key and mouse events reach the controls' handlers before Qt's own
// processing: once per event, at the control nearest to the widget that
// receives it. A key's auto-repeat that arrived while a key handler was still
// running is dropped.

class QEvent;
class QObject;

// True when a handler consumed the event (it set Key to 0).
bool DispatchInput(QObject* Receiver, QEvent* Event);
