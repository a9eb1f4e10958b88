// The desktop that a host without a real one shows under the program.
#pragma once

#include <cstdint>

namespace win16 {

class Surface;

inline constexpr uint32_t desktop_colour = 0x008080; // teal

// Teal, with a program-group window and a few icons on it, laid out for the
// surface's size: plain fills, the same pixels every run.
void draw_sample_desktop(Surface& surface);

} // namespace win16
