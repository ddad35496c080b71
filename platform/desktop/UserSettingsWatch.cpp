#include "platform/desktop/UserSettingsWatch.h"

#include "platform/desktop/UserSettings.h"
#include "platform/vcl/Guard.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <optional>

namespace {

// Long enough for an editor to finish its save, short enough to seem at once.
constexpr int SettleMs = 150;

} // namespace

struct TUserSettingsWatch::Impl {
    Impl(TUserSettingsWatch* Owner, const AnsiString& Organisation, const AnsiString& Name)
        : Owner(Owner), Organisation(Organisation), Name(Name),
          File(QString::fromStdString(UserSettingsFile(Organisation, Name))) {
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

    std::optional<AnsiString> Content() const { return UserSettingsBytes(Organisation, Name); }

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
        std::optional<AnsiString> Now = Content();
        if (Now == Seen)
            return;
        Seen = std::move(Now);
        if (Owner->OnChange)
            Guarded([this] { Owner->OnChange(); });
    }

    TUserSettingsWatch* Owner;
    AnsiString Organisation;
    AnsiString Name;
    QString File;
    QFileSystemWatcher Watcher;
    QTimer Settle;
    std::optional<AnsiString> Seen;
};

TUserSettingsWatch::TUserSettingsWatch(TComponent* AOwner, const AnsiString& Organisation,
                                       const AnsiString& Name)
    : TComponent(AOwner), FImpl(std::make_unique<Impl>(this, Organisation, Name)) {}

TUserSettingsWatch::~TUserSettingsWatch() = default;
