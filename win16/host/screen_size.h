// The virtual screen size that WIN16_SCREEN asks for.
#pragma once

#include "gdi/geometry.h"

#include <optional>
#include <string>
#include <string_view>

namespace win16 {

// "WIDTHxHEIGHT", each from 1 to max_screen_side (coordinates stay well
// inside 16 bits).
inline constexpr int max_screen_side = 16384;
std::optional<Size> parse_screen_size(std::string_view text);

// WIN16_SCREEN's size, or fallback when it is unset. Nothing, with the
// reason in error, when it is malformed.
std::optional<Size> configured_screen_size(Size fallback, std::string& error);

} // namespace win16
