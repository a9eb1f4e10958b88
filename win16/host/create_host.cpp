/*
 * Chooses the host that shows the program's screen and takes its input. create_host first checks
 * the fault setting and the screen size, so that a mistake in either is reported whichever host is
 * wanted. It then goes by the configured name or, without one, by the display variables in the
 * environment. Each way to fail writes its reason to stderr and gives null, and no other host is
 * tried in place of the one that failed.
 */
#include "core/config.h"
#include "core/faults.h"
#include "host/headless/headless_host.h"
#include "host/host.h"
#include "host/screen_size.h"
#include "host/wayland_module.h"
#include "host/x11/x11_desktop_host.h"
#include "host/x11/x11_host.h"

#include <cstdio>
#include <cstdlib>

namespace win16 {
namespace {

// A variable set to nothing counts as unset: with DISPLAY="" the choice goes on to
// WAYLAND_DISPLAY.
bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Both conditions are needed for the desktop host: in Desktop mode with a target that is not Own,
// X11Host is made instead and gets the target to draw in.
std::unique_ptr<Host> x11_host(HostMode mode, const HostTarget& target) {
    std::string error;
    // On the desktop, each window is an X window of its own.
    std::unique_ptr<Host> host = mode == HostMode::Desktop && target.kind == HostTarget::Kind::Own
                                     ? std::unique_ptr<Host>(x11::X11DesktopHost::create(error))
                                     : x11::X11Host::create(mode, target, error);
    if (!host)
        std::fprintf(stderr, "Quivera: %s.\n", error.c_str());
    return host;
}

std::unique_ptr<Host> wayland_host(HostMode mode, const HostTarget& target) {
    if (target.kind != HostTarget::Kind::Own) {
        std::fprintf(stderr, "Quivera: a window to draw in is given only on the X display "
                             "(WIN16_HOST=x11).\n");
        return nullptr;
    }
    std::string error;
    std::unique_ptr<Host> host = load_wayland_host(mode, error);
    if (!host)
        std::fprintf(stderr, "Quivera: %s.\n", error.c_str());
    return host;
}

} // namespace

std::unique_ptr<Host> create_host(HostMode mode, const HostTarget& target) {
    const std::string& choice = config().host;
    std::string error;
    if (!faults::load_setting(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return nullptr;
    }
    // A bad WIN16_SCREEN is its own error, not a missing display.
    if (!configured_screen_size({1, 1}, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return nullptr;
    }
    if (choice == "headless") {
        if (target.kind != HostTarget::Kind::Own) {
            std::fprintf(stderr, "Quivera: the headless host has no window to draw in.\n");
            return nullptr;
        }
        return create_headless_host();
    }
    if (choice == "x11")
        return x11_host(mode, target);
    if (choice == "wayland")
        return wayland_host(mode, target);
    if (!choice.empty()) {
        std::fprintf(stderr,
                     "WIN16_HOST=\"%s\" is not a host: use x11 (the X display), wayland (the "
                     "Wayland compositor) or headless (no display; input from the WIN16_SCRIPT "
                     "file)\n",
                     choice.c_str());
        return nullptr;
    }
    // With both variables set X wins. display_identity repeats this order, and a change here
    // without one there would make it name another display than the one in use.
    if (named("DISPLAY"))
        return x11_host(mode, target);
    if (named("WAYLAND_DISPLAY"))
        return wayland_host(mode, target);
    std::fprintf(stderr, "Quivera: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is "
                         "set). To run without one, set WIN16_HOST=headless.\n");
    return nullptr;
}

} // namespace win16
