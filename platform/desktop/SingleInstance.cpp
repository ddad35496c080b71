// The running program holds a lock file and listens on a local socket in the user's runtime
// folder, both named after the display's canonical form; a later start that cannot take the
// lock connects, writes its request as one line and waits until it is answered. The lock, not the
// socket, says whether a program runs: a socket is removed only by the holder of the lock,
// when it is the stale one of a program that ended without removing it, and as it ends.
// The socket is a plain one: a network library only for it would cost every start its loading.
#include "platform/desktop/SingleInstance.h"

#include "platform/core/Display.h"
#include "platform/core/FileSteps.h"
#include "platform/vcl/Guard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Generous for a busy machine; a running program that does not answer in time still
// counts as running.
constexpr std::chrono::milliseconds ConnectTime{5000};
constexpr std::chrono::milliseconds AnswerTime{5000};
// What a later start may send and for how long it may keep a connection: a request is one
// short line, sent at once. More connections than this wait in the system's queue.
constexpr std::size_t LongestRequest = 4096;
constexpr int ClientMs = 5000;
constexpr qsizetype MostClients = 16;
constexpr int QueuedConnections = 50;

// Empty when the user has no runtime folder.
QString ServerPath() {
    const QString Folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (Folder.isEmpty())
        return {};
    const bool Wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    QString Display = Wayland ? qEnvironmentVariable("WAYLAND_DISPLAY")
                              : QString::fromStdString(CanonicalDisplay(
                                    qEnvironmentVariable("DISPLAY").toStdString()));
    // Only what is safe in a file name; a regular expression here would load its library.
    for (QChar& Character : Display)
        if (!(Character.isLetterOrNumber() && Character.unicode() < 0x80) &&
            Character != u'.' && Character != u'_' && Character != u'-')
            Character = u'_';
    return Folder + QStringLiteral("/tesvar-") + Display;
}

// None when the path does not fit a socket's address.
std::optional<sockaddr_un> AddressOf(const std::string& Path) {
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    if (Path.size() >= sizeof Address.sun_path)
        return std::nullopt;
    Path.copy(Address.sun_path, Path.size());
    return Address;
}

int StreamSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// Waits for Events on Fd until Deadline; false when it passed first.
bool WaitFor(int Fd, short Events, Clock::time_point Deadline) {
    for (;;) {
        const auto Left =
            std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - Clock::now());
        if (Left.count() <= 0)
            return false;
        pollfd Wait{Fd, Events, 0};
        const int Ready = ::poll(&Wait, 1, static_cast<int>(Left.count()));
        if (Ready > 0)
            return true;
        if (Ready < 0 && errno != EINTR)
            return false;
    }
}

// The holder of the lock may still be starting, or its queue be full: its socket is tried
// until the deadline.
void AskRunningProgram(const sockaddr_un& Address, const std::string& Request) {
    const Clock::time_point Deadline = Clock::now() + ConnectTime;
    std::unique_ptr<Descriptor> Running;
    for (;;) {
        Running = std::make_unique<Descriptor>(StreamSocket());
        if (Running->Get() < 0)
            return;
        if (::connect(Running->Get(), reinterpret_cast<const sockaddr*>(&Address),
                      sizeof Address) == 0)
            break;
        if (Clock::now() >= Deadline)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const std::string Line = Request + '\n';
    const Clock::time_point Answered = Clock::now() + AnswerTime;
    std::size_t Sent = 0;
    while (Sent < Line.size()) {
        const ssize_t Wrote =
            ::send(Running->Get(), Line.data() + Sent, Line.size() - Sent, MSG_NOSIGNAL);
        if (Wrote > 0)
            Sent += static_cast<std::size_t>(Wrote);
        else if (Wrote < 0 && errno != EAGAIN && errno != EINTR)
            return;
        else if (!WaitFor(Running->Get(), POLLOUT, Answered))
            return;
    }
    // The running program closes the connection once it has done what was asked.
    char Ignored[64];
    while (WaitFor(Running->Get(), POLLIN, Answered)) {
        const ssize_t Got = ::recv(Running->Get(), Ignored, sizeof Ignored, 0);
        if (Got == 0 || (Got < 0 && errno != EAGAIN && errno != EINTR))
            return;
    }
}

using RequestHandler = std::function<void(const std::string& Request)>;

// One later start: a line within the size and the time allowed, or the connection goes.
class Client : public QObject {
public:
    Client(int Fd, QObject* Server, const RequestHandler& Handle)
        : QObject(Server), FFd(Fd), FReadable(Fd, QSocketNotifier::Read), FHandle(Handle),
          FSilence(new QTimer(this)) {
        QObject::connect(&FReadable, &QSocketNotifier::activated, this, [this] { Read(); });
        FSilence->setSingleShot(true);
        QObject::connect(FSilence, &QTimer::timeout, this, [this] { Drop(); });
        FSilence->start(ClientMs);
    }

private:
    void Read() {
        char Chunk[1024];
        const ssize_t Got = ::recv(FFd.Get(), Chunk, sizeof Chunk, 0);
        if (Got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (Got <= 0)
            return Drop();
        FLine.append(Chunk, static_cast<std::size_t>(Got));
        const std::size_t End = FLine.find('\n');
        if (End == std::string::npos ? FLine.size() > LongestRequest : End > LongestRequest)
            return Drop();
        if (End == std::string::npos)
            return;
        // The request may open a box with a loop of its own: nothing here may end meanwhile,
        // and this object may be gone after it.
        FReadable.setEnabled(false);
        FSilence->stop();
        const QPointer<Client> Self(this);
        const RequestHandler Handle = FHandle;
        Handle(FLine.substr(0, End));
        if (Self)
            Drop();
    }

    void Drop() {
        FReadable.setEnabled(false);
        FSilence->stop();
        ::shutdown(FFd.Get(), SHUT_RDWR);
        deleteLater();
    }

    Descriptor FFd;
    QSocketNotifier FReadable;
    RequestHandler FHandle;
    QTimer* FSilence;
    std::string FLine;
};

// The system's lock on an open file: it ends with its holder however that ends, and unlike a
// lock file that records its holder it needs no write to the disk, which a busy disk makes the
// start wait for. Null when another holds it. The holder removes the file as it ends, so a lock
// taken on a file no longer under the name is no lock: the name is opened again.
std::unique_ptr<Descriptor> TakeLock(const std::string& Name) {
    for (int Tries = 0; Tries < 100; ++Tries) {
        auto Lock = std::make_unique<Descriptor>(
            ::open(Name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600));
        if (!Lock->Valid() || ::flock(Lock->Get(), LOCK_EX | LOCK_NB) != 0)
            return nullptr;
        struct stat Held {};
        struct stat Named {};
        if (::fstat(Lock->Get(), &Held) == 0 && ::stat(Name.c_str(), &Named) == 0 &&
            Held.st_dev == Named.st_dev && Held.st_ino == Named.st_ino)
            return Lock;
    }
    return nullptr;
}

// Holds the lock while the application object lives, and answers on the socket meanwhile if
// it can be made.
class Server : public QObject {
public:
    Server(std::unique_ptr<Descriptor> Lock, const std::string& Path,
           const std::optional<sockaddr_un>& Address, RequestHandler Handle)
        : QObject(QCoreApplication::instance()), FLock(std::move(Lock)), FPath(Path),
          FFd(Listening(Path, Address)), FHandle(std::move(Handle)) {
        if (FFd.Get() < 0)
            return;
        FReadable = std::make_unique<QSocketNotifier>(FFd.Get(), QSocketNotifier::Read);
        QObject::connect(FReadable.get(), &QSocketNotifier::activated, this, [this] { Accept(); });
    }

    ~Server() override {
        FReadable.reset();
        if (FFd.Get() >= 0)
            ::unlink(FPath.c_str());
        // Still held: a start that opened the file meanwhile finds it gone once it locks it.
        ::unlink((FPath + ".lock").c_str());
    }

private:
    // -1 when the socket cannot be made: the program then runs without answering later starts.
    static int Listening(const std::string& Path, const std::optional<sockaddr_un>& Address) {
        if (!Address)
            return -1;
        // With the lock, a socket left there is the stale one of a program that has ended.
        ::unlink(Path.c_str());
        const int Fd = StreamSocket();
        // The socket file takes the socket's mode: only this user may connect.
        if (Fd >= 0 && ::fchmod(Fd, S_IRUSR | S_IWUSR) == 0 &&
            ::bind(Fd, reinterpret_cast<const sockaddr*>(&*Address), sizeof *Address) == 0) {
            if (::listen(Fd, QueuedConnections) == 0)
                return Fd;
            ::unlink(Path.c_str());
        }
        if (Fd >= 0)
            ::close(Fd);
        return -1;
    }

    void Accept() {
        for (;;) {
            const int Fd = ::accept4(FFd.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (Fd < 0)
                return;
            // More at once than any number of starts would make: the excess is turned away.
            // The clients are this object's only children.
            if (children().size() >= MostClients)
                ::close(Fd);
            else
                new Client(Fd, this, FHandle);
        }
    }

    // Declared first, so released last: after the socket is gone.
    std::unique_ptr<Descriptor> FLock;
    std::string FPath;
    Descriptor FFd;
    std::unique_ptr<QSocketNotifier> FReadable;
    RequestHandler FHandle;
};

} // namespace

bool HandToRunningProgram(const std::string& Request, std::function<void()> Restore,
                          std::function<void(const std::string& Request)> OnRequest) {
    const QString Folder = ServerPath();
    if (Folder.isEmpty())
        return false;
    const std::string Path = Folder.toStdString();
    const std::optional<sockaddr_un> Address = AddressOf(Path);
    std::unique_ptr<Descriptor> Lock = TakeLock(Path + ".lock");
    if (!Lock) {
        // A program runs (or is starting): whether it answers or not, this start ends.
        if (Address)
            AskRunningProgram(*Address, Request);
        return true;
    }
    new Server(std::move(Lock), Path, Address,
               [Restore, OnRequest](const std::string& Asked) {
                   if (Asked == RestoreRequest && Restore)
                       Guarded(Restore);
                   else if (Asked != RestoreRequest && OnRequest)
                       Guarded([&] { OnRequest(Asked); });
               });
    return false;
}
