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
// copy, so that nothing but a regular file is read. Read whole at once: each copy costs a file.
std::map<AnsiString, AnsiString> ReadUserSettings(const AnsiString& Organisation,
                                                  const AnsiString& Name) {
    std::map<AnsiString, AnsiString> Values;
    const std::optional<AnsiString> Bytes = UserSettingsBytes(Organisation, Name);
    QTemporaryFile Copy;
    if (!Bytes || !Copy.open() ||
        Copy.write(Bytes->data(), static_cast<qint64>(Bytes->size())) < 0 || !Copy.flush())
        return Values;
    QSettings File(Copy.fileName(), QSettings::IniFormat);
    for (const QString& Key : File.allKeys()) {
        const QVariant Value = File.value(Key);
        // An unquoted comma makes a list in the INI format ("Ctrl+," for one).
        Values[Key.toStdString()] = Value.typeId() == QMetaType::QStringList
                                        ? Value.toStringList().join(QLatin1Char(',')).toStdString()
                                        : Value.toString().toStdString();
    }
    return Values;
}

AnsiString ReadUserSetting(const AnsiString& Organisation, const AnsiString& Name,
                           const AnsiString& Key, const AnsiString& Default) {
    const std::map<AnsiString, AnsiString> Values = ReadUserSettings(Organisation, Name);
    const auto Found = Values.find(Key);
    return Found == Values.end() ? Default : Found->second;
}

bool WriteUserSetting(const AnsiString& Organisation, const AnsiString& Name, const AnsiString& Key,
                      const AnsiString& Value) {
    QSettings File(QString::fromStdString(UserSettingsFile(Organisation, Name)),
                   QSettings::IniFormat);
    File.setValue(QString::fromStdString(Key), QString::fromStdString(Value));
    File.sync();
    return File.status() == QSettings::NoError;
}
