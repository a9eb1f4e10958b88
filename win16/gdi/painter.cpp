/*
 * Carries drawing from logical to screen coordinates and limits it to the clip region before it
 * reaches the device. Rectangles and ink are cut into visible parts, one device call for each;
 * single pixels are tested one by one. Lines go to the device whole, together with the clip
 * rectangles.
 */
#include "gdi/painter.h"

namespace win16::gdi {

template <class F> void Painter::for_each_visible(const Rect& r, F f) const {
    Rect target = r.offset(origin_.x, origin_.y).intersect(device_.bounds());
    if (target.empty())
        return;
    // An XOR relies on the clip rectangles not overlapping: a pixel met twice would be changed
    // back.
    for (const Rect& c : clip_.rects()) {
        Rect part = target.intersect(c);
        if (!part.empty())
            f(part);
    }
}

void Painter::fill_rect(const Rect& r, uint32_t colour) {
    for_each_visible(r, [&](const Rect& part) { device_.fill(part, colour); });
}

void Painter::xor_rect(const Rect& r, uint32_t mask) {
    for_each_visible(r, [&](const Rect& part) { device_.xor_rect(part, mask); });
}

void Painter::xor_checkered(const Rect& r, uint32_t mask) {
    // Even logical x + y: the phase carries the origin over.
    int phase = -(origin_.x + origin_.y);
    // With the origin at (3, 2) the phase is -5: logical (0, 0) lies at screen (3, 2), and 3 + 2 -
    // 5 is even again.
    for_each_visible(r, [&](const Rect& part) { device_.xor_checkered(part, phase, mask); });
}

void Painter::draw_line(Point from, Point to, uint32_t colour) {
    if (clip_.empty())
        return;
    device_.draw_line(clip_.rects(), to_screen(from), to_screen(to), colour);
}

void Painter::draw_ink(const InkMask& mask, Point at, uint32_t colour) {
    Rect box{at.x, at.y, at.x + mask.width, at.y + mask.height};
    Point on_screen = to_screen(at);
    // The device gets the mask's unclipped corner with each part, so a clipped text keeps its
    // place.
    for_each_visible(box,
                     [&](const Rect& part) { device_.draw_ink(mask, on_screen, part, colour); });
}

bool Painter::set_pixel(Point p, uint32_t colour) {
    Point s = to_screen(p);
    if (!device_.bounds().contains(s) || !clip_.contains(s))
        return false;
    device_.set_pixel(s, colour);
    return true;
}

std::optional<uint32_t> Painter::pixel(Point p) const {
    Point s = to_screen(p);
    // Nothing is read outside the clip either; an empty result differs from a black pixel, which
    // is 0.
    if (!device_.bounds().contains(s) || !clip_.contains(s))
        return std::nullopt;
    return device_.pixel(s);
}

} // namespace win16::gdi
