/*
 * Reads a screen size from text and checks it against max_screen_side. Parsing and the limit are
 * separate steps, which lets configured_screen_size give a different message for malformed text
 * and for a size that is too large. parse_screen_size runs the same two steps but returns nothing
 * in both cases.
 */
#include "host/screen_size.h"

#include "core/config.h"

#include <charconv>

namespace win16 {
namespace {

std::optional<int> parse_side(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: in "640x480x2" the height part "480x2" stops at the x and
    // is refused. A number too big for int also fails here, so it is reported as malformed, not as
    // too large.
    if (error != std::errc() || end != text.data() + text.size() || value < 1)
        return std::nullopt;
    return value;
}

// "WIDTHxHEIGHT" with positive sides, however large.
std::optional<Size> parse_sides(std::string_view text) {
    size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return std::nullopt;
    std::optional<int> width = parse_side(text.substr(0, x));
    std::optional<int> height = parse_side(text.substr(x + 1));
    if (!width || !height)
        return std::nullopt;
    return Size{*width, *height};
}

bool within_limit(Size size) {
    return size.width <= max_screen_side && size.height <= max_screen_side;
}

} // namespace

std::optional<Size> parse_screen_size(std::string_view text) {
    std::optional<Size> size = parse_sides(text);
    if (!size || !within_limit(*size))
        return std::nullopt;
    return size;
}

std::optional<Size> configured_screen_size(Size fallback, std::string& error) {
    const std::string& text = config().screen;
    // The fallback is returned as given, without the limit check.
    if (text.empty())
        return fallback;
    std::optional<Size> size = parse_sides(text);
    if (!size) {
        error = "WIN16_SCREEN=\"" + text +
                "\" is not a screen size: give WIDTHxHEIGHT, such as 640x480, each from 1 to " +
                std::to_string(max_screen_side);
        return std::nullopt;
    }
    if (!within_limit(*size)) {
        error = "WIN16_SCREEN=\"" + text +
                "\" is larger than any screen this layer drives: " + "each side may be at most " +
                std::to_string(max_screen_side) + " pixels";
        return std::nullopt;
    }
    return size;
}

} // namespace win16
