// A View in the role of a popup (a menu, a drop-down list): placed where
// the program puts it beside its owner, with the pointer and keyboard held
// for it while it is open. When the compositor takes it away (a press
// elsewhere on the desktop), dismissed is called.
#pragma once

#include "gdi/geometry.h"
#include "host/wayland/connection.h"
#include "host/wayland/view.h"

#include <functional>

struct xdg_surface;
struct xdg_surface_listener;
struct xdg_popup;
struct xdg_popup_listener;

namespace win16::wayland {

class XdgPopup {
  public:
    // at: where it lies in its owner (owner_size large), in the owner's
    // coordinates. seat and serial: the press that opened it, for its grab.
    XdgPopup(const Globals& globals, View& view, xdg_surface* owner, Size owner_size, Point at,
             wl_seat* seat, uint32_t serial, std::function<void()> dismissed);
    ~XdgPopup();
    XdgPopup(const XdgPopup&) = delete;
    XdgPopup& operator=(const XdgPopup&) = delete;

    xdg_surface* shell_surface() const { return surface_; }

  private:
    static const ::xdg_surface_listener surface_listener;
    static const ::xdg_popup_listener popup_listener;

    View& view_;
    std::function<void()> dismissed_;
    xdg_surface* surface_ = nullptr;
    xdg_popup* popup_ = nullptr;
};

} // namespace win16::wayland
