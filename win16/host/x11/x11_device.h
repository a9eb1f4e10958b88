// The display device: the X server draws what GDI asks for, straight into
// the window that shows the screen, and keeps the copies (the desktop's
// picture, saved bits) as pixmaps. Nothing of the screen is held here.
//
// Pens become GCs, a few kept at a time, each with the clip it was last
// given, so that a tick's segments go out as a few PolySegment requests
// and a clip is sent only when it changes. Xlib joins consecutive segments
// of one GC into one request.
#pragma once

#include "gdi/device.h"
#include "host/x11/x11_display.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

namespace win16::x11 {

class X11Device final : public gdi::Device {
  public:
    // Draws into target (a window of this depth and format); desktop, which
    // the device then owns, is the picture that paint_desktop shows. With
    // None the target shows the desktop itself from the start, and
    // paint_desktop gives it its background back (for a window whose
    // background is None, what it shows stays).
    X11Device(Display* display, ::Window target, int depth, PixelFormat format, Size size,
              Pixmap desktop);
    ~X11Device() override;
    X11Device(const X11Device&) = delete;
    X11Device& operator=(const X11Device&) = delete;

    Rect bounds() const override { return {0, 0, size_.width, size_.height}; }
    void fill(const Rect& r, uint32_t colour) override;
    void xor_rect(const Rect& r, uint32_t mask) override;
    void xor_checkered(const Rect& r, int phase, uint32_t mask) override;
    void draw_line(std::span<const Rect> clip, Point from, Point to, uint32_t colour) override;
    void draw_ink(const gdi::InkMask& mask, Point at, const Rect& part, uint32_t colour) override;
    void set_pixel(Point p, uint32_t colour) override;
    uint32_t pixel(Point p) override;

    std::unique_ptr<gdi::SavedPixels> save(const Rect& r) override;
    void restore(const gdi::SavedPixels& saved, const Rect& part) override;
    void paint_desktop(const Rect& r) override;

    // Draws into another window from now on (the screen's was replaced),
    // painted first as paint_desktop paints.
    void set_target(::Window target);
    // The screen has another size: a larger one shows the desktop's picture
    // in its new parts, black beyond the picture.
    void resize(Size size);

  private:
    struct PenGc {
        uint32_t colour = 0;
        GC gc = nullptr;
        std::vector<Rect> clip; // as last set; empty for none
        uint64_t used = 0;
    };

    // The GC that draws in colour, from a small set that is reused least
    // recently used first.
    GC pen(std::vector<PenGc>& set, uint32_t colour, std::span<const Rect> clip);
    GC make_gc(int function);

    Display* display_;
    ::Window target_;
    int depth_;
    PixelFormat format_;
    Size size_;
    Pixmap desktop_;
    Rect desktop_rect_;           // what the picture holds
    std::vector<PenGc> line_gcs_; // clipped to a region
    std::vector<PenGc> fill_gcs_; // unclipped: their rectangles come clipped
    GC xor_gc_;
    GC copy_gc_;
    uint64_t uses_ = 0;
};

} // namespace win16::x11
