/*
 * Keeps the host's desktop windows and the window tree in step, in both directions. Outwards, one
 * pass compares the top-level windows with what the host was last told, passes on the differences
 * and then hands over changed pixels. Inwards, a reported move or focus change is first recorded
 * as known to the host and then applied to the tree, so the next outward pass does not echo it.
 * Both directions share the map of shown windows, whose entries own the drawing devices.
 */
#include "window/desktop_windows.h"

#include "gdi/icons.h"
#include "resources/icon_image.h"
#include "text/ansi.h"
#include "window/activation.h"
#include "window/state.h"
#include "window/window_class.h"
#include "window/window_pos.h"

#include <vector>

namespace win16::window {
namespace {

WindowTree& tree() {
    return state().tree;
}

bool is_dialog(const Window& w) {
    return w.window_class && text::compare_no_case(w.window_class->name, "#32770") == 0;
}

HostWindowAttributes attributes_of(Window& w, bool owner_open,
                                   std::map<HINSTANCE, std::vector<uint32_t>>& module_icons) {
    HostWindowAttributes a;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME: a window with just a border has one of
    // them and is not captioned.
    bool captioned = (w.style & WS_CAPTION) == WS_CAPTION;
    // The popup test comes first, so a dialog box without a caption counts as a popup if it has
    // WS_POPUP.
    a.role = !captioned && (w.style & WS_POPUP) ? HostWindowAttributes::Role::Popup
             : is_dialog(w)                     ? HostWindowAttributes::Role::Dialog
                                                : HostWindowAttributes::Role::Normal;
    a.title = text::ansi_to_utf8(w.text);
    a.owner = owner_open ? w.owner : 0;
    a.enabled = w.enabled();
    Window* owner = tree().find(w.owner);
    // As Windows does it: a modal dialog box disables its owner (and stays
    // modal while a message box of its own disables it in turn).
    a.modal = owner && !owner->enabled();
    // The class's icon, else the module's: a dialog box stands for the program.
    if (const resources::IconImage* icon =
            w.window_class ? gdi::icon_pixels(w.window_class->icon) : nullptr) {
        a.icon.assign(icon->argb.begin(), icon->argb.end());
        return a;
    }
    auto known = module_icons.find(w.instance);
    if (known == module_icons.end()) {
        std::optional<resources::IconImage> icon = resources::module_icon(w.instance);
        // The entry is made even when the module has no icon: the empty vector keeps later calls
        // from looking again.
        known = module_icons.emplace(w.instance, std::vector<uint32_t>()).first;
        if (icon)
            known->second.assign(icon->argb.begin(), icon->argb.end());
    }
    a.icon = known->second;
    return a;
}

// The enabled window that hwnd's disabled window stands aside for: the
// topmost one shown that it owns, directly or through others.
HWND enabled_popup_of(HWND hwnd) {
    // Walks the z-order from the top, and from each candidate up its owners: if A owns B and B
    // owns C, C can be found for A.
    for (HWND h : tree().desktop().children) {
        Window* w = tree().find(h);
        if (!w || !w->visible() || !w->enabled())
            continue;
        for (Window* o = tree().find(w->owner); o; o = tree().find(o->owner))
            if (o->handle == hwnd)
                return h;
    }
    return 0;
}

} // namespace

bool on_desktop() {
    return state().windows != nullptr;
}

gdi::Device& DesktopWindows::device_of(Window& top) {
    Shown& s = windows_[top.handle];
    if (!s.device)
        s.device = std::make_unique<gdi::WindowDevice>(top.window_rect);
    return *s.device;
}

void DesktopWindows::fit_all() {
    for (auto& [hwnd, s] : windows_)
        if (Window* w = tree().find(hwnd); w && s.device)
            s.device->fit(w->window_rect);
}

void DesktopWindows::sync(HostWindows& host) {
    WindowSystem& sys = state();
    bool gone = false;
    // A hidden window is closed at the host but keeps its entry and device for the next show; the
    // entry goes only when the window is gone or has become a child.
    for (auto it = windows_.begin(); it != windows_.end();) {
        Window* w = tree().find(it->first);
        bool shown = w && !w->is_child() && w->visible();
        if (it->second.open && !shown) {
            host.close(it->first);
            it->second.open = false;
        }
        if (!w || w->is_child()) {
            // Erasing frees the device, which an open context may still draw on; hence the
            // retargeting after the loop.
            gone = true;
            it = windows_.erase(it);
        } else {
            ++it;
        }
    }
    // What still drew on a window that is gone draws nowhere now.
    if (gone)
        sys.dcs.retarget_all();

    // Bottom of the z-order first, so that an owner opens before what it owns.
    const std::vector<HWND>& tops = tree().desktop().children;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window* w = tree().find(*it);
        if (!w || !w->visible())
            continue;
        device_of(*w);
        Shown& s = windows_[*it];
        auto owner = windows_.find(w->owner);
        HostWindowAttributes a =
            attributes_of(*w, owner != windows_.end() && owner->second.open, module_icons_);
        if (!s.open) {
            host.open(*it, w->window_rect, a);
            s.open = true;
            s.place = w->window_rect;
            s.attributes = a;
            s.device->fit(w->window_rect);
            Surface& pixels = s.device->surface_of_window();
            // All of it is marked, so that the last loop presents a newly opened window whole, not
            // just what was drawn lately.
            pixels.dirty().mark(pixels.bounds());
            continue;
        }
        if (w->window_rect != s.place) {
            host.place(*it, w->window_rect);
            s.place = w->window_rect;
        }
        if (!(a == s.attributes)) {
            host.change(*it, a);
            s.attributes = a;
        }
    }

    // Comes after the opening loop, so a window both shown and activated since the last pass is
    // already open at the host.
    HWND active = sys.focus.active;
    if (active != active_) {
        auto it = windows_.find(active);
        if (it != windows_.end() && it->second.open)
            host.activate(active);
        active_ = active;
    }

    for (auto& [hwnd, s] : windows_) {
        if (!s.open)
            continue;
        Surface& pixels = s.device->surface_of_window();
        if (!pixels.dirty().any())
            continue;
        std::vector<Rect> changed = pixels.dirty().take();
        host.present(hwnd, pixels, changed);
    }
}

void DesktopWindows::moved(HWND top, Point p) {
    Window* w = tree().find(top);
    auto it = windows_.find(top);
    if (!w || it == windows_.end() || !it->second.open)
        return;
    // Only the position changes: for a window at (100, 50), a report of (130, 60) shifts the
    // rectangle by (30, 10).
    Rect place = w->window_rect.offset(p.x - w->window_rect.left, p.y - w->window_rect.top);
    it->second.place = place;
    if (place != w->window_rect)
        set_window_pos(top, 0, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DesktopWindows::focused(HWND top) {
    Window* w = tree().find(top);
    if (!w || w->is_child())
        return;
    // If the activation ends up elsewhere, with a dialog or with a window that refused to yield,
    // focus.active differs from active_ and sync tells the host.
    active_ = top;
    // A disabled owner gives the activation to the dialog it waits for.
    HWND target = w->enabled() ? top : enabled_popup_of(top);
    if (!target)
        return;
    if (state().focus.active != target)
        activate(target, WA_ACTIVE);
    else if (!state().focus.app_active)
        host_focus_changed(true);
}

void DesktopWindows::exposed(HWND top, const Rect& area) {
    auto it = windows_.find(top);
    if (it == windows_.end() || !it->second.device)
        return;
    Surface& pixels = it->second.device->surface_of_window();
    // Marking is enough to show the area again: the next sync presents the pixels that the surface
    // holds, and no paint message is needed.
    pixels.dirty().mark(area.intersect(pixels.bounds()));
}

} // namespace win16::window
