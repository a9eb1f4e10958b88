// A View in the role of a desktop window (an xdg toplevel): fullscreen on
// an output (a running saver covers each output with one), or an ordinary
// window of a fixed size, framed by the program alone where the compositor
// lets clients draw their own frames.
#pragma once

#include "host/wayland/connection.h"
#include "host/wayland/view.h"

#include <functional>
#include <string>

struct xdg_surface;
struct xdg_surface_listener;
struct xdg_toplevel;
struct xdg_toplevel_listener;
struct zxdg_toplevel_decoration_v1;

namespace win16::wayland {

struct WindowOptions {
    std::string title;
    const Output* fullscreen_on = nullptr; // else a window of the view's size
    const class XdgWindow* parent = nullptr;
};

class XdgWindow {
  public:
    // close is called when the user asks the compositor to close it.
    XdgWindow(const Globals& globals, View& view, const WindowOptions& options,
              std::function<void()> close);
    ~XdgWindow();
    XdgWindow(const XdgWindow&) = delete;
    XdgWindow& operator=(const XdgWindow&) = delete;

    View& view() const { return view_; }
    xdg_surface* shell_surface() const { return surface_; }

    void set_title(const std::string& title);
    void set_parent(const XdgWindow* parent);
    // The user pressed the button (serial) to move it: the compositor moves it.
    void move(wl_seat* seat, uint32_t serial);

  private:
    static const ::xdg_surface_listener surface_listener;
    static const ::xdg_toplevel_listener toplevel_listener;

    View& view_;
    std::function<void()> close_;
    xdg_surface* surface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    zxdg_toplevel_decoration_v1* decoration_ = nullptr;
};

} // namespace win16::wayland
