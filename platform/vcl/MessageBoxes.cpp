/*
 * Shows a modal message box with a single OK button, or passes its contents to an installed
 * handler and returns without showing anything. ShowMessage goes through ShowMessageBox, so one
 * handler receives both kinds of call.
 */
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Seams.h"
#include "platform/vcl/internal/MessageBox.h"

#include <QMessageBox>
#include <QScreen>

#include <utility>

namespace {

std::function<void(const Seams::MessageBoxShown&)> MessageBoxHandler;

class CentredMessageBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void showEvent(QShowEvent* Event) override {
        // The base class runs first because it settles the box's size, which the centring below
        // reads from rect().
        QMessageBox::showEvent(Event);
        if (const QScreen* Screen = screen())
            move(Screen->availableGeometry().center() - rect().center());
    }
};

} // namespace

void Seams::SetMessageBoxHandler(std::function<void(const MessageBoxShown&)> Handler) {
    MessageBoxHandler = std::move(Handler);
}

void ShowMessageBox(const AnsiString& Caption, const AnsiString& Text, bool ErrorIcon) {
    if (MessageBoxHandler) {
        MessageBoxHandler({Caption, Text, ErrorIcon});
        return;
    }
    CentredMessageBox Box(ErrorIcon ? QMessageBox::Critical : QMessageBox::NoIcon,
                          QString::fromUtf8(Caption), QString::fromUtf8(Text), QMessageBox::Ok);
    // Qt would otherwise guess the format and render text that looks like HTML as markup.
    Box.setTextFormat(Qt::PlainText);
    Box.exec();
}

void ShowMessage(const AnsiString& Msg) {
    // Before an Application exists the box gets an empty caption.
    ShowMessageBox(Application ? Application->Title() : AnsiString(), Msg, false);
}
