#include "host/wayland/damage_device.h"

#include <cstdlib>

namespace win16::wayland {

DamageDevice::DamageDevice(ScreenPages& pages)
    : pages_(pages), inner_(pages.screen()),
      damage_(pages.screen().width(), pages.screen().height()) {
    damage_.mark(pages.screen().bounds()); // the desktop's picture, drawn at the start
}

void DamageDevice::changed(const Rect& r) {
    damage_.mark(r);
    pages_.changed(r);
}

void DamageDevice::fill(const Rect& r, uint32_t colour) {
    inner_.fill(r, colour);
    changed(r);
}

void DamageDevice::xor_rect(const Rect& r, uint32_t mask) {
    inner_.xor_rect(r, mask);
    changed(r);
}

void DamageDevice::xor_checkered(const Rect& r, int phase, uint32_t mask) {
    inner_.xor_checkered(r, phase, mask);
    changed(r);
}

void DamageDevice::draw_line(std::span<const Rect> clip, Point from, Point to, uint32_t colour) {
    inner_.draw_line(clip, from, to, colour);
    pages_.line(clip, from, to, colour);
    // The line in pieces of a cell's length along its longer axis: each
    // piece's box is at most a cell or two across.
    int dx = to.x - from.x, dy = to.y - from.y;
    int steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0)
        return;
    for (int s = 0; s < steps; s += Damage::cell_size) {
        int e = std::min(steps, s + Damage::cell_size);
        // The points at steps s and e, rounded as the walk rounds them, give
        // or take a pixel.
        Point a{from.x + static_cast<int>((static_cast<long long>(dx) * s) / steps),
                from.y + static_cast<int>((static_cast<long long>(dy) * s) / steps)};
        Point b{from.x + static_cast<int>((static_cast<long long>(dx) * e) / steps),
                from.y + static_cast<int>((static_cast<long long>(dy) * e) / steps)};
        Rect box{std::min(a.x, b.x) - 1, std::min(a.y, b.y) - 1, std::max(a.x, b.x) + 2,
                 std::max(a.y, b.y) + 2};
        for (const Rect& c : clip)
            damage_.mark(box.intersect(c));
    }
}

void DamageDevice::draw_ink(const gdi::InkMask& mask, Point at, const Rect& part, uint32_t colour) {
    inner_.draw_ink(mask, at, part, colour);
    changed(Rect{at.x, at.y, at.x + mask.width, at.y + mask.height}.intersect(part));
}

void DamageDevice::set_pixel(Point p, uint32_t colour) {
    inner_.set_pixel(p, colour);
    changed({p.x, p.y, p.x + 1, p.y + 1});
}

void DamageDevice::restore(const gdi::SavedPixels& saved, const Rect& part) {
    inner_.restore(saved, part);
    changed(part);
}

void DamageDevice::paint_desktop(const Rect& r) {
    inner_.paint_desktop(r);
    changed(r);
}

} // namespace win16::wayland
