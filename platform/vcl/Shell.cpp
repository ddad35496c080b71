// Documents and web addresses handed to the desktop's default programs.
#include "platform/vcl/Shell.h"

#include "platform/vcl/Seams.h"
#include "platform/vcl/internal/ShellTarget.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <utility>

namespace {

std::function<void(const Seams::ShellRequest&)> ShellHandler;

AnsiString TextOf(const char* Text) {
    return Text != nullptr ? Text : "";
}

// Any value but null: the callers look at nothing more.
const HINSTANCE Done = reinterpret_cast<HINSTANCE>(std::uintptr_t{42});

} // namespace

void Seams::SetShellHandler(std::function<void(const ShellRequest&)> Handler) {
    ShellHandler = std::move(Handler);
}

QUrl ShellTarget(const char* File, const char* Directory, const QString& DataFolder) {
    const QString Name = QString::fromUtf8(TextOf(File));
    // Two letters at least, so that nothing like a drive letter passes for a scheme.
    static const QRegularExpression Scheme("^[A-Za-z][A-Za-z0-9+.-]+:");
    if (Scheme.match(Name).hasMatch()) {
        return QUrl(Name);
    }
    const bool InCurrentFolder = Directory == nullptr || *Directory == '\0';
    QString Path =
        QDir::cleanPath(QDir(InCurrentFolder ? QDir::currentPath() : QString::fromUtf8(Directory))
                            .absoluteFilePath(Name));
    if (InCurrentFolder && QDir::isRelativePath(Name) && !QFileInfo::exists(Path)) {
        const QString Provided = QDir::cleanPath(QDir(DataFolder).absoluteFilePath(Name));
        if (QFileInfo::exists(Provided)) {
            Path = Provided;
        }
    }
    return QUrl::fromLocalFile(Path);
}

QString ProgramDataFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/tesvar");
}

HINSTANCE ShellExecuteA(HWND, const char* Operation, const char* File, const char* Parameters,
                        const char* Directory, int ShowCmd) {
    if (ShellHandler) {
        ShellHandler(
            {TextOf(Operation), TextOf(File), TextOf(Parameters), TextOf(Directory), ShowCmd});
        return Done;
    }
    // "open" is the only verb the desktop knows; a null verb means it too.
    const AnsiString Verb = TextOf(Operation);
    if (Verb.empty() || Verb == "open") {
        QDesktopServices::openUrl(ShellTarget(File, Directory, ProgramDataFolder()));
    }
    return Done;
}
