#include "platform/desktop/UserSettingsWatch.h"

#include "platform/vcl/internal/Guard.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSettings>
#include <QTimer>

#include <optional>

namespace {

// Long enough for an editor to finish its save, short enough to seem at once.
constexpr int SettleMs = 150;

} // namespace

struct TUserSettingsWatch::Impl {
    Impl(TUserSettingsWatch* Owner, const QString& File) : Owner(Owner), File(File) {
        Settle.setSingleShot(true);
        Settle.setInterval(SettleMs);
        QObject::connect(&Watcher, &QFileSystemWatcher::fileChanged, &Settle,
                         qOverload<>(&QTimer::start));
        QObject::connect(&Watcher, &QFileSystemWatcher::directoryChanged, &Settle,
                         qOverload<>(&QTimer::start));
        QObject::connect(&Settle, &QTimer::timeout, &Watcher, [this] { Settled(); });
        Seen = Content();
        Watch();
    }

    std::optional<QByteArray> Content() const {
        QFile Reader(File);
        if (!Reader.open(QIODevice::ReadOnly))
            return std::nullopt;
        return Reader.readAll();
    }

    // The file and the folders above it up to the first that exists: an editor that saves by
    // renaming takes the file out of the watch, and a folder made later shows in its parent.
    void Watch() {
        QStringList Paths;
        if (QFileInfo::exists(File))
            Paths << File;
        QString Folder = QFileInfo(File).path();
        while (!QFileInfo::exists(Folder) && QFileInfo(Folder).path() != Folder)
            Folder = QFileInfo(Folder).path();
        Paths << Folder;
        if (!Watcher.files().isEmpty())
            Watcher.removePaths(Watcher.files());
        if (!Watcher.directories().isEmpty())
            Watcher.removePaths(Watcher.directories());
        Watcher.addPaths(Paths);
    }

    // The other files of the folder (the window position's store among them) change nothing.
    void Settled() {
        Watch();
        std::optional<QByteArray> Now = Content();
        if (Now == Seen)
            return;
        Seen = std::move(Now);
        if (Owner->OnChange)
            Guarded([this] { Owner->OnChange(); });
    }

    TUserSettingsWatch* Owner;
    QString File;
    QFileSystemWatcher Watcher;
    QTimer Settle;
    std::optional<QByteArray> Seen;
};

TUserSettingsWatch::TUserSettingsWatch(TComponent* AOwner, const AnsiString& Organisation,
                                       const AnsiString& Name)
    : TComponent(AOwner) {
    const QSettings Settings(QSettings::NativeFormat, QSettings::UserScope,
                             QString::fromStdString(Organisation), QString::fromStdString(Name));
    FImpl = std::make_unique<Impl>(this, Settings.fileName());
}

TUserSettingsWatch::~TUserSettingsWatch() = default;
