#include "window/system_brushes.h"

#include "gdi/objects.h"
#include "window/metrics.h"

#include <map>

namespace win16::window {

HBRUSH sys_colour_brush(int index) {
    static std::map<int, HBRUSH> made;
    COLORREF colour = sys_color(index);
    HBRUSH& brush = made[index];
    // A program that deleted it gets a new one.
    const gdi::Brush* b = gdi::objects().find_as<gdi::Brush>(brush);
    if (!b || b->style != BS_SOLID || b->colour != colour)
        brush = static_cast<HBRUSH>(gdi::objects().add(gdi::Brush{BS_SOLID, colour}));
    return brush;
}

} // namespace win16::window
