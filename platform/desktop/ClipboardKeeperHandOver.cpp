#include "platform/clipboard/KeptClipboard.h"
#include "platform/desktop/ClipboardKeeper.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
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

const std::string Keeper = "помощник, который хранит буфер после выхода";

std::string Lost(const std::string& Why) {
    return "Содержимое буфера обмена пропадёт с выходом программы: " + Why;
}

std::string MiB(qint64 Bytes) {
    return std::to_string((Bytes + (1 << 20) - 1) >> 20) + " МиБ";
}

// The clipboard in a file of its own in memory, read from the start; -1 and
// the reason when it cannot be made.
int KeptFile(const QMimeData& Data, std::string& Error) {
    const int Fd = memfd_create("tesvar-clipboard", MFD_CLOEXEC);
    if (Fd < 0) {
        Error = std::strerror(errno);
        return -1;
    }
    QFile File;
    if (!File.open(Fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) ||
        !WriteKeptClipboard(Data, File) || !File.flush() || lseek(Fd, 0, SEEK_SET) != 0) {
        Error = File.errorString().toStdString();
        close(Fd);
        return -1;
    }
    return Fd;
}

// In a session of its own, its input the clipboard, its output nowhere:
// nothing of ours (a terminal, a pipe someone reads to its end) is held open
// by it. The error number when it cannot be started.
int StartKeeper(const std::string& Path, int InputFd, pid_t& Pid) {
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, InputFd, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&Actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&Actions, STDERR_FILENO + 1);
    posix_spawnattr_t Attributes;
    posix_spawnattr_init(&Attributes);
    posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETSID);
    char* Arguments[] = {const_cast<char*>(Path.c_str()), nullptr};
    const int Error = posix_spawn(&Pid, Path.c_str(), &Actions, &Attributes, Arguments, environ);
    posix_spawnattr_destroy(&Attributes);
    posix_spawn_file_actions_destroy(&Actions);
    return Error;
}

// Whether the keeper still runs; once it has ended, Status says how.
bool Running(pid_t Pid, int& Status) {
    pid_t Ended = 0;
    while ((Ended = waitpid(Pid, &Status, WNOHANG)) < 0 && errno == EINTR) {
    }
    return Ended == 0;
}

std::string HowItEnded(int Status) {
    if (WIFSIGNALED(Status))
        return "сигнал " + std::to_string(WTERMSIG(Status));
    return "код выхода " + std::to_string(WEXITSTATUS(Status));
}

} // namespace

std::optional<std::string> HandClipboardToKeeper(const std::string& KeeperFile,
                                                 const std::function<bool()>& ClipboardOwned) {
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    if (!Data || Data->formats().isEmpty())
        return std::nullopt;
    // A part would serve something the user never copied.
    if (const qint64 Size = KeptClipboardSize(*Data); Size > KeptClipboardLimit)
        return Lost("в нём " + MiB(Size) + ", а " + Keeper + ", берёт не больше " +
                    MiB(KeptClipboardLimit));
    std::string Error;
    const int InputFd = KeptFile(*Data, Error);
    if (InputFd < 0)
        return Lost("его не удалось передать помощнику (" + Error + ")");
    pid_t Pid = -1;
    const int StartError = StartKeeper(KeeperFile, InputFd, Pid);
    close(InputFd);
    if (StartError != 0)
        return Lost("не запускается " + Keeper + ", " + KeeperFile + " (" +
                    std::strerror(StartError) + ")");
    // Serving our clipboard until the keeper has it: a paste in between still
    // gets the content.
    QTimer Poll; // wakes the wait when the keeper ends without taking over
    Poll.start(50);
    QElapsedTimer Timer;
    Timer.start();
    int Status = 0;
    bool KeeperRuns = true;
    while (ClipboardOwned() && (KeeperRuns = Running(Pid, Status)) &&
           Timer.elapsed() < TakeOverTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!ClipboardOwned())
        return std::nullopt;
    if (!KeeperRuns)
        return Lost(Keeper + ", завершился, не взяв его (" + HowItEnded(Status) + ")");
    // Taking the clipboard later, it could take it from a program the user
    // copied from since.
    kill(Pid, SIGKILL);
    while (waitpid(Pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return Lost(Keeper + ", не взял его за " + std::to_string(TakeOverTimeoutMs / 1000) + " с");
}
