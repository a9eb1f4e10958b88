// One top-level window of the program as a window of the Wayland desktop:
// an xdg toplevel (dialogs with their owner as parent), or a popup beside
// its owner for a menu or a drop-down list. The program draws its own
// frame; the window asks the compositor for none. It keeps a copy of the
// window's pixels, since the compositor asks for a frame when it will show
// one, not when the program presents, and copies into one of two buffers
// what changed since that buffer last showed the window. On a scaled
// output each of the window's pixels is a block of the output's, so that
// it shows at its own size, sharp.
#pragma once

#include "gdi/dirty_tracker.h"
#include "gdi/surface.h"
#include "host/host_windows.h"
#include "host/wayland/connection.h"
#include "host/wayland/shm_buffer.h"
#include "host/wayland/view.h"
#include "host/wayland/xdg_popup.h"
#include "host/wayland/xdg_window.h"

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace win16::wayland {

class DesktopWindow {
  public:
    struct Events {
        std::function<void()> close;     // the desktop's close
        std::function<void()> dismissed; // a popup taken away
    };
    // owner: the window it belongs to, if it is shown; seat and serial:
    // the last press, which a popup's grab names.
    DesktopWindow(const Globals& globals, const Rect& rect, const HostWindowAttributes& attributes,
                  const DesktopWindow* owner, wl_seat* seat, uint32_t serial, Events events);

    const Rect& rect() const { return rect_; }
    wl_surface* surface() const { return view_.surface(); }
    bool popup() const { return popup_ != nullptr; }
    const HostWindowAttributes& attributes() const { return attributes_; }

    void present(const Surface& pixels, std::span<const Rect> changed);
    // Shows what changed when the compositor will show it.
    bool draw(std::string& error);
    // The program moved it: a desktop window stays where the compositor
    // put it, but it is where the program thinks for its popups.
    void moved(const Rect& rect) { rect_ = rect; }
    void change(const HostWindowAttributes& attributes, const DesktopWindow* owner);
    void begin_move(wl_seat* seat, uint32_t serial);

  private:
    struct Slot {
        std::unique_ptr<ShmBuffer> buffer;
        DirtyTracker stale; // what changed since it last showed the window
    };
    xdg_surface* shell_surface() const;
    // The largest scale of the outputs it is shown on (of all, until the
    // compositor has said where it is).
    int wanted_scale() const;
    void copy_scaled(ShmBuffer& buffer, const Rect& r) const;

    Rect rect_;
    HostWindowAttributes attributes_;
    Surface pixels_;
    const Globals& globals_;
    View view_;
    std::array<Slot, 2> slots_;
    std::unique_ptr<XdgWindow> window_;
    std::unique_ptr<XdgPopup> popup_;
};

} // namespace win16::wayland
