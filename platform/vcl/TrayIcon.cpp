// The notification area icon over QSystemTrayIcon, which speaks to a StatusNotifier host or
// docks into an XEmbed tray, and docks again by itself when the tray host restarts.
#include "platform/vcl/TrayIcon.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Guard.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Seams.h"
#include "platform/vcl/internal/TrayClicks.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

namespace {

std::optional<bool> TrayAvailableAnswer;

// The name the program's icon is installed under in the icon theme.
const QString ThemeIconName = QStringLiteral("tesvar");

// An installed program's icon also goes by its theme name, which StatusNotifier hosts look up
// first; none elsewhere. The look-up reads the theme's whole index.
QIcon ThemePicture() {
    return QIcon::hasThemeIcon(ThemeIconName) ? QIcon::fromTheme(ThemeIconName) : QIcon();
}

int TrayLooksCount = 0;

bool TrayAvailable() {
    ++TrayLooksCount;
    return TrayAvailableAnswer.value_or(QSystemTrayIcon::isSystemTrayAvailable());
}

// How often a program hidden in the tray looks whether the tray is still there, and an icon
// without a tray whether one has come.
constexpr int TrayWatchMilliseconds = 1000;
constexpr int TrayWaitMilliseconds = 250;

// A tray that has not come within this time after the icon was shown is taken for none: a
// desktop's panel starts within seconds of the programs of a login.
std::optional<std::chrono::milliseconds> TrayPatienceAnswer;
std::chrono::milliseconds TrayPatience() {
    return TrayPatienceAnswer.value_or(std::chrono::seconds(30));
}

std::function<void(const AnsiString&, const AnsiString&)> TrayMessageHandler;

} // namespace

void Seams::SetTrayAvailable(std::optional<bool> Available) {
    TrayAvailableAnswer = Available;
}

void Seams::SetTrayPatience(std::optional<std::chrono::milliseconds> Patience) {
    TrayPatienceAnswer = Patience;
}

int Seams::TrayLooks() {
    return TrayLooksCount;
}

void Seams::SetTrayMessageHandler(
    std::function<void(const AnsiString& Title, const AnsiString& Text)> Handler) {
    TrayMessageHandler = std::move(Handler);
}

bool TrayClicks::Second(QElapsedTimer& LastClick) {
    if (LastClick.isValid() && LastClick.elapsed() <= QApplication::doubleClickInterval()) {
        LastClick.invalidate();
        return true;
    }
    LastClick.start();
    return false;
}

TTrayIconMessage TrayClicks::Message(QSystemTrayIcon::ActivationReason Reason) {
    switch (Reason) {
    case QSystemTrayIcon::Trigger:
        return Second(FLastClick) ? imDoubleClick : imClick;
    case QSystemTrayIcon::MiddleClick:
        return Second(FLastMiddleClick) ? imDoubleClick : imNone;
    case QSystemTrayIcon::DoubleClick:
        FLastClick.invalidate();
        FLastMiddleClick.invalidate();
        return imDoubleClick;
    case QSystemTrayIcon::Context:
        return imRightClickUp;
    default:
        return imNone;
    }
}

// The icon's window is Qt's own and comes and goes with the tray: the whole application is
// watched for the mouse over the icon.
XEmbedIconMouse::XEmbedIconMouse(const QSystemTrayIcon& Icon, std::function<void()> OnRightRelease,
                                 std::function<void()> OnDoubleClick)
    : FIcon(Icon), FOnRightRelease(std::move(OnRightRelease)),
      FOnDoubleClick(std::move(OnDoubleClick)) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool XEmbedIconMouse::eventFilter(QObject* Watched, QEvent* Event) {
    const QEvent::Type Type = Event->type();
    if ((Type != QEvent::MouseButtonPress && Type != QEvent::MouseButtonRelease &&
         Type != QEvent::MouseButtonDblClick) ||
        !Watched->isWidgetType()) {
        return false;
    }
    const auto* Click = static_cast<QMouseEvent*>(Event);
    auto* Window = static_cast<QWidget*>(Watched);
    if (!Window->isWindow() || !FIcon.geometry().contains(Click->globalPosition().toPoint())) {
        return false;
    }
    if (Click->button() == Qt::RightButton) {
        return RightButton(*Click, *Window);
    }
    if (Type == QEvent::MouseButtonDblClick && Click->button() != Qt::LeftButton) {
        FOnDoubleClick();
    }
    return false;
}

bool XEmbedIconMouse::RightButton(const QMouseEvent& Click, QWidget& Window) {
    const bool InMenu = Window.windowType() == Qt::Popup;
    const bool OnIcon = QRect(Window.mapToGlobal(QPoint(0, 0)), Window.size()) == FIcon.geometry();
    if (!InMenu && !OnIcon) {
        return false;
    }
    if (Click.type() == QEvent::MouseButtonRelease) {
        const bool Ours = OnIcon || FDoubleClicked;
        if (OnIcon && !FDoubleClicked) {
            FOnRightRelease();
        }
        FDoubleClicked = false;
        return Ours;
    }
    // The second press of a double-click may come as Qt's double-click event alone.
    const bool IsPress = Click.type() == QEvent::MouseButtonPress;
    const quint64 At = Click.timestamp();
    const bool Second =
        FLastRightPress &&
        At - *FLastRightPress <= static_cast<quint64>(QApplication::doubleClickInterval());
    if (!Second) {
        if (IsPress) {
            FLastRightPress = At;
        }
        return OnIcon || !IsPress; // the menu opens on the release; it takes its own presses
    }
    FLastRightPress.reset();
    // The menu the first click opened goes with nothing chosen.
    if (InMenu) {
        Window.hide();
    }
    FDoubleClicked = true;
    FOnDoubleClick();
    return true;
}

struct TTrayIcon::Impl {
    QSystemTrayIcon Icon;
    TrayClicks Clicks;
    std::unique_ptr<XEmbedIconMouse> XEmbedMouse;
    TPopupMenu* PopupMenu = nullptr;
    bool Hide = false;
    TTrayIconMessage RestoreOn = imNone;
    TTrayIconMessage PopupMenuOn = imNone;
    // Visible as set; the icon itself shows only once there is a tray.
    bool Wanted = false;
    // The theme's picture, looked up once the main window is up; null before or without one.
    QIcon Themed;
    bool ThemeLooked = false;
    // Shown, waiting for the main window's first frame, with the messages given meanwhile.
    bool ShowPending = false;
    std::vector<std::pair<QString, QString>> PendingMessages;

    // A menu for the tray's own context request goes to the icon itself: a StatusNotifier
    // host shows it from the panel (it is exported over D-Bus), an XEmbed tray has Qt pop it
    // up at the pointer.
    bool MenuAttached() const { return PopupMenu != nullptr && PopupMenuOn == imRightClickUp; }
    void AttachMenu() { Icon.setContextMenu(MenuAttached() ? PopupMenu->Widget() : nullptr); }

    // Runs while the windows are hidden in the tray.
    QTimer TrayWatch;
    // Run while a shown icon waits for a tray: the look for one, and the end of the patience.
    QTimer TrayWait;
    QTimer TrayMissing;
};

TTrayIcon::TTrayIcon(TComponent* AOwner) : TComponent(AOwner), FImpl(std::make_unique<Impl>()) {
    // A menu attached to the icon is the tray host's to show, except on the XEmbed tray,
    // where Qt would show it on the press: the release shows it here.
    const auto React = [this](TTrayIconMessage Message, bool MenuShownByTray) {
        if (Message == imNone) {
            return;
        }
        if (Message == FImpl->RestoreOn) {
            Guarded([this] { Restore(); });
        }
        if (Message == FImpl->PopupMenuOn && !MenuShownByTray) {
            Guarded([this] { ShowMenu(); });
        }
    };
    QObject::connect(&FImpl->Icon, &QSystemTrayIcon::activated,
                     [this, React](QSystemTrayIcon::ActivationReason Reason) {
                         React(FImpl->Clicks.Message(Reason), FImpl->MenuAttached());
                     });
    FImpl->XEmbedMouse = std::make_unique<XEmbedIconMouse>(
        FImpl->Icon, [this, React] { React(imRightClickUp, false); },
        [this, React] { React(FImpl->Clicks.Message(QSystemTrayIcon::DoubleClick), false); });
    // A tray host that goes away takes the icon with it: the hidden program comes back as a
    // double-click would bring it, instead of running on with no way to reach it.
    FImpl->TrayWatch.setInterval(TrayWatchMilliseconds);
    QObject::connect(&FImpl->TrayWatch, &QTimer::timeout, [this] {
        if (!Application->Minimized()) {
            FImpl->TrayWatch.stop();
        } else if (!TrayAvailable()) {
            Guarded([this] { Restore(); });
        }
    });
    FImpl->TrayWait.setInterval(TrayWaitMilliseconds);
    QObject::connect(&FImpl->TrayWait, &QTimer::timeout, [this] {
        if (TrayAvailable()) {
            FImpl->TrayWait.stop();
            FImpl->TrayMissing.stop();
            FImpl->Icon.setVisible(true);
            // Minimised to the taskbar meanwhile (a start into the tray before the panel):
            // into the tray now, as if it had been there.
            if (FImpl->Hide && Application->Minimized()) {
                Application->HideTaskbarEntry();
                FImpl->TrayWatch.start();
            }
        }
    });
    FImpl->TrayMissing.setSingleShot(true);
    QObject::connect(&FImpl->TrayMissing, &QTimer::timeout, [this] {
        if (OnTrayMissing) {
            Guarded([this] { OnTrayMissing(this); });
        }
    });
    // Every minimise or restore command of the application goes through the tray.
    Application->HookSystemCommand(this, [this](unsigned Command) {
        if (Command == SC_MINIMIZE) {
            Minimize();
        } else if (Command == SC_RESTORE) {
            Restore();
        }
    });
}

TTrayIcon::~TTrayIcon() {
    if (Application != nullptr) {
        Application->UnhookSystemCommand(this);
    }
}

void TTrayIcon::SetVisible(bool Value) {
    FImpl->TrayWait.stop();
    FImpl->TrayMissing.stop();
    if (Value) {
        // The application's own pictures until the main window is up, the theme's after: the
        // window does not wait for the theme to be read.
        const QIcon Own = QApplication::windowIcon();
        const QIcon Picture = !FImpl->Themed.isNull() ? FImpl->Themed
                              : Own.isNull()          ? ThemePicture()
                                                      : Own;
        if (Picture.isNull()) {
            throw Exception("Cannot Create System Shell Notification Icon");
        }
        FImpl->Icon.setIcon(Picture);
        if (!Own.isNull() && !std::exchange(FImpl->ThemeLooked, true)) {
            Application->AfterFirstFrame([this, Icon = QPointer<QSystemTrayIcon>(&FImpl->Icon)] {
                if (!Icon)
                    return;
                FImpl->Themed = ThemePicture();
                if (!FImpl->Themed.isNull())
                    Icon->setIcon(FImpl->Themed);
            });
        }
        // Shown without a tray, an icon would vanish silently: it waits for one instead.
        if (!TrayAvailable()) {
            FImpl->Wanted = true;
            FImpl->TrayWait.start();
            FImpl->TrayMissing.start(TrayPatience());
            return;
        }
    }
    FImpl->Wanted = Value;
    // At the start the window comes first: the icon docks once the window is drawn. Meanwhile
    // it counts as in the tray, so a start straight into the tray goes there.
    if (Value && Application->FirstFrameAwaited()) {
        if (!std::exchange(FImpl->ShowPending, true))
            Application->AfterFirstFrame([this, Icon = QPointer<QSystemTrayIcon>(&FImpl->Icon)] {
                if (!Icon)
                    return;
                if (std::exchange(FImpl->ShowPending, false)) {
                    Icon->setVisible(true);
                    for (const auto& [Title, Text] : FImpl->PendingMessages)
                        Icon->showMessage(Title, Text);
                }
                FImpl->PendingMessages.clear();
            });
        return;
    }
    FImpl->ShowPending = false;
    FImpl->Icon.setVisible(Value);
}

bool TTrayIcon::Visible() const {
    return FImpl->Wanted;
}

bool TTrayIcon::InTray() const {
    return (FImpl->Icon.isVisible() || FImpl->ShowPending) && TrayAvailable();
}

void TTrayIcon::SetPopupMenu(TPopupMenu* Value) {
    FImpl->PopupMenu = Value;
    FImpl->AttachMenu();
}

void TTrayIcon::SetHide(bool Value) {
    FImpl->Hide = Value;
}

void TTrayIcon::SetRestoreOn(TTrayIconMessage Value) {
    FImpl->RestoreOn = Value;
}

void TTrayIcon::SetPopupMenuOn(TTrayIconMessage Value) {
    FImpl->PopupMenuOn = Value;
    FImpl->AttachMenu();
}

void TTrayIcon::SetHint(const AnsiString& Value) {
    FImpl->Icon.setToolTip(QString::fromStdString(Value));
}

// The main window is hidden rather than iconified: withdrawn while an iconify is still
// pending, the window manager would report it restored. Without a tray the taskbar entry
// stays as the way back: bringing the window back from there restores as the icon would.
void TTrayIcon::Minimize() {
    const bool IntoTray = FImpl->Hide && InTray();
    Application->Minimize(IntoTray);
    if (IntoTray) {
        FImpl->TrayWatch.start();
    }
}

void TTrayIcon::Restore() {
    Application->Restore();
    Application->BringToFront();
    if (OnRestore) {
        OnRestore(this);
    }
}

// Qt's menu takes the pointer and the keyboard itself, so no window needs to come to the
// foreground first for a click elsewhere to close it.
void TTrayIcon::ShowMenu() {
    if (FImpl->PopupMenu != nullptr) {
        const QPoint At = QCursor::pos();
        FImpl->PopupMenu->Popup(At.x(), At.y());
    }
}

void TTrayIcon::ShowMessage(const AnsiString& Title, const AnsiString& Text) {
    if (TrayMessageHandler) {
        TrayMessageHandler(Title, Text);
        return;
    }
    if (FImpl->ShowPending)
        FImpl->PendingMessages.emplace_back(QString::fromUtf8(Title), QString::fromUtf8(Text));
    else
        FImpl->Icon.showMessage(QString::fromUtf8(Title), QString::fromUtf8(Text));
}
