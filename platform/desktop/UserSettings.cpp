#include "platform/desktop/UserSettings.h"

#include <QSettings>

// On Linux the native format is the INI text of a .conf file; without fallbacks nothing comes
// from the organisation's file or the system-wide folders.
AnsiString ReadUserSetting(const AnsiString& Organisation, const AnsiString& Name,
                           const AnsiString& Key, const AnsiString& Default) {
    QSettings File(QSettings::NativeFormat, QSettings::UserScope,
                   QString::fromStdString(Organisation), QString::fromStdString(Name));
    File.setFallbacksEnabled(false);
    const QVariant Value = File.value(QString::fromStdString(Key));
    if (!Value.isValid())
        return Default;
    // An unquoted comma makes a list in the INI format ("Ctrl+," for one).
    if (Value.typeId() == QMetaType::QStringList)
        return Value.toStringList().join(QLatin1Char(',')).toStdString();
    return Value.toString().toStdString();
}
