// Drawing on the screen's device in a device context's terms: logical
// coordinates offset by an origin, nothing outside the clip region touched.
#pragma once

#include "gdi/device.h"
#include "gdi/ink_mask.h"
#include "gdi/region.h"

#include <cstdint>
#include <optional>

namespace win16::gdi {

class Painter {
  public:
    // clip is in screen coordinates and must outlive the painter.
    Painter(Device& device, const Region& clip, Point origin)
        : device_(device), clip_(clip), origin_(origin) {}

    void fill_rect(const Rect& r, uint32_t colour);
    void xor_rect(const Rect& r, uint32_t mask);
    // XORs the pixels of r whose logical x + y is even: the dotted look of a
    // Windows focus rectangle.
    void xor_checkered(const Rect& r, uint32_t mask);
    void draw_line(Point from, Point to, uint32_t colour); // without `to`
    void draw_ink(const InkMask& mask, Point at, uint32_t colour);

    // False, and nothing drawn, when p is clipped away.
    bool set_pixel(Point p, uint32_t colour);
    std::optional<uint32_t> pixel(Point p) const;

  private:
    Point to_screen(Point p) const { return {p.x + origin_.x, p.y + origin_.y}; }
    // Calls f with each part of the logical rectangle r that is visible, in
    // surface coordinates.
    template <class F> void for_each_visible(const Rect& r, F f) const;

    Device& device_;
    const Region& clip_;
    Point origin_;
};

} // namespace win16::gdi
