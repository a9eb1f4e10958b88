// Device contexts as the window manager hands them out: each draws on the
// screen's device, offset to a window's client origin and clipped to what of
// the window is visible.
#pragma once

#include "gdi/device.h"
#include "gdi/region.h"

#include <windows.h>

#include <optional>

namespace win16::gdi {

struct DeviceContext;

struct DcTarget {
    Device* device = nullptr;
    Point origin; // where the logical point (0, 0) lies on the screen
    Region clip;  // in screen coordinates; nothing outside it is drawn
};

// A new device context with the default objects selected (black pen, white
// brush, system font, default palette); 0 when none can be made or the
// target has no device.
HDC create_dc(const DcTarget& target);
// The window moved or was covered: later drawing follows the new target.
// A clip set with IntersectClipRect stays, relative to the origin. False for
// a stale handle or a target without a device.
bool retarget_dc(HDC dc, const DcTarget& target);
// Frees the context; its selected objects stay alive. False for a stale handle.
bool delete_dc(HDC dc);
// The same, keeping what the context was in kept, to be made again over the
// same target by reopen_dc without working its clip out again.
bool delete_dc(HDC dc, std::optional<DeviceContext>& kept);
// A context as create_dc makes it, over the target of the kept one, which
// is used up; 0 when none can be made.
HDC reopen_dc(std::optional<DeviceContext>& kept);

} // namespace win16::gdi
