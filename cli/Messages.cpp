/*
 * Connects the program to its gettext catalogue and puts a value into a translated message.
 */
#include "cli/Messages.h"

#include <clocale>
#include <filesystem>
#include <libintl.h>

namespace {

constexpr const char* Domain = "tesvar-convert";

} // namespace

void UseLocaleLanguage() {
    std::setlocale(LC_ALL, "");
    // share/locale beside bin/ when installed, beside cli/ in the build tree.
    std::error_code failed;
    // Yields the program's real path, so /usr/bin/x leads to /usr/share/locale. On failure no
    // folder is bound and gettext looks in its default one.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (!failed) {
        ::bindtextdomain(Domain, (program.parent_path().parent_path() / "share/locale").c_str());
    }
}

const char* Tr(const char* message) {
    return ::dgettext(Domain, message);
}

std::string Tr(const char* message, const std::string& value) {
    std::string text = Tr(message);
    // Only the first "%s" is replaced; a message without one comes back without the value.
    if (const std::size_t at = text.find("%s"); at != std::string::npos) {
        text.replace(at, 2, value);
    }
    return text;
}
