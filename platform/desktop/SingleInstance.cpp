// The running program listens on a local socket in the user's runtime folder, named after the
// display; a later start connects, writes its request as one line and waits until it is
// answered.
#include "platform/desktop/SingleInstance.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/internal/Guard.h"

#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Generous for a busy machine; a running program that does not answer in time still
// counts as running.
constexpr int ConnectMs = 2000;
constexpr int AnswerMs = 5000;
constexpr int LockMs = 5000;

// Empty when the user has no runtime folder.
QString ServerPath() {
    const QString Folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (Folder.isEmpty())
        return {};
    const bool Wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    QString Display = qEnvironmentVariable(Wayland ? "WAYLAND_DISPLAY" : "DISPLAY");
    Display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return Folder + QStringLiteral("/tesvar-") + Display;
}

bool AskRunningProgram(const QString& Path, const std::string& Request) {
    QLocalSocket Running;
    Running.connectToServer(Path);
    if (!Running.waitForConnected(ConnectMs))
        return false;
    Running.write(QByteArray::fromStdString(Request) + '\n');
    Running.waitForBytesWritten(AnswerMs);
    // The running program closes the connection once it has done what was asked.
    Running.waitForDisconnected(AnswerMs);
    return true;
}

// The restore goes the way of the window system's restore command, which the tray icon turns
// into the same restore as a double-click on it.
void AnswerLaterStarts(QLocalServer* Server,
                       const std::function<void(const std::string&)>& OnRequest) {
    QObject::connect(Server, &QLocalServer::newConnection, Server, [Server, OnRequest] {
        while (QLocalSocket* Client = Server->nextPendingConnection()) {
            QObject::connect(Client, &QLocalSocket::disconnected, Client, &QObject::deleteLater);
            QObject::connect(Client, &QLocalSocket::readyRead, Client, [Client, OnRequest] {
                if (!Client->canReadLine())
                    return;
                const std::string Request = Client->readLine().chopped(1).toStdString();
                if (Request == RestoreRequest && Application != nullptr)
                    Guarded([] { Application->SystemCommand(SC_RESTORE); });
                else if (Request != RestoreRequest && OnRequest)
                    Guarded([&] { OnRequest(Request); });
                Client->disconnectFromServer();
            });
        }
    });
}

} // namespace

bool HandToRunningProgram(const std::string& Request,
                          std::function<void(const std::string& Request)> OnRequest) {
    const QString Path = ServerPath();
    if (Path.isEmpty())
        return false;
    // Two starts at the same moment: one becomes the running program, the other finds it.
    // A lock left by a program that crashed is taken over.
    QLockFile Lock(Path + QStringLiteral(".lock"));
    Lock.tryLock(LockMs);
    if (AskRunningProgram(Path, Request))
        return true;
    // Nobody answers there: what is left is the socket of a program that crashed.
    QLocalServer::removeServer(Path);
    auto* Server = new QLocalServer(QCoreApplication::instance());
    Server->setSocketOptions(QLocalServer::UserAccessOption);
    if (Server->listen(Path))
        AnswerLaterStarts(Server, OnRequest);
    return false;
}
