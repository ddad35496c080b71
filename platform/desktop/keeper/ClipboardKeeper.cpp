#include "platform/desktop/ClipboardKeeper.h"

#include "platform/clipboard/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cerrno>
#include <cstdlib>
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

} // namespace

int RunClipboardKeeper(int argc, char** argv) {
    const QByteArray Text = ReadAll(STDIN_FILENO);
    // Not a member of the desktop session: a logout never waits for it.
    unsetenv("SESSION_MANAGER");
    // Started only by a program on X, where a clipboard dies with its owner.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // Holds no folder busy.
    if (chdir("/") != 0)
        return 1;
    QGuiApplication App(argc, argv);
    QClipboard* Clipboard = QGuiApplication::clipboard();
    Clipboard->setMimeData(TextData(Text));
    if (!Clipboard->ownsClipboard())
        return 1;
    QObject::connect(Clipboard, &QClipboard::changed, &App, [Clipboard](QClipboard::Mode Mode) {
        if (Mode == QClipboard::Clipboard && !Clipboard->ownsClipboard())
            QCoreApplication::quit();
    });
    return QGuiApplication::exec();
}
