// The device contexts that windows hand out: GetDC, GetWindowDC and
// BeginPaint. Each draws onto the screen clipped to what of its window is
// visible, and follows the window when the layout changes.
#pragma once

#include "gdi/dc.h"
#include "gdi/region.h"

#include <windows.h>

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
    // Every open context follows its window's new place and visible part.
    void retarget_all();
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
};

} // namespace win16::window
