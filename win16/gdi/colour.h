// Between COLORREF (0x00BBGGRR) and the screen's pixels (0x00RRGGBB).
#pragma once

#include <windows.h>

#include <cstdint>

namespace win16::gdi {

// On this true-colour screen every colour is drawn as given; the flag byte of
// a COLORREF (palette index or palette-relative) is not looked at.
constexpr uint32_t to_pixel(COLORREF c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

constexpr COLORREF to_colorref(uint32_t pixel) {
    return ((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16);
}

} // namespace win16::gdi
