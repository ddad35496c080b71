#include "platform/desktop/ClipboardKeeper.h"

#include "platform/desktop/x11/X11Connection.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdlib>

namespace {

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

// Beside the program in the build tree, in the helper folder once installed;
// where it belongs when it is in neither, so that a failure to start it names
// that place.
std::string KeeperPath() {
    const QDir Here(QCoreApplication::applicationDirPath());
    QString Installed;
    for (const char* Candidate : {"tesvar-clipboard-keeper", TESVAR_INSTALLED_KEEPER}) {
        const QFileInfo File(Here.filePath(QString::fromUtf8(Candidate)));
        if (File.isExecutable())
            return QFile::encodeName(File.absoluteFilePath()).toStdString();
        Installed = QDir::cleanPath(File.absoluteFilePath());
    }
    return QFile::encodeName(Installed).toStdString();
}

} // namespace

std::optional<std::string> KeepClipboardAfterExit() {
    xcb_connection_t* Connection = X11Connection();
    QClipboard* Clipboard = QGuiApplication::clipboard();
    if (!Connection || !Clipboard->ownsClipboard() || ClipboardManagerRuns(Connection))
        return std::nullopt;
    return HandClipboardToKeeper(KeeperPath(), [Clipboard] { return Clipboard->ownsClipboard(); });
}
