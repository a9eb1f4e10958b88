// Icons by handle: the pictures behind LoadIcon's handles, for DrawIcon, the
// static control and the window manager.
#pragma once

#include "gdi/geometry.h"
#include "resources/icon_image.h"

#include <windows.h>

namespace win16::gdi {

// LoadIcon without its trace and fault: instance 0 takes the system icons
// (IDI_*), any other instance an icon group of its module. The same icon
// gives the same handle every time; 0 when there is no such icon.
HICON load_icon(HINSTANCE instance, LPCSTR name);

// The 32 x 32 picture behind an icon handle; null for a handle that is no icon.
const resources::IconImage* icon_pixels(HICON icon);

// DrawIcon without its trace: the picture through the context's origin and
// clip. False, with nothing drawn, for a stale context or a handle that is
// no icon.
bool draw_icon(HDC dc, Point at, HICON icon);

} // namespace win16::gdi
