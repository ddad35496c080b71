#include "platform/desktop/ClipboardKeeper.h"

#include "platform/clipboard/Clipboard.h"
#include "platform/desktop/x11/X11Connection.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Long enough for a loaded machine; the exit must not hang on a keeper that
// cannot take over.
constexpr qint64 TakeOverTimeoutMs = 5000;

// A clipboard manager announces itself as the owner of this selection; Qt
// hands the clipboard to it as the application ends.
bool ClipboardManagerRuns(xcb_connection_t* Connection) {
    const xcb_atom_t Manager = X11Atom(Connection, "CLIPBOARD_MANAGER", true);
    if (Manager == XCB_NONE)
        return false;
    xcb_get_selection_owner_reply_t* Owner = xcb_get_selection_owner_reply(
        Connection, xcb_get_selection_owner(Connection, Manager), nullptr);
    const bool Runs = Owner && Owner->owner != XCB_NONE;
    std::free(Owner);
    return Runs;
}

// Beside the program in the build tree, in the helper folder once installed.
QString KeeperPath() {
    const QDir Here(QCoreApplication::applicationDirPath());
    for (const char* Candidate : {"tesvar-clipboard-keeper", TESVAR_INSTALLED_KEEPER}) {
        const QFileInfo File(Here.filePath(QString::fromUtf8(Candidate)));
        if (File.isExecutable())
            return File.absoluteFilePath();
    }
    return {};
}

// The text in a file of its own in memory, read from the start.
int TextFile(const QByteArray& Text) {
    const int Fd = memfd_create("tesvar-clipboard", MFD_CLOEXEC);
    if (Fd < 0)
        return -1;
    for (qsizetype Written = 0; Written < Text.size();) {
        const ssize_t Now =
            write(Fd, Text.constData() + Written, static_cast<std::size_t>(Text.size() - Written));
        if (Now < 0 && errno == EINTR)
            continue;
        if (Now <= 0) {
            close(Fd);
            return -1;
        }
        Written += Now;
    }
    lseek(Fd, 0, SEEK_SET);
    return Fd;
}

// In a session of its own, its input the text, its output nowhere: nothing of
// ours (a terminal, a pipe someone reads to its end) is held open by it.
pid_t StartKeeper(const QString& Path, int TextFd) {
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, TextFd, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&Actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&Actions, STDERR_FILENO + 1);
    posix_spawnattr_t Attributes;
    posix_spawnattr_init(&Attributes);
    posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETSID);
    const QByteArray File = QFile::encodeName(Path);
    char* Arguments[] = {const_cast<char*>(File.constData()), nullptr};
    pid_t Pid = -1;
    if (posix_spawn(&Pid, File.constData(), &Actions, &Attributes, Arguments, environ) != 0)
        Pid = -1;
    posix_spawnattr_destroy(&Attributes);
    posix_spawn_file_actions_destroy(&Actions);
    return Pid;
}

bool Running(pid_t Pid) {
    return waitpid(Pid, nullptr, WNOHANG) == 0;
}

} // namespace

void KeepClipboardAfterExit() {
    xcb_connection_t* Connection = X11Connection();
    QClipboard* Clipboard = QGuiApplication::clipboard();
    if (!Connection || !Clipboard->ownsClipboard() || ClipboardManagerRuns(Connection))
        return;
    const QMimeData* Data = Clipboard->mimeData();
    const std::optional<QString> Text = Data ? PlainText(*Data) : std::nullopt;
    const QString Keeper = KeeperPath();
    if (!Text || Keeper.isEmpty())
        return;
    const int TextFd = TextFile(Text->toUtf8());
    if (TextFd < 0)
        return;
    const pid_t Pid = StartKeeper(Keeper, TextFd);
    close(TextFd);
    if (Pid < 0)
        return;
    // Serving our clipboard until the keeper has it: a paste in between still
    // gets the text.
    QTimer Poll; // wakes the wait when the keeper ends without taking over
    Poll.start(50);
    QElapsedTimer Timer;
    Timer.start();
    while (Clipboard->ownsClipboard() && Running(Pid) && Timer.elapsed() < TakeOverTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
