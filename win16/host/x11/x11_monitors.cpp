/*
 * Picks one rectangle of the X screen from RandR's active monitors. Each is clipped to the screen
 * first, and those left empty are skipped, so the result lies within the screen.
 */
#include "host/x11/x11_monitors.h"

#include <X11/extensions/Xrandr.h>

#include <optional>

namespace win16::x11 {

Rect monitor_with_pointer(Display* display, Point pointer, Size screen) {
    Rect whole{0, 0, screen.width, screen.height};
    int event_base = 0, error_base = 0;
    if (!XRRQueryExtension(display, &event_base, &error_base))
        return whole;
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    if (!monitors)
        return whole;
    std::optional<Rect> holder, primary;
    auto area = [](const Rect& r) { return static_cast<long long>(r.width()) * r.height(); };
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = monitors[i];
        Rect r = Rect{m.x, m.y, m.x + m.width, m.y + m.height}.intersect(whole);
        if (r.empty())
            continue;
        // Strictly smaller, so of equal mirrored monitors the first stays.
        if (r.contains(pointer) && (!holder || area(r) < area(*holder)))
            holder = r;
        // The first usable monitor stands in until one marked primary replaces it.
        if (m.primary || !primary)
            primary = r;
    }
    XRRFreeMonitors(monitors);
    return holder.value_or(primary.value_or(whole));
}

} // namespace win16::x11
