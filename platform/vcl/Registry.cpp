// Registry keys over the platform's settings store. Software\<Organisation> is the
// organisation's folder, and Software\<Organisation>\<Application> is that application's
// settings file; deeper keys are groups in that file. A group exists once it holds a value, so
// creating one changes nothing until a value is written into it. Keys above an application hold
// no values: a value meant for a key that could not be opened must not land in a file of the
// whole organisation.
//
// Only string values exist for the registry: a value the store reads back as anything but a
// string - a list ("a, b"), @ByteArray(...), @Variant(...), @Point(...) and the like - is a
// value of another type.
//
// The machine-wide store is virtualised per user, as the system this program was written for does
// for a program without the right to write a machine-wide key: users normally cannot write it.
// Keys open, are created and are written in the user's own copy; a value the user's copy does not
// hold is read from the machine-wide store, so an administrator can still preset one.
#include "platform/vcl/Registry.h"

#include "platform/core/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

namespace {

// Where the platform keeps settings files: the user's own folder (XDG_CONFIG_HOME) and the first
// system configuration folder (XDG_CONFIG_DIRS), the machine's.
QString UserFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString MachineFolder() {
    // The user's own folder comes first.
    const QStringList Folders =
        QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    return Folders.size() > 1 ? Folders[1] : QStringLiteral("/etc/xdg");
}

class Key {
  public:
    Key(QString Folder, QStringList Parts) : FFolder(std::move(Folder)), FParts(std::move(Parts)) {}

    bool Exists() const {
        if (FParts.isEmpty()) {
            return true;
        }
        if (!InSoftware()) {
            return false;
        }
        if (FParts.size() == 1) {
            return true;
        }
        if (FParts.size() == 2) {
            return QFileInfo(OrganisationFolder()).isDir();
        }
        if (!QFileInfo::exists(ApplicationFile())) {
            return false;
        }
        if (FParts.size() == 3) {
            return true;
        }
        const std::unique_ptr<QSettings> Values = Store();
        return Values && (!Values->childKeys().isEmpty() || !Values->childGroups().isEmpty());
    }

    // Every key is opened for full access, so one that cannot be written cannot be opened.
    bool Writable() const {
        if (FParts.size() < 2) {
            return FParts.isEmpty() || InSoftware();
        }
        if (!InSoftware()) {
            return false;
        }
        if (FParts.size() == 2) {
            const QFileInfo Folder(OrganisationFolder());
            return !Folder.exists() || (Folder.isDir() && Folder.isWritable());
        }
        const std::unique_ptr<QSettings> Values = Store();
        return Values && Values->isWritable();
    }

    // Makes the organisation's folder and the application's file as far as the key needs.
    bool Create() const {
        if (!QDir().mkpath(OrganisationFolder())) {
            return false;
        }
        if (FParts.size() == 2) {
            return true;
        }
        QFile File(ApplicationFile());
        return File.exists() || File.open(QIODevice::WriteOnly | QIODevice::Append);
    }

    // The values of the key; none above an application, and none when its file is there but
    // no regular file (a FIFO, a socket, a device, a folder), which would block or fail the
    // reading: such a key cannot be opened.
    std::unique_ptr<QSettings> Store() const {
        if (FParts.size() < 3 || !InSoftware()) {
            return nullptr;
        }
        const QFileInfo File(ApplicationFile());
        if (File.exists() && !File.isFile()) {
            return nullptr;
        }
        auto Settings = std::make_unique<QSettings>(ApplicationFile(), QSettings::IniFormat);
        if (FParts.size() > 3) {
            Settings->beginGroup(FParts.mid(3).join('/'));
        }
        return Settings;
    }

  private:
    bool InSoftware() const {
        return FParts.first().compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0;
    }
    QString OrganisationFolder() const { return FFolder + '/' + FParts[1]; }
    QString ApplicationFile() const { return OrganisationFolder() + '/' + FParts[2] + ".conf"; }

    QString FFolder;
    QStringList FParts;
};

QStringList PartsOf(const AnsiString& Path) {
    return QString::fromUtf8(Path).split('\\', Qt::SkipEmptyParts);
}

// A key as the program sees it: the user's own copy, where keys open and values are written, and
// for the machine's root the machine-wide key behind it, where values the copy lacks are read.
struct VirtualKey {
    VirtualKey(HKEY Root, const QStringList& Parts)
        : Own(UserFolder(), Parts),
          Machine(Root == HKEY_LOCAL_MACHINE ? std::optional<Key>(Key(MachineFolder(), Parts))
                                             : std::nullopt) {}

    bool Exists() const { return Own.Exists() || (Machine && Machine->Exists()); }

    Key Own;
    std::optional<Key> Machine;
};

[[noreturn]] void RaiseFor(const char* Failure, const AnsiString& Name) {
    throw ERegistryException(AnsiString(Failure) + " '" + Name + "'");
}

} // namespace

TRegistry::TRegistry() = default;

TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(HKEY Value) {
    CloseKey();
    FRootKey = Value;
}

bool TRegistry::OpenKey(const AnsiString& KeyName, bool CanCreate) {
    const bool FromRoot = !FKeyOpen || (!KeyName.empty() && KeyName.front() == '\\');
    const QStringList Parts = (FromRoot ? QStringList() : PartsOf(FCurrentPath)) + PartsOf(KeyName);
    const VirtualKey Wanted(FRootKey, Parts);
    if (!Wanted.Exists() && !CanCreate) {
        return false;
    }
    // A machine-wide key the user has no copy of yet gets one, as a write to it would make.
    if (!Wanted.Own.Writable() || (!Wanted.Own.Exists() && !Wanted.Own.Create())) {
        return false;
    }
    FCurrentPath = Parts.join('\\').toStdString();
    FKeyOpen = true;
    return true;
}

void TRegistry::CloseKey() {
    FCurrentPath.clear();
    FKeyOpen = false;
}

AnsiString TRegistry::ReadString(const AnsiString& Name) {
    if (!FKeyOpen) {
        return {};
    }
    const VirtualKey Open(FRootKey, PartsOf(FCurrentPath));
    const std::unique_ptr<QSettings> Own = Open.Own.Store();
    if (!Own) {
        return {};
    }
    const QFileInfo File(Own->fileName());
    if (File.exists() && !File.isReadable()) {
        RaiseFor("Failed to get data for", Name);
    }
    const QString ValueName = QString::fromUtf8(Name);
    QVariant Value = Own->value(ValueName);
    // A machine-wide store this user may not read presets nothing.
    if (!Value.isValid() && Open.Machine) {
        const std::unique_ptr<QSettings> Machine = Open.Machine->Store();
        if (Machine && QFileInfo(Machine->fileName()).isReadable()) {
            Value = Machine->value(ValueName);
        }
    }
    if (!Value.isValid()) {
        return {};
    }
    if (Value.typeId() != QMetaType::QString) {
        RaiseFor("Invalid data type for", Name);
    }
    const AnsiString Text = Value.toString().toStdString();
    return Text.substr(0, Text.find('\0'));
}

void TRegistry::WriteString(const AnsiString& Name, const AnsiString& Value) {
    const std::unique_ptr<QSettings> Store =
        FKeyOpen ? VirtualKey(FRootKey, PartsOf(FCurrentPath)).Own.Store() : nullptr;
    if (!Store) {
        RaiseFor("Failed to set data for", Name);
    }
    const QString ValueName = QString::fromUtf8(Name);
    const QVariant Old = Store->value(ValueName);
    Store->setValue(ValueName, QString::fromStdString(Value));
    Store->sync();
    // A format error stays from reading a damaged file, which this write has just rewritten.
    if (Store->status() == QSettings::AccessError) {
        // The store keeps an unsaved value in memory for later readers: put the old one back.
        if (Old.isValid()) {
            Store->setValue(ValueName, Old);
        } else {
            Store->remove(ValueName);
        }
        RaiseFor("Failed to set data for", Name);
    }
}
