// The picture of the real desktop on an X11 display, to show under the
// program as Windows shows the screen that was there.
#pragma once

#include "gdi/geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace win16 {

// The X root window as it is now (0x00RRGGBB, row by row), scaled to size.
// Nothing when there is no X display or its picture cannot be read.
std::optional<std::vector<uint32_t>> capture_x11_desktop(Size size);

} // namespace win16
