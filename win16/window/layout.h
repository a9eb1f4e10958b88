// What a change of the layout (a window moved, sized, shown, hidden,
// raised or destroyed) leaves to repaint. Made before the change, it notes
// which pixels every window shows; finish() compares with after: what came
// into view is restored from saved bits, repainted from the desktop image,
// or added to the windows' update regions (WM_ERASEBKGND first, WM_PAINT
// later), and open device contexts follow.
#pragma once

#include "gdi/region.h"

#include <windows.h>

#include <map>
#include <set>
#include <vector>

namespace win16::window {

class LayoutChange {
  public:
    LayoutChange();

    // hwnd and its descendants are to be repainted whole (moved, sized or shown).
    void repaint_whole(HWND hwnd) { whole_.insert(hwnd); }
    // hwnd went away; its saved bits may come back.
    void went_away(HWND hwnd) { gone_ = hwnd; }
    // redraw false (SWP_NOREDRAW): nothing is invalidated or restored.
    // Gives the windows it invalidated, parents before children.
    std::vector<HWND> finish(bool redraw = true);

  private:
    std::map<HWND, Region> before_;
    std::set<HWND> whole_;
    HWND gone_ = 0;
};

} // namespace win16::window
