// What a device context holds, for the GDI calls.
#pragma once

#include "gdi/dc.h"
#include "gdi/painter.h"

#include <windows.h>

#include <optional>

namespace win16::gdi {

struct DeviceContext {
    DcTarget target;
    std::optional<Region> own_clip; // IntersectClipRect's, relative to the origin
    Region clip;                    // what is drawn on, in screen coordinates

    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HPALETTE palette = 0;
    COLORREF text_colour = RGB(0, 0, 0);
    COLORREF background_colour = RGB(255, 255, 255);
    int background_mode = OPAQUE;
    Point position;

    void update_clip();
    Painter painter() { return Painter(*target.device, clip, target.origin); }
};

// The context behind a handle, or null for a stale one.
DeviceContext* find_dc(HDC dc);
// True when some live context has this object (pen, brush, font or palette) selected.
bool is_selected_anywhere(HGDIOBJ object);

} // namespace win16::gdi
