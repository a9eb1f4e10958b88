// The screen of a host whose top-level windows each have pixels of their
// own (see HostWindows): it has the desktop's size and shows nothing, and
// what is drawn on it (GetDC of no window) goes nowhere.
#pragma once

#include "gdi/device.h"

namespace win16::gdi {

class BlankDevice final : public Device {
  public:
    explicit BlankDevice(Size size) : size_(size) {}

    Rect bounds() const override { return {0, 0, size_.width, size_.height}; }
    void fill(const Rect&, uint32_t) override {}
    void xor_rect(const Rect&, uint32_t) override {}
    void xor_checkered(const Rect&, int, uint32_t) override {}
    void draw_line(std::span<const Rect>, Point, Point, uint32_t) override {}
    void draw_ink(const InkMask&, Point, const Rect&, uint32_t) override {}
    void set_pixel(Point, uint32_t) override {}
    uint32_t pixel(Point) override { return 0; }
    std::unique_ptr<SavedPixels> save(const Rect&) override { return nullptr; }
    void restore(const SavedPixels&, const Rect&) override {}
    void paint_desktop(const Rect&) override {}

  private:
    Size size_;
};

} // namespace win16::gdi
