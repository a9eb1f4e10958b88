#include "core/config.h"
#include "host/headless_host.h"
#include "host/host.h"
#include "host/screen_size.h"
#include "host/sdl_host.h"

#include <cstdio>
#include <cstdlib>

namespace win16 {
namespace {

bool display_named() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

} // namespace

std::unique_ptr<Host> create_host(HostMode mode) {
    const std::string& choice = config().host;
    std::string error;
    // A bad WIN16_SCREEN is its own error, not a missing display.
    if (!configured_screen_size({1, 1}, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return nullptr;
    }
    if (choice == "headless")
        return create_headless_host();
    if (choice == "sdl") {
        std::unique_ptr<Host> host = SdlHost::create(mode, error);
        if (!host)
            std::fprintf(stderr, "WIN16_HOST=sdl: cannot open a window: %s\n", error.c_str());
        return host;
    }
    if (!choice.empty()) {
        std::fprintf(stderr,
                     "WIN16_HOST=\"%s\" is not a host: use sdl (a window on the display) or "
                     "headless (no display; input from the WIN16_SCRIPT file)\n",
                     choice.c_str());
        return nullptr;
    }
    if (!display_named()) {
        std::fprintf(stderr, "There is no display (neither DISPLAY nor WAYLAND_DISPLAY is set). "
                             "To run without one, set WIN16_HOST=headless.\n");
        return nullptr;
    }
    std::unique_ptr<Host> host = SdlHost::create(mode, error);
    if (!host)
        std::fprintf(stderr,
                     "Cannot open a window on the display (%s). To run without one, set "
                     "WIN16_HOST=headless.\n",
                     error.c_str());
    return host;
}

} // namespace win16
