// The program's screen in pages of memory shared with the compositor, so
// that no copy of it is held beside what is shown: the program draws
// straight into the current page, and each view is given its part of the
// current page to show. Once a view has it, the program draws on in a page
// the compositor does not hold, first brought up to date with what was
// drawn since that page was current: lines are drawn again (a line's
// pixels are far fewer than the cells around it), anything else is copied.
#pragma once

#include "gdi/dirty_tracker.h"
#include "gdi/surface.h"
#include "host/wayland/shm_buffer.h"

#include <wayland-client.h>

#include <memory>
#include <span>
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
    // What was drawn on the screen, for the other pages.
    void changed(const Rect& r);
    void line(std::span<const Rect> clip, Point from, Point to, uint32_t colour);
    // The current page's buffer for view i, or null while the compositor
    // still holds it from an earlier frame.
    wl_buffer* show(size_t view);
    // Whether the program may draw on: the compositor holds no part of the
    // current page.
    bool drawable() const { return !pages_[current_]->buffer->busy(); }
    // Draws on in a page that the compositor does not hold: false when
    // there is none (they are released as the compositor shows newer
    // frames), or when no page can be had (with the reason in error).
    bool turn(std::string& error);

  private:
    struct Line {
        Point from, to;
        uint32_t colour;
        size_t first_clip, clips;
    };
    // A page, and what it lacks of the screen.
    struct Page {
        Page(std::unique_ptr<ShmBuffer> b, Size size);
        std::unique_ptr<ShmBuffer> buffer;
        Surface pixels;
        std::vector<Line> lines; // to draw again, in order
        std::vector<Rect> clips;
        DirtyTracker stale; // to copy, after the lines
    };
    ScreenPages(wl_shm* shm, Size size, std::vector<Rect> areas, std::unique_ptr<ShmBuffer> first);
    void bring_up_to_date(Page& page);

    wl_shm* shm_;
    Size size_;
    std::vector<Rect> areas_;
    std::vector<std::unique_ptr<Page>> pages_;
    size_t current_ = 0;
    Surface screen_;
};

} // namespace win16::wayland
