// Registry keys over the platform's settings store. Software\<Organisation> is the
// organisation's folder (its own values go to the organisation-wide file), and
// Software\<Organisation>\<Application> is that application's settings file; deeper keys are
// groups in that file. A group exists once it holds a value, so creating one changes nothing
// until a value is written into it.
//
// Only string values exist for the registry: a value the store reads back as anything but a
// string - a list ("a, b"), @ByteArray(...), @Variant(...), @Point(...) and the like - is a
// value of another type.
#include "platform/qt/Registry.h"

#include "platform/core/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <memory>
#include <utility>

namespace {

class Key {
  public:
    Key(HKEY Root, QStringList Parts)
        : FScope(Root == HKEY_LOCAL_MACHINE ? QSettings::SystemScope : QSettings::UserScope),
          FParts(std::move(Parts)) {}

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
            return QFileInfo(OrganisationFolder()).isDir() ||
                   QFileInfo::exists(Store()->fileName());
        }
        if (!QFileInfo::exists(ApplicationFile())) {
            return false;
        }
        const std::unique_ptr<QSettings> Values = Store();
        return FParts.size() == 3 || !Values->childKeys().isEmpty() ||
               !Values->childGroups().isEmpty();
    }

    // Every key is opened for full access, so one that cannot be written cannot be opened.
    bool Writable() const {
        if (FParts.size() < 2) {
            return FParts.isEmpty() || InSoftware();
        }
        return InSoftware() && Store()->isWritable();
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

    // The values of the key; none above an organisation.
    std::unique_ptr<QSettings> Store() const {
        if (FParts.size() < 2 || !InSoftware()) {
            return nullptr;
        }
        auto Settings =
            FParts.size() == 2
                ? std::make_unique<QSettings>(QSettings::NativeFormat, FScope, FParts[1])
                : std::make_unique<QSettings>(QSettings::NativeFormat, FScope, FParts[1],
                                              FParts[2]);
        // A key's values are its own: nothing is looked up in the organisation's file.
        Settings->setFallbacksEnabled(false);
        if (FParts.size() > 3) {
            Settings->beginGroup(FParts.mid(3).join('/'));
        }
        return Settings;
    }

  private:
    bool InSoftware() const {
        return FParts.first().compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0;
    }
    QString ApplicationFile() const {
        return QSettings(QSettings::NativeFormat, FScope, FParts[1], FParts[2]).fileName();
    }
    QString OrganisationFolder() const {
        const QSettings Organisation(QSettings::NativeFormat, FScope, FParts[1]);
        return QFileInfo(Organisation.fileName()).absolutePath() + '/' + FParts[1];
    }

    QSettings::Scope FScope;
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
