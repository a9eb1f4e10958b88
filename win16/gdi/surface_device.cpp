/*
 * Draws straight into the pixels of a Surface and keeps its dirty record in step. Loops that write
 * through row() mark their rectangle afterwards, while fills and blits leave that to Surface. The
 * XOR and ink loops do not clip, so their rectangles must already lie within the surface.
 */
#include "gdi/surface_device.h"

#include "gdi/line.h"

namespace win16::gdi {
namespace {

class SavedSurface final : public SavedPixels {
  public:
    // The copy's (0, 0) stands for r's top-left; whatever of r lies outside the source is clipped
    // and stays black.
    SavedSurface(const Surface& from, const Rect& r) : rect_(r), pixels_(r.width(), r.height()) {
        pixels_.blit(from, r, {0, 0});
    }
    Rect rect() const override { return rect_; }
    const Surface& pixels() const { return pixels_; }

  private:
    Rect rect_;
    Surface pixels_;
};

} // namespace

SurfaceDevice::SurfaceDevice(Surface& screen, const std::function<void(Surface&)>& draw_desktop)
    : screen_(screen), desktop_(std::make_unique<Surface>(screen.width(), screen.height())) {
    draw_desktop(*desktop_);
    screen_.blit(*desktop_, screen_.bounds(), {0, 0});
}

void SurfaceDevice::xor_rect(const Rect& r, uint32_t mask) {
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* row = screen_.row(y);
        for (int x = r.left; x < r.right; ++x)
            row[x] ^= mask;
    }
    screen_.dirty().mark(r);
}

void SurfaceDevice::xor_checkered(const Rect& r, int phase, uint32_t mask) {
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* row = screen_.row(y);
        int x = r.left;
        // Moves to the first x whose sum is even: with left 3, y 0 and phase 0 the row starts at
        // 4, then 6, 8.
        if (((x + y + phase) & 1) != 0)
            ++x;
        for (; x < r.right; x += 2)
            row[x] ^= mask;
    }
    screen_.dirty().mark(r);
}

void SurfaceDevice::draw_line(std::span<const Rect> clip, Point from, Point to, uint32_t colour) {
    gdi::draw_line(screen_, clip, from, to, colour);
}

void SurfaceDevice::draw_ink(const InkMask& mask, Point at, const Rect& part, uint32_t colour) {
    for (int y = part.top; y < part.bottom; ++y) {
        uint32_t* row = screen_.row(y);
        // One byte per pixel, mask.width to a row: at.y 10, width 8 and y 12 give offset 16.
        const uint8_t* ink = mask.ink.data() + static_cast<size_t>((y - at.y) * mask.width);
        for (int x = part.left; x < part.right; ++x)
            if (ink[x - at.x])
                row[x] = colour;
    }
    screen_.dirty().mark(part);
}

std::unique_ptr<SavedPixels> SurfaceDevice::save(const Rect& r) {
    return std::make_unique<SavedSurface>(screen_, r);
}

void SurfaceDevice::restore(const SavedPixels& saved, const Rect& part) {
    // Unchecked cast: saved must come from a SurfaceDevice's save().
    const auto& copy = static_cast<const SavedSurface&>(saved);
    // A copy taken at left 100 is read from column 20 for a part starting at 120.
    Rect from = part.offset(-copy.rect().left, -copy.rect().top);
    screen_.blit(copy.pixels(), from, {part.left, part.top});
}

void SurfaceDevice::paint_desktop(const Rect& r) {
    if (desktop_)
        screen_.blit(*desktop_, r, {r.left, r.top});
    else
        screen_.fill(r, 0);
}

} // namespace win16::gdi
