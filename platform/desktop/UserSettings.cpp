#include "platform/desktop/UserSettings.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far more than any settings file holds.
constexpr qint64 MostBytes = 1 << 20;

} // namespace

AnsiString UserSettingsFile(const AnsiString& Organisation, const AnsiString& Name) {
    return (QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QLatin1Char('/') + QString::fromStdString(Organisation) + QLatin1Char('/') +
            QString::fromStdString(Name) + QStringLiteral(".conf"))
        .toStdString();
}

std::optional<AnsiString> UserSettingsBytes(const AnsiString& Organisation,
                                            const AnsiString& Name) {
    const int Fd = ::open(UserSettingsFile(Organisation, Name).c_str(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (Fd < 0)
        return std::nullopt;
    std::optional<AnsiString> Bytes;
    struct stat Info {};
    QFile File;
    if (::fstat(Fd, &Info) == 0 && S_ISREG(Info.st_mode) && File.open(Fd, QIODevice::ReadOnly))
        Bytes = File.read(MostBytes).toStdString();
    ::close(Fd);
    return Bytes;
}

// On Linux the native format is the INI text of the file; QSettings reads it from a private
// copy, so that nothing but a regular file is read.
AnsiString ReadUserSetting(const AnsiString& Organisation, const AnsiString& Name,
                           const AnsiString& Key, const AnsiString& Default) {
    QTemporaryFile Copy;
    const AnsiString Bytes = UserSettingsBytes(Organisation, Name).value_or(AnsiString());
    if (!Copy.open() || Copy.write(Bytes.data(), static_cast<qint64>(Bytes.size())) < 0 ||
        !Copy.flush())
        return Default;
    QSettings File(Copy.fileName(), QSettings::IniFormat);
    const QVariant Value = File.value(QString::fromStdString(Key));
    if (!Value.isValid())
        return Default;
    // An unquoted comma makes a list in the INI format ("Ctrl+," for one).
    if (Value.typeId() == QMetaType::QStringList)
        return Value.toStringList().join(QLatin1Char(',')).toStdString();
    return Value.toString().toStdString();
}

bool WriteUserSetting(const AnsiString& Organisation, const AnsiString& Name, const AnsiString& Key,
                      const AnsiString& Value) {
    QSettings File(QString::fromStdString(UserSettingsFile(Organisation, Name)),
                   QSettings::IniFormat);
    File.setValue(QString::fromStdString(Key), QString::fromStdString(Value));
    File.sync();
    return File.status() == QSettings::NoError;
}
