// The virtual screen size that WIN16_SCREEN asks for.
#pragma once

#include "gdi/geometry.h"

#include <optional>
#include <string>
#include <string_view>

namespace win16 {

// "WIDTHxHEIGHT", each from 1 to max_screen_side: 8192 holds an 8K display
// (7680 x 4320) and two 4K displays side by side (7680 x 2160), keeps
// coordinates well inside 16 bits, and the screen's pixels to 256 MiB.
inline constexpr int max_screen_side = 8192;
std::optional<Size> parse_screen_size(std::string_view text);

// WIN16_SCREEN's size, or fallback when it is unset. Nothing, with the
// reason in error, when it is malformed or larger than the limit.
std::optional<Size> configured_screen_size(Size fallback, std::string& error);

} // namespace win16
