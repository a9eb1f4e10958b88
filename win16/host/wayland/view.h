// A surface of the compositor's that shows a part of the program's screen.
// It draws only when the compositor has asked for a frame (nothing is drawn
// that would not be shown), copies into a buffer only what changed since
// that buffer last showed the screen, and tells the compositor only what
// changed. Its role (a window of the desktop's, fullscreen or not; a lock
// surface) belongs to whoever made it, who calls configured() once the
// compositor has said how to show it.
#pragma once

#include "gdi/geometry.h"
#include "host/wayland/damage.h"
#include "host/wayland/shm_buffer.h"

#include <wayland-client.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace win16 {
class Surface;
}

namespace win16::wayland {

class View {
  public:
    View(wl_compositor* compositor, wl_shm* shm, const Surface& screen, Rect area);
    ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    wl_surface* surface() const { return surface_; }
    Rect area() const { return area_; } // where on the screen it lies

    void configured() { configured_ = true; }
    // Part of the screen (screen coordinates) changed.
    void damage(const Rect& changed);
    // Shows what changed, when the compositor will show a frame and a
    // buffer is free; else it waits for them. False, with the reason in
    // error, when no buffer can be had.
    bool draw(std::string& error);

  private:
    struct Slot {
        std::unique_ptr<ShmBuffer> buffer;
        Damage stale; // what changed since it last showed the screen
    };
    static const wl_callback_listener frame_listener;

    wl_shm* shm_;
    const Surface& screen_;
    Rect area_;
    wl_surface* surface_;
    wl_callback* frame_ = nullptr;
    bool configured_ = false;
    std::array<Slot, 2> slots_;
    std::vector<Rect> unsent_; // what the compositor has not been told of
};

} // namespace win16::wayland
