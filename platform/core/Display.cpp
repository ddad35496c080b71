/*
 * Answers from the environment whether a display is named, and brings X display names to one
 * spelling. A name is cut at its last colon and then at the first dot after it; it is rebuilt only
 * when both numbers are plain digits.
 */
#include "platform/core/Display.h"

#include <cstdlib>
#include <string_view>

namespace {

bool Set(const char* Name) {
    const char* Value = std::getenv(Name);
    // A variable set to an empty string counts as not set.
    return Value != nullptr && *Value != '\0';
}

} // namespace

bool DisplayNamed() {
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM");
}

namespace {

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string WithoutLeadingZeros(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    // All zeros leave one zero: "00" gives "0", "007" gives "7".
    return first == std::string_view::npos ? "0" : std::string(digits.substr(first));
}

} // namespace

std::string CanonicalDisplay(const std::string& name) {
    const std::size_t colon = name.rfind(':');
    if (colon == std::string::npos) {
        return name;
    }
    std::string_view host = std::string_view(name).substr(0, colon);
    const std::string_view rest = std::string_view(name).substr(colon + 1);
    const std::size_t dot = rest.find('.');
    const std::string_view display = rest.substr(0, dot);
    const std::string_view screen = dot == std::string_view::npos ? "0" : rest.substr(dot + 1);
    // An empty part fails too, so ":47." comes back unchanged, while "host:07" becomes "host:7.0".
    if (!AllDigits(display) || !AllDigits(screen)) {
        return name;
    }
    // The local transport, however it is spelt.
    if (host == "unix" || host == "unix/") {
        host = {};
    }
    return std::string(host) + ":" + WithoutLeadingZeros(display) + "." +
           WithoutLeadingZeros(screen);
}
