// The software device: GDI draws into a Surface of the host's, and the
// desktop's picture, where there is one, is kept beside it.
#pragma once

#include "gdi/device.h"
#include "gdi/surface.h"

#include <functional>
#include <memory>

namespace win16::gdi {

class SurfaceDevice final : public Device {
  public:
    // draw_desktop paints the desktop's picture once, on a surface of the
    // screen's size; the screen starts out showing it.
    SurfaceDevice(Surface& screen, const std::function<void(Surface&)>& draw_desktop);
    // A surface with no desktop behind it (a window's own): what the desktop
    // would show is black.
    explicit SurfaceDevice(Surface& screen) : screen_(screen) {}

    Rect bounds() const override { return screen_.bounds(); }
    void fill(const Rect& r, uint32_t colour) override { screen_.fill(r, colour); }
    void xor_rect(const Rect& r, uint32_t mask) override;
    void xor_checkered(const Rect& r, int phase, uint32_t mask) override;
    void draw_line(std::span<const Rect> clip, Point from, Point to, uint32_t colour) override;
    void draw_ink(const InkMask& mask, Point at, const Rect& part, uint32_t colour) override;
    void set_pixel(Point p, uint32_t colour) override { screen_.set_pixel(p.x, p.y, colour); }
    uint32_t pixel(Point p) override { return screen_.pixel(p.x, p.y); }

    std::unique_ptr<SavedPixels> save(const Rect& r) override;
    void restore(const SavedPixels& saved, const Rect& part) override;
    void paint_desktop(const Rect& r) override;

    Surface* surface() override { return &screen_; }

  private:
    Surface& screen_;
    std::unique_ptr<Surface> desktop_; // null where there is no desktop
};

} // namespace win16::gdi
