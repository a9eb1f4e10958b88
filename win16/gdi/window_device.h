// The device of one top-level window that has pixels of its own: a surface
// of the window's size, drawn on in screen coordinates, as every device is.
// When the window moves, only its origin does; when it is resized, the
// surface is made anew (black) for the window to paint again.
#pragma once

#include "gdi/device.h"
#include "gdi/surface.h"
#include "gdi/surface_device.h"

#include <memory>

namespace win16::gdi {

class WindowDevice final : public Device {
  public:
    explicit WindowDevice(const Rect& place) { fit(place); }

    // Follows the window to place; true when the surface was made anew.
    bool fit(const Rect& place);
    Surface& surface_of_window() { return *surface_; }

    Rect bounds() const override { return place_; }
    void fill(const Rect& r, uint32_t colour) override;
    void xor_rect(const Rect& r, uint32_t mask) override;
    void xor_checkered(const Rect& r, int phase, uint32_t mask) override;
    void draw_line(std::span<const Rect> clip, Point from, Point to, uint32_t colour) override;
    void draw_ink(const InkMask& mask, Point at, const Rect& part, uint32_t colour) override;
    void set_pixel(Point p, uint32_t colour) override;
    uint32_t pixel(Point p) override;

    std::unique_ptr<SavedPixels> save(const Rect& r) override;
    void restore(const SavedPixels& saved, const Rect& part) override;
    // Nothing of the desktop shows inside a window of its own.
    void paint_desktop(const Rect& r) override { fill(r, 0); }

  private:
    Rect local(const Rect& r) const { return r.offset(-place_.left, -place_.top); }
    Point local(Point p) const { return {p.x - place_.left, p.y - place_.top}; }

    Rect place_;
    std::unique_ptr<Surface> surface_;
    std::unique_ptr<SurfaceDevice> device_;
};

} // namespace win16::gdi
