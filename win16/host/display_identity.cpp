/*
 * Builds a text that names the display, from the same setting and variables that create_host goes
 * by, but without opening anything. The prefix x11, wayland or headless keeps the kinds apart.
 */
#include "host/display_identity.h"

#include "core/config.h"

#include <cstdlib>

namespace win16 {
namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::string canonical_x_display(std::string_view name) {
    // The last colon splits the name, so a host part may hold colons itself. "unix:0" gives host
    // "unix", number "0" and the default screen "0"; the host is then dropped, which leaves
    // ":0.0".
    size_t colon = name.rfind(':');
    if (colon == std::string_view::npos)
        return std::string(name);
    std::string_view host = name.substr(0, colon);
    std::string_view number = name.substr(colon + 1);
    std::string_view screen = "0";
    if (size_t dot = number.find('.'); dot != std::string_view::npos) {
        screen = number.substr(dot + 1);
        number = number.substr(0, dot);
    }
    if (host == "unix")
        host = {};
    return std::string(host) + ":" + std::string(number) + "." + std::string(screen);
}

std::string display_identity() {
    const std::string& choice = config().host;
    if (choice == "headless") {
        std::string session = env("XDG_RUNTIME_DIR");
        return "headless " + (session.empty() ? config().windir : session);
    }
    std::string x_display = env("DISPLAY");
    if (choice == "x11" || (choice.empty() && !x_display.empty()))
        return "x11 " + canonical_x_display(x_display);
    // A socket's name, unless absolute, is in the user's runtime folder.
    std::string wayland = env("WAYLAND_DISPLAY");
    // wayland-0 is the socket name that libwayland falls back on when the variable is unset.
    if (wayland.empty())
        wayland = "wayland-0";
    if (wayland.front() != '/')
        wayland = env("XDG_RUNTIME_DIR") + "/" + wayland;
    return "wayland " + wayland;
}

} // namespace win16
