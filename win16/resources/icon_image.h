// Icons of a module, decoded for drawing. An icon group (RT_GROUP_ICON)
// lists the images of one icon (RT_ICON), each a device-independent bitmap
// of twice the icon's height: the colour image, then the AND mask.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace win16::resources {

struct IconImage {
    static constexpr int size = 32; // SM_CXICON by SM_CYICON
    // 0xAARRGGBB, top row first. Alpha is 0 where the mask shows the background
    // through; the colour there is kept (non-black would invert the screen).
    std::array<uint32_t, size * size> argb{};
};

// One icon image (a 1-, 4- or 8-bit DIB with its mask), scaled to 32 x 32; or
// none when it is damaged or of another kind.
std::optional<IconImage> decode_icon_image(std::span<const uint8_t> dib);

// The best image of the module's icon group named MAKEINTRESOURCE(n), "#n"
// or by name: a 32 x 32 one of the most colours, else the largest.
std::optional<IconImage> find_icon(HINSTANCE instance, LPCSTR group);
// The module's own icon, the one its windows stand for on a desktop: the
// best image of its first icon group.
std::optional<IconImage> module_icon(HINSTANCE instance);

} // namespace win16::resources
