// The module's one entry: the Wayland host that create_host asks for.
#include "host/wayland/desktop_host.h"
#include "host/wayland/wayland_host.h"
#include "host/wayland_module.h"

extern "C" [[gnu::visibility("default")]] win16::Host* win16_wayland_host(win16::HostMode mode,
                                                                          std::string& error) {
    // On the desktop, each window is a window of the desktop's own.
    if (mode == win16::HostMode::Desktop)
        return win16::wayland::WaylandDesktopHost::create(error).release();
    return win16::wayland::WaylandHost::create(error).release();
}

// The factory has the type that the layer looks it up as.
[[maybe_unused]] static constexpr win16::WaylandHostFactory checked_factory = &win16_wayland_host;
