/*
 * Each drawing call goes first to the software device and is then noted twice, in the damage list
 * and with the pages. Most calls note one rectangle through changed(), while a line is handed on
 * as a line. Reading calls note nothing.
 */
#include "host/wayland/damage_device.h"

namespace win16::wayland {

DamageDevice::DamageDevice(ScreenPages& pages) : pages_(pages), inner_(pages.screen()) {
    damage_.add(pages.screen().bounds()); // the desktop's picture, drawn at the start
}

void DamageDevice::changed(const Rect& r) {
    damage_.add(r);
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

// Does not use changed(): the one rectangle around a diagonal would cover everything it spans, so
// the list takes boxes along it.
void DamageDevice::draw_line(std::span<const Rect> clip, Point from, Point to, uint32_t colour) {
    inner_.draw_line(clip, from, to, colour);
    pages_.line(clip, from, to, colour);
    damage_.add_line(clip, from, to);
}

void DamageDevice::draw_ink(const gdi::InkMask& mask, Point at, const Rect& part, uint32_t colour) {
    inner_.draw_ink(mask, at, part, colour);
    // A mask 5 wide and 8 high at 10,20 covers 10,20 to 15,28, and only what lies inside part
    // counts as changed.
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
