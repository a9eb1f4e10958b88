// The program's screen in pages of memory shared with the compositor, so
// that no copy of it is held beside what is shown: the program draws
// straight into the current page, and each view is given its part of the
// current page to show. Once a view has it, the program draws on in a page
// the compositor does not hold, first brought up to date with what changed
// since that page was current (a frame's change, about).
#pragma once

#include "gdi/surface.h"
#include "host/wayland/damage.h"
#include "host/wayland/shm_buffer.h"

#include <wayland-client.h>

#include <memory>
#include <string>
#include <vector>

namespace win16::wayland {

class ScreenPages {
  public:
    // areas: where each view lies on the screen. Null, with the reason in
    // error, when the memory cannot be had.
    static std::unique_ptr<ScreenPages> create(wl_shm* shm, Size size, std::vector<Rect> areas,
                                               std::string& error);

    Surface& screen() { return screen_; }
    // Part of the screen changed: the other pages lack it.
    void changed(const Rect& r);
    // The current page's buffer for view i, or null while the compositor
    // still holds it from an earlier frame.
    wl_buffer* show(size_t view);
    // Whether the program may draw on: the compositor holds no part of the
    // current page.
    bool drawable() const { return !pages_[current_].buffer->busy(); }
    // Draws on in a page that the compositor does not hold: false when
    // there is none (they are released as the compositor shows newer
    // frames), or when no page can be had (with the reason in error).
    bool turn(std::string& error);

  private:
    struct Page {
        std::unique_ptr<ShmBuffer> buffer;
        Damage stale; // what changed since it was current
    };
    ScreenPages(wl_shm* shm, Size size, std::vector<Rect> areas, std::unique_ptr<ShmBuffer> first);

    wl_shm* shm_;
    Size size_;
    std::vector<Rect> areas_;
    std::vector<Page> pages_;
    size_t current_ = 0;
    Surface screen_;
};

} // namespace win16::wayland
