// The software device on the screen's pages, with a record of what each
// call changed (a line's run of small boxes rather than the screen's
// tiles), for a host that shows no more than changed; what it draws goes
// to the other pages too (see ScreenPages). Every pixel of the screen is
// drawn through it, so its record holds all that changed.
#pragma once

#include "gdi/surface_device.h"
#include "host/wayland/damage_list.h"
#include "host/wayland/screen_pages.h"

namespace win16::wayland {

class DamageDevice final : public gdi::Device {
  public:
    // No desktop behind it: no client can read a Wayland screen, and the
    // pages start out black.
    explicit DamageDevice(ScreenPages& pages);

    DamageList& damage() { return damage_; }

    Rect bounds() const override { return inner_.bounds(); }
    void fill(const Rect& r, uint32_t colour) override;
    void xor_rect(const Rect& r, uint32_t mask) override;
    void xor_checkered(const Rect& r, int phase, uint32_t mask) override;
    void draw_line(std::span<const Rect> clip, Point from, Point to, uint32_t colour) override;
    void draw_ink(const gdi::InkMask& mask, Point at, const Rect& part, uint32_t colour) override;
    void set_pixel(Point p, uint32_t colour) override;
    uint32_t pixel(Point p) override { return inner_.pixel(p); }
    std::unique_ptr<gdi::SavedPixels> save(const Rect& r) override { return inner_.save(r); }
    void restore(const gdi::SavedPixels& saved, const Rect& part) override;
    void paint_desktop(const Rect& r) override;
    Surface* surface() override { return inner_.surface(); }

  private:
    void changed(const Rect& r);

    ScreenPages& pages_;
    gdi::SurfaceDevice inner_;
    DamageList damage_;
};

} // namespace win16::wayland
