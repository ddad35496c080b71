// The running program holds a lock file and listens on a local socket in the user's runtime
// folder, both named after the display's canonical form; a later start that cannot take the
// lock connects, writes its request as one line and waits until it is answered. The lock, not the
// socket, says whether a program runs: a socket is removed only by the holder of the lock,
// when it is the stale one of a program that ended without removing it.
#include "platform/desktop/SingleInstance.h"

#include "platform/core/Display.h"
#include "platform/vcl/Guard.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

// Generous for a busy machine; a running program that does not answer in time still
// counts as running.
constexpr int ConnectMs = 5000;
constexpr int AnswerMs = 5000;
// What a later start may send and for how long it may keep a connection: a request is one
// short line, sent at once. More connections than this wait in the system's queue.
constexpr qint64 LongestRequest = 4096;
constexpr int ClientMs = 5000;
constexpr int MostClients = 16;

// Empty when the user has no runtime folder.
QString ServerPath() {
    const QString Folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (Folder.isEmpty())
        return {};
    const bool Wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    QString Display = Wayland ? qEnvironmentVariable("WAYLAND_DISPLAY")
                              : QString::fromStdString(CanonicalDisplay(
                                    qEnvironmentVariable("DISPLAY").toStdString()));
    Display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return Folder + QStringLiteral("/tesvar-") + Display;
}

// The holder of the lock may still be starting: its socket is tried until the deadline.
bool AskRunningProgram(const QString& Path, const std::string& Request) {
    const QDeadlineTimer Deadline(ConnectMs);
    QLocalSocket Running;
    for (;;) {
        Running.connectToServer(Path);
        if (Running.waitForConnected(static_cast<int>(Deadline.remainingTime())))
            break;
        if (Deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    Running.write(QByteArray::fromStdString(Request) + '\n');
    Running.waitForBytesWritten(AnswerMs);
    // The running program closes the connection once it has done what was asked.
    Running.waitForDisconnected(AnswerMs);
    return true;
}

// One later start: a line within the size and the time allowed, or the connection goes.
void Answer(QLocalSocket* Client, const std::function<void()>& Restore,
            const std::function<void(const std::string&)>& OnRequest) {
    QObject::connect(Client, &QLocalSocket::disconnected, Client, &QObject::deleteLater);
    auto* Silence = new QTimer(Client);
    Silence->setSingleShot(true);
    QObject::connect(Silence, &QTimer::timeout, Client, &QLocalSocket::abort);
    QObject::connect(Silence, &QTimer::timeout, Client, &QObject::deleteLater);
    Silence->start(ClientMs);
    QObject::connect(Client, &QLocalSocket::readyRead, Client, [Client, Restore, OnRequest] {
        if (!Client->canReadLine()) {
            if (Client->bytesAvailable() > LongestRequest) {
                Client->abort();
                Client->deleteLater();
            }
            return;
        }
        const std::string Request = Client->readLine(LongestRequest + 1).chopped(1).toStdString();
        if (Request == RestoreRequest && Restore)
            Guarded(Restore);
        else if (Request != RestoreRequest && OnRequest)
            Guarded([&] { OnRequest(Request); });
        Client->disconnectFromServer();
    });
}

void AnswerLaterStarts(QLocalServer* Server, const std::function<void()>& Restore,
                       const std::function<void(const std::string&)>& OnRequest) {
    Server->setMaxPendingConnections(MostClients);
    QObject::connect(Server, &QLocalServer::newConnection, Server, [Server, Restore, OnRequest] {
        while (QLocalSocket* Client = Server->nextPendingConnection()) {
            // More at once than any number of starts would make: the excess is turned away.
            if (Server->findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly).size() >
                MostClients) {
                Client->abort();
                Client->deleteLater();
                continue;
            }
            Answer(Client, Restore, OnRequest);
        }
    });
}

} // namespace

bool HandToRunningProgram(const std::string& Request, std::function<void()> Restore,
                          std::function<void(const std::string& Request)> OnRequest) {
    const QString Path = ServerPath();
    if (Path.isEmpty())
        return false;
    // A lock whose holder has ended is taken over, however old.
    auto Lock = std::make_shared<QLockFile>(Path + QStringLiteral(".lock"));
    Lock->setStaleLockTime(0);
    if (!Lock->tryLock(0)) {
        // A program runs (or is starting): whether it answers or not, this start ends.
        AskRunningProgram(Path, Request);
        return true;
    }
    // With the lock, a socket left there is the stale one of a program that has ended.
    QLocalServer::removeServer(Path);
    auto* Server = new QLocalServer(QCoreApplication::instance());
    Server->setSocketOptions(QLocalServer::UserAccessOption);
    // The lock is held as long as the server answers.
    QObject::connect(Server, &QObject::destroyed, [Lock] {});
    if (Server->listen(Path))
        AnswerLaterStarts(Server, Restore, OnRequest);
    return false;
}
