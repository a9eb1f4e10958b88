/*
 * Gives a View's surface the toplevel role, either fullscreen on one output or at a fixed size.
 * The constructor sets everything up and commits without a buffer; the compositor's configure then
 * comes back through surface_listener, which acknowledges it and tells the view. A close request
 * only calls the callback, so the window lives until its owner destroys it. The listeners hold
 * this object's address, so it must stay where it was built.
 */
#include "host/wayland/xdg_window.h"

#include "xdg-decoration-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace win16::wayland {

const xdg_surface_listener XdgWindow::surface_listener = {
    .configure =
        [](void* data, xdg_surface* surface, uint32_t serial) {
            auto* w = static_cast<XdgWindow*>(data);
            // Acknowledged first, because the view may answer with a commit, and the protocol
            // wants the acknowledgement before it.
            xdg_surface_ack_configure(surface, serial);
            w->view_.configured();
        },
};

// The size is the view's whatever the compositor proposes: the program's
// windows have the sizes it gives them, and a fullscreen one smaller than
// its output is shown centred on black.
const xdg_toplevel_listener XdgWindow::toplevel_listener = {
    .configure = [](void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {},
    .close = [](void* data, xdg_toplevel*) { static_cast<XdgWindow*>(data)->close_(); },
    .configure_bounds = [](void*, xdg_toplevel*, int32_t, int32_t) {},
    .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
};

XdgWindow::XdgWindow(const Globals& globals, View& view, const WindowOptions& options,
                     std::function<void()> close)
    : view_(view), close_(std::move(close)) {
    surface_ = xdg_wm_base_get_xdg_surface(globals.shell, view.surface());
    xdg_surface_add_listener(surface_, &surface_listener, this);
    toplevel_ = xdg_surface_get_toplevel(surface_);
    xdg_toplevel_add_listener(toplevel_, &toplevel_listener, this);
    xdg_toplevel_set_title(toplevel_, options.title.c_str());
    xdg_toplevel_set_app_id(toplevel_, "zorvane");
    if (options.parent)
        xdg_toplevel_set_parent(toplevel_, options.parent->toplevel_);
    if (options.fullscreen_on) {
        xdg_toplevel_set_fullscreen(toplevel_, options.fullscreen_on->output());
    } else {
        // A fixed size: tiling compositors float such windows.
        Rect a = view.area();
        // Equal minimum and maximum sizes leave the user nothing to resize: a view of 640 by 480
        // sends 640 by 480 for both.
        xdg_toplevel_set_min_size(toplevel_, a.width(), a.height());
        xdg_toplevel_set_max_size(toplevel_, a.width(), a.height());
        if (globals.decorations) {
            decoration_ =
                zxdg_decoration_manager_v1_get_toplevel_decoration(globals.decorations, toplevel_);
            // Client-side mode asks the compositor to draw no frame. Without the decoration
            // manager, decoration_ stays null and the destructor skips it.
            zxdg_toplevel_decoration_v1_set_mode(decoration_,
                                                 ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
        }
    }
    // The first commit, without a buffer, asks for the first configure.
    wl_surface_commit(view.surface());
}

void XdgWindow::set_title(const std::string& title) {
    xdg_toplevel_set_title(toplevel_, title.c_str());
}

// A null parent clears the relation, leaving an independent window.
void XdgWindow::set_parent(const XdgWindow* parent) {
    xdg_toplevel_set_parent(toplevel_, parent ? parent->toplevel_ : nullptr);
}

void XdgWindow::move(wl_seat* seat, uint32_t serial) {
    if (seat)
        xdg_toplevel_move(toplevel_, seat, serial);
}

// The order is the protocol's: the decoration before its toplevel, and the toplevel before its
// xdg_surface.
XdgWindow::~XdgWindow() {
    if (decoration_)
        zxdg_toplevel_decoration_v1_destroy(decoration_);
    xdg_toplevel_destroy(toplevel_);
    xdg_surface_destroy(surface_);
}

} // namespace win16::wayland
