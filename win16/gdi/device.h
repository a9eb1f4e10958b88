// The screen as GDI draws on it: the one interface between device contexts
// and whatever holds the pixels. The software device draws into a Surface;
// a display device has the display server draw.
//
// Every call takes screen coordinates, already clipped to the screen: the
// Painter does the clipping. Drawing order is kept: a later call draws over
// an earlier one, however a device batches them.
#pragma once

#include "gdi/geometry.h"
#include "gdi/ink_mask.h"

#include <cstdint>
#include <memory>
#include <span>

namespace win16 {
class Surface;
}

namespace win16::gdi {

// A copy of part of the screen, kept where the device keeps pixels.
class SavedPixels {
  public:
    virtual ~SavedPixels() = default;
    virtual Rect rect() const = 0; // where on the screen the copy came from
};

class Device {
  public:
    virtual ~Device() = default;

    virtual Rect bounds() const = 0;

    virtual void fill(const Rect& r, uint32_t colour) = 0;
    virtual void xor_rect(const Rect& r, uint32_t mask) = 0;
    // XORs the pixels of r whose x + y + phase is even.
    virtual void xor_checkered(const Rect& r, int phase, uint32_t mask) = 0;
    // The segment without `to`, only inside clip (rectangles on the screen
    // that do not overlap). The pixels depend on the end points only, so
    // a segment drawn again in black takes away what it drew.
    virtual void draw_line(std::span<const Rect> clip, Point from, Point to, uint32_t colour) = 0;
    // The ink of mask, its top-left at `at`, where it falls inside part.
    virtual void draw_ink(const InkMask& mask, Point at, const Rect& part, uint32_t colour) = 0;
    virtual void set_pixel(Point p, uint32_t colour) = 0;
    virtual uint32_t pixel(Point p) = 0;

    // What r shows now; null when the device cannot keep it.
    virtual std::unique_ptr<SavedPixels> save(const Rect& r) = 0;
    // Puts back the part (screen coordinates, inside saved.rect()) of a copy.
    virtual void restore(const SavedPixels& saved, const Rect& part) = 0;
    // The picture of the desktop, as it was when the program started, in r.
    virtual void paint_desktop(const Rect& r) = 0;

    // The software pixels behind the device, if it has them: what the host
    // presents from and what screenshots read.
    virtual Surface* surface() { return nullptr; }
};

} // namespace win16::gdi
