// Where a running saver's views lie on the program's screen, in the
// outputs' own pixels, so that the lines are as sharp as the outputs. The
// compositor lays outputs out in logical units; outputs of one scale keep
// that layout, multiplied. Outputs of mixed scales have no one layout in
// pixels: they stand side by side, left to right in the compositor's order.
#pragma once

#include "gdi/geometry.h"

#include <span>
#include <vector>

namespace win16::wayland {

struct LogicalOutput {
    Rect area; // in the compositor's layout
    int scale = 1;
};

// Each output's area on the screen, in its order; the screen's top left is
// 0,0.
std::vector<Rect> device_layout(std::span<const LogicalOutput> outputs);

} // namespace win16::wayland
