#include "platform/desktop/ClipboardKeeper.h"

#include "platform/clipboard/KeptClipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(int Fd) {
    QByteArray Text;
    char Chunk[1 << 16];
    for (;;) {
        const ssize_t Read = read(Fd, Chunk, sizeof Chunk);
        if (Read > 0)
            Text.append(Chunk, static_cast<qsizetype>(Read));
        else if (Read == 0 || errno != EINTR)
            return Text;
    }
}

std::unique_ptr<QMimeData> ReadInput() {
    QByteArray Input = ReadAll(STDIN_FILENO);
    // The input is a file in memory that lives while anyone holds it open.
    const int Nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (Nothing >= 0) {
        dup2(Nothing, STDIN_FILENO);
        close(Nothing);
    }
    QBuffer Buffer(&Input);
    Buffer.open(QIODevice::ReadOnly);
    return ReadKeptClipboard(Buffer);
}

} // namespace

int RunClipboardKeeper(int argc, char** argv) {
    std::unique_ptr<QMimeData> Data = ReadInput();
    if (!Data)
        return 2;
    // Not a member of the desktop session: a logout never waits for it.
    unsetenv("SESSION_MANAGER");
    // Started only by a program on X, where a clipboard dies with its owner.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // Holds no folder busy.
    if (chdir("/") != 0)
        return 1;
    QGuiApplication App(argc, argv);
    QClipboard* Clipboard = QGuiApplication::clipboard();
    Clipboard->setMimeData(Data.release());
    if (!Clipboard->ownsClipboard())
        return 1;
    QObject::connect(Clipboard, &QClipboard::changed, &App, [Clipboard](QClipboard::Mode Mode) {
        if (Mode == QClipboard::Clipboard && !Clipboard->ownsClipboard())
            QCoreApplication::quit();
    });
    return QGuiApplication::exec();
}
