#include "platform/vcl/Application.h"

#include "platform/vcl/Guard.h"
#include "platform/vcl/internal/Accessibility.h"
#include "platform/vcl/internal/ApplicationTitle.h"
#include "platform/vcl/internal/ControlWidgets.h"
#include "platform/vcl/internal/FormWindow.h"
#include "platform/vcl/internal/InputDispatch.h"
#include "platform/vcl/internal/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <optional>
#include <utility>

TApplication* Application = nullptr;

namespace {

// Hands key and mouse events to the controls' handlers before any widget
// (or Qt's propagation to the parents) sees them.
class EventApplication : public QApplication {
  public:
    using QApplication::QApplication;

    bool notify(QObject* Receiver, QEvent* Event) override {
        return DispatchInput(Receiver, Event) || QApplication::notify(Receiver, Event);
    }

    // The desktop session's end asks the application to quit.
    std::function<void()> OnQuit;

  protected:
    bool event(QEvent* Event) override {
        // A new palette (the desktop switched its theme) gives the controls new colours.
        if (Event->type() == QEvent::ApplicationPaletteChange)
            ApplyControlColours();
        if (Event->type() != QEvent::Quit || !OnQuit)
            return QApplication::event(Event);
        OnQuit();
        return true;
    }
};

} // namespace

QString TitleFromPath(const QString& ExecutablePath) {
    const QString Name = QFileInfo(ExecutablePath).fileName().section(QLatin1Char('.'), 0, 0);
    return Name.left(1) + Name.mid(1).toLower();
}

struct TApplication::Impl {
    Impl(int& argc, char** argv) : Qt(argc, argv) {}
    EventApplication Qt;
    bool Terminated = false;
    // Whether Run has shown the main form, or a minimise before it has taken its place.
    bool MainFormShown = false;
    // What Minimize took off the screen, and where the focus was.
    struct MinimizedWindow {
        QPointer<QWidget> Window;
        // Where a hidden window's client area was. Shown again, the window would go where the
        // window manager places a new window, or where the program last asked, which the
        // window manager may since have overridden.
        std::optional<QPoint> HiddenAt;
    };
    std::vector<MinimizedWindow> MinimizedWindows;
    QPointer<QWidget> FocusBeforeMinimize;
    std::vector<std::pair<const TObject*, TSystemCommandHook>> SystemCommandHooks;
    // What waits for the main form's first frame; none once it is drawn.
    std::vector<std::function<void()>> AfterFirstFrame;
    bool FirstFrameDrawn = false;

    void FirstFrameDone() {
        if (std::exchange(FirstFrameDrawn, true))
            return;
        for (std::function<void()>& Work : std::exchange(AfterFirstFrame, {}))
            Guarded(Work);
    }
};

namespace {

// The first expose of a window is painted as it is handled: what is queued from there runs once
// the frame is on the screen.
class FirstExpose : public QObject {
  public:
    FirstExpose(QWindow* Window, std::function<void()> Then)
        : QObject(Window), FThen(std::move(Then)) {
        Window->installEventFilter(this);
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Expose && static_cast<QWindow*>(Watched)->isExposed()) {
            QTimer::singleShot(0, this->parent(), FThen);
            deleteLater();
        }
        return false;
    }

  private:
    std::function<void()> FThen;
};

// Long enough for a busy desktop to map the window; the work then goes on without the frame.
constexpr int FirstFramePatienceMs = 1000;

} // namespace

TApplication::TApplication(int& argc, char** argv)
    : TComponent(nullptr), FImpl(std::make_unique<Impl>(argc, argv)) {
    Application = this;
    // Hidden in the tray, the program has no window and still runs.
    QApplication::setQuitOnLastWindowClosed(false);
    // Names the desktop entry, which desktops match the windows and the tray item with.
    QGuiApplication::setDesktopFileName("org.example.tesvar.Tesvar");
    FImpl->Qt.OnQuit = [this] { EndRequested(); };
    InstallAccessibility([this](const TForm* Form) { return MainForm() == Form; });
    QString Path = QCoreApplication::applicationFilePath();
    if (Path.isEmpty() && argc > 0)
        Path = QString::fromLocal8Bit(argv[0]);
    FTitle = TitleFromPath(Path).toStdString();
}

TApplication::~TApplication() {
    // The session's end is no more asked for: the program is ending already.
    FImpl->Qt.OnQuit = nullptr;
    for (TForm* Form : Forms())
        Form->Hide();
    while (!FComponents.empty()) {
        TComponent* Newest = FComponents.back();
        if (auto* Form = dynamic_cast<TForm*>(Newest))
            DestroyForm(Form);
        else
            delete Newest;
    }
    if (OnEnded)
        OnEnded();
    FImpl.reset();
    Application = nullptr;
}

// The Qt application exists from the constructor on; what is left is the
// program's own icon, every picture its resources hold under :/application-icon/
// (one per size): its windows and the tray show it.
void TApplication::Initialize() {
    QIcon Icon;
    const QDir Pictures(QStringLiteral(":/application-icon"));
    for (const QString& File : Pictures.entryList(QDir::Files))
        Icon.addFile(Pictures.filePath(File));
    QApplication::setWindowIcon(Icon);
}

void TApplication::AddForm(TForm* Form) {
    if (FMainForm)
        return;
    // A new main form has not been shown yet, whatever became of the one before it.
    FMainForm = Form;
    FImpl->MainFormShown = false;
}

std::vector<TForm*> TApplication::Forms() const {
    std::vector<TForm*> Result;
    for (TComponent* Component : FComponents) {
        if (auto* Form = dynamic_cast<TForm*>(Component))
            Result.push_back(Form);
    }
    return Result;
}

void TApplication::Run() {
    if (!FMainForm || FImpl->Terminated)
        return;
    // Minimised before the loop (a start straight into the tray), the main form stays so.
    const bool Shows = !FImpl->MainFormShown;
    if (Shows)
        FMainForm->Show();
    FImpl->MainFormShown = true;
    const auto Done = [Impl = FImpl.get()] { Impl->FirstFrameDone(); };
    QWindow* Window = FMainForm->Widget()->windowHandle();
    if (Shows && Window)
        new FirstExpose(Window, Done);
    QTimer::singleShot(Shows && Window ? FirstFramePatienceMs : 0, &FImpl->Qt, Done);
    if (!FImpl->Terminated)
        QApplication::exec();
}

bool TApplication::FirstFrameAwaited() const {
    return !FImpl->FirstFrameDrawn && !(FMainForm && FMainForm->Widget()->isVisible());
}

void TApplication::AfterFirstFrame(std::function<void()> Work) {
    if (FImpl->FirstFrameDrawn)
        QTimer::singleShot(0, &FImpl->Qt, [Work = std::move(Work)] { Guarded(Work); });
    else
        FImpl->AfterFirstFrame.push_back(std::move(Work));
}

// Ends every running event loop, modal ones included, so that Run returns.
void TApplication::Terminate() {
    FImpl->Terminated = true;
    QCoreApplication::exit(0);
}

// A signal or the end of the desktop session closes the main window as "Выход" does.
void TApplication::EndRequested() {
    if (FMainForm)
        Guarded([this] { FMainForm->Close(); });
    else
        Terminate();
}

void TApplication::ShowException(const std::exception& E) {
    AnsiString Message = E.what();
    if (!Message.empty() && static_cast<unsigned char>(Message.back()) > '.')
        Message += '.';
    ShowMessageBox(FTitle, Message, true);
}

void TApplication::HandleException() {
    try {
        throw;
    } catch (const std::exception& E) {
        ShowException(E);
    } catch (...) {
        ShowException(Exception("Unknown exception"));
    }
}

void ShowHandlerException() {
    if (Application)
        Application->HandleException();
}

// The main window is iconified (its taskbar entry stays, so it can come
// back even without a tray); the other windows are hidden. Before the message
// loop has shown the main window, it is minimised without being shown first.
void TApplication::Minimize(bool HideTaskbarEntry) {
    if (FMinimized)
        return;
    FMinimized = true;
    FImpl->FocusBeforeMinimize = QApplication::focusWidget();
    FImpl->MinimizedWindows.clear();
    const bool BeforeRun = !FImpl->MainFormShown;
    FImpl->MainFormShown = true;
    for (TForm* Form : Forms()) {
        QWidget* Window = Form->Widget();
        const bool NotYetShown = BeforeRun && Form == FMainForm;
        if (!Window->isVisible() && !NotYetShown)
            continue;
        if (Form == FMainForm && !HideTaskbarEntry) {
            FImpl->MinimizedWindows.push_back({Window, std::nullopt});
            Window->setWindowState(Window->windowState() | Qt::WindowMinimized);
            Window->show();
        } else {
            FImpl->MinimizedWindows.push_back({Window, Window->geometry().topLeft()});
            Form->HideWindow();
        }
    }
}

void TApplication::HideTaskbarEntry() {
    if (!FMinimized)
        return;
    for (auto& [Window, HiddenAt] : FImpl->MinimizedWindows)
        if (Window && Window->isVisible()) {
            HiddenAt = Window->geometry().topLeft();
            if (TForm* Form = static_cast<FormWindow*>(Window.data())->Form())
                Form->HideWindow();
            else
                Window->hide();
        }
}

void TApplication::Restore() {
    if (!FMinimized)
        return;
    FMinimized = false;
    for (const auto& [Window, HiddenAt] : FImpl->MinimizedWindows) {
        if (Window) {
            // The window's own position, not the widget's: only that one reaches the window
            // manager as the user's choice. The client area's, since the frame's size is not
            // known while the window is hidden.
            if (HiddenAt && Window->windowHandle())
                Window->windowHandle()->setPosition(*HiddenAt);
            Window->setWindowState(Window->windowState() & ~Qt::WindowMinimized);
            Window->show();
        }
    }
    FImpl->MinimizedWindows.clear();
    if (FImpl->FocusBeforeMinimize)
        FImpl->FocusBeforeMinimize->setFocus(Qt::ActiveWindowFocusReason);
}

void TApplication::BringToFront() {
    if (!FMainForm)
        return;
    QWidget* Window = FMainForm->Widget();
    Window->raise();
    Window->activateWindow();
}

void TApplication::HookSystemCommand(const TObject* Owner, TSystemCommandHook Hook) {
    FImpl->SystemCommandHooks.emplace_back(Owner, std::move(Hook));
}

void TApplication::UnhookSystemCommand(const TObject* Owner) {
    std::erase_if(FImpl->SystemCommandHooks,
                  [Owner](const auto& Hook) { return Hook.first == Owner; });
}

void TApplication::SystemCommand(unsigned Command) {
    // A hook may add or remove hooks.
    const auto Hooks = FImpl->SystemCommandHooks;
    for (const auto& Hook : Hooks)
        Hook.second(Command);
    if (Command == SC_MINIMIZE)
        Minimize();
    else if (Command == SC_RESTORE)
        Restore();
}
