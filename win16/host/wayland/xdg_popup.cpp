/*
 * Gives a View's surface the popup role and places it by a positioner relative to its owner. The
 * constructor sends the whole request sequence, ending in a commit that asks for the first
 * configure. The listeners then acknowledge each configure, tell the view, and pass a dismissal on
 * to the callback.
 */
#include "host/wayland/xdg_popup.h"

#include "xdg-shell-client.h"

#include <algorithm>

namespace win16::wayland {

const xdg_surface_listener XdgPopup::surface_listener = {
    .configure =
        [](void* data, xdg_surface* surface, uint32_t serial) {
            // The acknowledgement has to come before the commit that answers this configure, so it
            // is sent before the view hears of it.
            xdg_surface_ack_configure(surface, serial);
            static_cast<XdgPopup*>(data)->view_.configured();
        },
};

const xdg_popup_listener XdgPopup::popup_listener = {
    .configure = [](void*, xdg_popup*, int32_t, int32_t, int32_t, int32_t) {},
    .popup_done = [](void* data, xdg_popup*) { static_cast<XdgPopup*>(data)->dismissed_(); },
    .repositioned = [](void*, xdg_popup*, uint32_t) {},
};

XdgPopup::XdgPopup(const Globals& globals, View& view, xdg_surface* owner, Size owner_size,
                   Point at, wl_seat* seat, uint32_t serial, std::function<void()> dismissed)
    : view_(view), dismissed_(std::move(dismissed)) {
    surface_ = xdg_wm_base_get_xdg_surface(globals.shell, view.surface());
    xdg_surface_add_listener(surface_, &surface_listener, this);
    xdg_positioner* positioner = xdg_wm_base_create_positioner(globals.shell);
    Rect area = view.area();
    // The protocol rejects a positioner size of zero, so an empty view still asks for 1 by 1.
    xdg_positioner_set_size(positioner, std::max(1, area.width()), std::max(1, area.height()));
    // The anchor must lie inside the owner; the rest of the way is an offset.
    Point anchor{std::clamp(at.x, 0, std::max(0, owner_size.width - 1)),
                 std::clamp(at.y, 0, std::max(0, owner_size.height - 1))};
    // With an owner 200 wide and at.x 230, the anchor is 199 and the offset 31; at.x -10 gives
    // anchor 0 and offset -10.
    xdg_positioner_set_anchor_rect(positioner, anchor.x, anchor.y, 1, 1);
    xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_LEFT);
    xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
    xdg_positioner_set_offset(positioner, at.x - anchor.x, at.y - anchor.y);
    xdg_positioner_set_constraint_adjustment(positioner,
                                             XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X |
                                                 XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y);
    popup_ = xdg_surface_get_popup(surface_, owner, positioner);
    xdg_positioner_destroy(positioner);
    xdg_popup_add_listener(popup_, &popup_listener, this);
    // A grab has to be requested before the popup is mapped, hence before the commit below.
    if (seat)
        xdg_popup_grab(popup_, seat, serial);
    wl_surface_commit(view.surface());
}

XdgPopup::~XdgPopup() {
    // The role object goes first: the protocol forbids destroying an xdg_surface while its popup
    // exists.
    xdg_popup_destroy(popup_);
    xdg_surface_destroy(surface_);
}

} // namespace win16::wayland
