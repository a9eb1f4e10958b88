// A small test screen with a device context on it, for the GDI tests.
#pragma once

#include "gdi/dc.h"
#include "gdi/surface.h"
#include "gdi/surface_device.h"

#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace gdi_test {

using PixelSet = std::set<std::pair<int, int>>; // (x, y)

class Canvas {
  public:
    Canvas(int width, int height)
        : Canvas(width, height, {0, 0}, win16::Region({0, 0, width, height})) {}
    Canvas(int width, int height, win16::Point origin, const win16::Region& clip)
        : surface_(width, height), device_(surface_, [](win16::Surface&) {}),
          dc_(win16::gdi::create_dc({&device_, origin, clip})) {}
    ~Canvas() { win16::gdi::delete_dc(dc_); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    win16::Surface& surface() { return surface_; }
    win16::gdi::Device& device() { return device_; }
    uint32_t at(int x, int y) const { return surface_.pixel(x, y); }

    // The pixels that are not black.
    PixelSet lit() const {
        PixelSet set;
        for (int y = 0; y < surface_.height(); ++y)
            for (int x = 0; x < surface_.width(); ++x)
                if (surface_.pixel(x, y) != 0)
                    set.insert({x, y});
        return set;
    }

    // Rows of '#' (not black) and '.' (black), one line per row.
    std::string picture() const {
        std::string out;
        for (int y = 0; y < surface_.height(); ++y) {
            for (int x = 0; x < surface_.width(); ++x)
                out += surface_.pixel(x, y) != 0 ? '#' : '.';
            out += '\n';
        }
        return out;
    }

    // The bounding box of the pixels that are not black; empty when none are.
    win16::Rect ink_box() const {
        win16::Rect box{surface_.width(), surface_.height(), 0, 0};
        for (auto [x, y] : lit())
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                   std::max(box.bottom, y + 1)};
        return box.empty() ? win16::Rect{} : box;
    }

  private:
    win16::Surface surface_;
    win16::gdi::SurfaceDevice device_;
    HDC dc_;
};

// A pen selected into a context while it lives, deleted afterwards.
class ScopedPen {
  public:
    ScopedPen(HDC dc, COLORREF colour, int style = PS_SOLID)
        : dc_(dc), pen_(CreatePen(static_cast<INT>(style), 1, colour)),
          previous_(SelectObject(dc, pen_)) {}
    ~ScopedPen() {
        SelectObject(dc_, previous_);
        DeleteObject(pen_);
    }
    ScopedPen(const ScopedPen&) = delete;
    ScopedPen& operator=(const ScopedPen&) = delete;

  private:
    HDC dc_;
    HPEN pen_;
    HGDIOBJ previous_;
};

} // namespace gdi_test
