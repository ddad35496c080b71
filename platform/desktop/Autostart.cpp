#include "platform/desktop/Autostart.h"

#include "platform/core/Exceptions.h"
#include "platform/core/TextFile.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace {

// The same name as the menu entry's, so that a desktop ties the two together.
constexpr const char* EntryName = "org.example.tesvar.Tesvar.desktop";

std::filesystem::path ConfigurationFolder() {
    // A relative XDG_CONFIG_HOME is invalid and must be ignored, as every desktop program does.
    const char* Own = std::getenv("XDG_CONFIG_HOME");
    if (Own != nullptr && Own[0] == '/')
        return Own;
    const char* Home = std::getenv("HOME");
    return std::filesystem::path(Home != nullptr ? Home : "") / ".config";
}

// One argument of the entry's Exec line: quoted where it holds more than plain characters,
// with the quoting's own characters escaped; the entry's string escaping then doubles every
// backslash.
AnsiString ExecArgument(const AnsiString& Argument) {
    const bool Plain =
        !Argument.empty() &&
        Argument.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                   "0123456789/._+-,:@") == AnsiString::npos;
    if (Plain)
        return Argument;
    AnsiString Quoted = "\"";
    for (const char C : Argument) {
        if (C == '"' || C == '`' || C == '$')
            Quoted += "\\\\";
        if (C == '\\')
            Quoted += "\\\\\\";
        if (C == '%')
            Quoted += '%';
        Quoted += C;
    }
    return Quoted + "\"";
}

} // namespace

AnsiString AutostartEntryFile() {
    return (ConfigurationFolder() / "autostart" / EntryName).string();
}

void EnableAutostart(const AnsiString& Program, const AnsiString& TrayArgument) {
    const std::filesystem::path File(AutostartEntryFile());
    std::error_code Failure;
    std::filesystem::create_directories(File.parent_path(), Failure);
    if (Failure)
        throw EFCreateError("Cannot create file " + File.string());
    WriteTextFile(File.string(), "[Desktop Entry]\n"
                                 "Type=Application\n"
                                 "Name=Tesvar\n"
                                 "Comment=Starts Tesvar in the notification area\n"
                                 "Comment[ru]=Запуск Tesvar в области уведомлений\n"
                                 "Exec=" +
                                     ExecArgument(Program) + " " + ExecArgument(TrayArgument) +
                                     "\n"
                                     "Icon=tesvar\n"
                                     "Terminal=false\n"
                                     "X-GNOME-Autostart-enabled=true\n");
}

void DisableAutostart() {
    std::error_code Failure;
    std::filesystem::remove(AutostartEntryFile(), Failure);
    if (Failure)
        throw EFCreateError("Cannot delete file " + AutostartEntryFile());
}
