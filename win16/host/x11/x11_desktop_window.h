// One top-level window of the program as an X window on the desktop: what
// the window manager is told of it, and its pixels, which the server keeps
// in a pixmap so that what comes back into view is drawn there and then.
//
// The window asks for no frame of the window manager's: the program draws
// its own frame and caption. Rectangles are the program's; the X window has
// them times the scale, each pixel a square of scale by scale.
#pragma once

#include "gdi/surface.h"
#include "host/host_windows.h"
#include "host/x11/x11_display.h"

#include <X11/Xlib.h>

#include <span>
#include <vector>

namespace win16::x11 {

struct DesktopAtoms {
    explicit DesktopAtoms(Display* display);

    Atom protocols, delete_window, ping, name, utf8, pid, icon, type, type_dialog, type_normal,
        type_popup, state, state_modal, motif_hints, move_resize, active_window, wm_check,
        supported;
};

// What every window of one host shares.
struct DesktopContext {
    Display* display;
    ::Window root;
    Visual* visual;
    int depth;
    PixelFormat format;
    int scale;
    const DesktopAtoms* atoms;
};

class DesktopWindow {
  public:
    // owner: the X window of the attributes' owner, None for none.
    DesktopWindow(const DesktopContext& context, const Rect& rect,
                  const HostWindowAttributes& attributes, ::Window owner);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    ::Window window() const { return window_; }
    const Rect& rect() const { return rect_; }
    bool enabled() const { return attributes_.enabled; }
    bool popup() const { return attributes_.role == HostWindowAttributes::Role::Popup; }

    void place(const Rect& rect);
    void change(const HostWindowAttributes& attributes, ::Window owner);
    // changed: rectangles of pixels, in the window's own coordinates.
    void present(const Surface& pixels, std::span<const Rect> changed);
    // The X window's area (its own pixels) came back into view.
    void expose(int x, int y, int width, int height);

    // The window manager mapped it; until then map() asks again.
    bool mapped() const { return mapped_; }
    void set_mapped() { mapped_ = true; }
    void map();
    // The window manager put it here (root coordinates of the X window):
    // true, with rect() moved, when that is a new place for the program.
    bool moved_to(Point root_position);

  private:
    void set_title(const std::string& title);
    void set_icon(const std::vector<uint32_t>& argb);
    void set_owner(::Window owner);
    void set_input_hints();
    void set_size_hints();
    void set_modal_state(bool modal);
    void make_backing();
    Rect scaled(const Rect& r) const;

    const DesktopContext& context_;
    Display* display_;
    ::Window window_ = None;
    Pixmap backing_ = None;
    GC gc_ = nullptr;
    Rect rect_;
    HostWindowAttributes attributes_;
    bool mapped_ = false;
    std::vector<uint32_t> scratch_; // the pixels of one XPutImage
};

} // namespace win16::x11
