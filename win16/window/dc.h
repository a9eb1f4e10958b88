// The device contexts that windows hand out: GetDC, GetWindowDC and
// BeginPaint. Each draws onto the screen clipped to what of its window is
// visible, and follows the window when the layout changes.
#pragma once

#include "gdi/dc.h"
#include "gdi/device_context.h"
#include "gdi/region.h"

#include <windows.h>

#include <optional>
#include <vector>

namespace win16::window {

enum class DcKind {
    Client, // GetDC: the client area
    Whole,  // GetWindowDC: the whole window, frame included
    Paint,  // BeginPaint and WM_ERASEBKGND: the client area within a region
    Screen  // GetDC(NULL): all of the screen
};

class DcList {
  public:
    // paint: for DcKind::Paint, the region in client coordinates.
    HDC open(HWND hwnd, DcKind kind, const Region& paint = {});
    // False when hdc is not one of these.
    bool close(HDC hdc);
    // Every open context follows its window's new place and visible part:
    // call whenever what a window shows of itself may have changed.
    void retarget_all();
    // A window's styles changed: a kept clip may no longer hold.
    void styles_changed() { kept_.reset(); }
    // Forgets every context (the session ends).
    void clear();

  private:
    struct Open {
        HDC hdc;
        HWND hwnd;
        DcKind kind;
        Region paint;
    };
    gdi::DcTarget target(const Open& dc);

    std::vector<Open> open_;
    // The last context released, for the next GetDC of the same window
    // while the layout stays as it is (a saver's tick: one a frame).
    std::optional<gdi::DeviceContext> kept_;
    HWND kept_hwnd_ = 0;
    DcKind kept_kind_ = DcKind::Client;
};

} // namespace win16::window
