#include "gdi/painter.h"

#include "gdi/line.h"

namespace win16::gdi {

template <class F> void Painter::for_each_visible(const Rect& r, F f) const {
    Rect target = r.offset(origin_.x, origin_.y).intersect(surface_.bounds());
    if (target.empty())
        return;
    for (const Rect& c : clip_.rects()) {
        Rect part = target.intersect(c);
        if (!part.empty())
            f(part);
    }
}

void Painter::fill_rect(const Rect& r, uint32_t colour) {
    for_each_visible(r, [&](const Rect& part) { surface_.fill(part, colour); });
}

void Painter::xor_rect(const Rect& r, uint32_t mask) {
    for_each_visible(r, [&](const Rect& part) {
        for (int y = part.top; y < part.bottom; ++y) {
            uint32_t* row = surface_.row(y);
            for (int x = part.left; x < part.right; ++x)
                row[x] ^= mask;
        }
        surface_.dirty().mark(part);
    });
}

void Painter::xor_checkered(const Rect& r, uint32_t mask) {
    for_each_visible(r, [&](const Rect& part) {
        for (int y = part.top; y < part.bottom; ++y) {
            uint32_t* row = surface_.row(y);
            int logical_y = y - origin_.y;
            int x = part.left;
            if (((x - origin_.x + logical_y) & 1) != 0)
                ++x;
            for (; x < part.right; x += 2)
                row[x] ^= mask;
        }
        surface_.dirty().mark(part);
    });
}

void Painter::draw_line(Point from, Point to, uint32_t colour) {
    gdi::draw_line(surface_, clip_.rects(), to_surface(from), to_surface(to), colour);
}

void Painter::draw_ink(const InkMask& mask, Point at, uint32_t colour) {
    Rect box{at.x, at.y, at.x + mask.width, at.y + mask.height};
    for_each_visible(box, [&](const Rect& part) {
        int mask_x = part.left - origin_.x - at.x;
        int mask_y = part.top - origin_.y - at.y;
        for (int y = part.top; y < part.bottom; ++y) {
            uint32_t* row = surface_.row(y);
            const uint8_t* ink =
                &mask.ink[static_cast<size_t>((mask_y + y - part.top) * mask.width)];
            for (int x = part.left; x < part.right; ++x)
                if (ink[mask_x + x - part.left])
                    row[x] = colour;
        }
        surface_.dirty().mark(part);
    });
}

bool Painter::set_pixel(Point p, uint32_t colour) {
    Point s = to_surface(p);
    if (!surface_.bounds().contains(s) || !clip_.contains(s))
        return false;
    surface_.set_pixel(s.x, s.y, colour);
    return true;
}

std::optional<uint32_t> Painter::pixel(Point p) const {
    Point s = to_surface(p);
    if (!surface_.bounds().contains(s) || !clip_.contains(s))
        return std::nullopt;
    return surface_.pixel(s.x, s.y);
}

} // namespace win16::gdi
