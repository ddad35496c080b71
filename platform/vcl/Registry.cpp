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
#include "platform/vcl/Registry.h"

#include "platform/core/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <memory>
#include <utility>

namespace {

// Where the platform keeps settings files: the first system configuration folder
// (XDG_CONFIG_DIRS) for the machine, the user's own (XDG_CONFIG_HOME) for the user.
QString StoreFolder(HKEY Root) {
    if (Root != HKEY_LOCAL_MACHINE) {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    }
    // The user's own folder comes first.
    const QStringList Folders =
        QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    return Folders.size() > 1 ? Folders[1] : QStringLiteral("/etc/xdg");
}

class Key {
  public:
    Key(HKEY Root, QStringList Parts) : FFolder(StoreFolder(Root)), FParts(std::move(Parts)) {}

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

// The values of the open key; none when no key is open.
std::unique_ptr<QSettings> ValuesOf(bool KeyOpen, HKEY Root, const AnsiString& Path) {
    return KeyOpen ? Key(Root, PartsOf(Path)).Store() : nullptr;
}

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
    const Key Wanted(FRootKey, Parts);
    const bool Existed = Wanted.Exists();
    if ((!Existed && !CanCreate) || !Wanted.Writable() || (!Existed && !Wanted.Create())) {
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
    const std::unique_ptr<QSettings> Store = ValuesOf(FKeyOpen, FRootKey, FCurrentPath);
    if (!Store) {
        return {};
    }
    const QFileInfo File(Store->fileName());
    if (File.exists() && !File.isReadable()) {
        RaiseFor("Failed to get data for", Name);
    }
    const QVariant Value = Store->value(QString::fromUtf8(Name));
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
    const std::unique_ptr<QSettings> Store = ValuesOf(FKeyOpen, FRootKey, FCurrentPath);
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
