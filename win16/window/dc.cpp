// GetDC, GetWindowDC, ReleaseDC.
#include "window/dc.h"

#include "core/faults.h"
#include "core/trace.h"
#include "window/state.h"
#include "window/zorder.h"

#include <algorithm>

namespace win16::window {

// Works out device, origin and clip afresh from the window's present place. When the window is
// gone it returns early, with origin and clip as DcTarget starts them.
gdi::DcTarget DcList::target(const Open& dc) {
    gdi::DcTarget t;
    t.device = screen();
    Window* w = state().tree.find(dc.hwnd);
    if (!t.device || (!w && dc.kind != DcKind::Screen))
        return t; // nothing left to draw on
    // On the desktop a child draws on the device of its top-level window, not on the shared
    // screen.
    if (w && dc.kind != DcKind::Screen && on_desktop())
        t.device = &state().desktop_windows.device_of(state().tree.top_level(*w));
    switch (dc.kind) {
    case DcKind::Screen: t.clip = Region(t.device->bounds()); break;
    case DcKind::Whole:
        t.origin = {w->window_rect.left, w->window_rect.top};
        t.clip = visible_region(*w, Area::Whole);
        break;
    case DcKind::Client:
        t.origin = {w->client_rect.left, w->client_rect.top};
        t.clip = visible_region(*w, Area::Client);
        break;
    case DcKind::Paint: {
        t.origin = {w->client_rect.left, w->client_rect.top};
        // A copy is shifted by the client origin: dc.paint has to stay in client coordinates,
        // since retarget_all comes back here with a new origin.
        Region paint = dc.paint;
        paint.offset(t.origin.x, t.origin.y);
        t.clip = visible_region(*w, Area::Client);
        t.clip.intersect(paint);
        break;
    }
    }
    return t;
}

HDC DcList::open(HWND hwnd, DcKind kind, const Region& paint) {
    if (!screen())
        return 0;
    Open dc{0, hwnd, kind, paint};
    // The kept context is reopened without working out its target again, which holds only because
    // retarget_all and styles_changed drop it. A paint context is left out: its clip depends on
    // its own region, not on window and kind alone.
    if (kept_ && kind != DcKind::Paint && kept_hwnd_ == hwnd && kept_kind_ == kind)
        dc.hdc = gdi::reopen_dc(kept_);
    else
        dc.hdc = gdi::create_dc(target(dc));
    if (dc.hdc)
        open_.push_back(dc);
    return dc.hdc;
}

bool DcList::close(HDC hdc) {
    auto it = std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return o.hdc == hdc; });
    if (it == open_.end())
        return false;
    // A paint context leaves kept_ as it was; another kind goes through kept_, with the window and
    // kind that open compares next time.
    if (it->kind == DcKind::Paint) {
        gdi::delete_dc(hdc);
    } else {
        gdi::delete_dc(hdc, kept_);
        kept_hwnd_ = it->hwnd;
        kept_kind_ = it->kind;
    }
    open_.erase(it);
    return true;
}

void DcList::retarget_all() {
    // Its clip belongs to the old layout, so the next open has to compute a new one.
    kept_.reset();
    for (const Open& dc : open_)
        gdi::retarget_dc(dc.hdc, target(dc));
}

void DcList::clear() {
    kept_.reset();
    for (const Open& dc : open_)
        gdi::delete_dc(dc.hdc);
    open_.clear();
}

} // namespace win16::window

using namespace win16;
using namespace win16::window;

HDC WINAPI GetDC(HWND hwnd) {
    trace::Call call("GetDC", hwnd);
    if ((hwnd && !state().tree.find(hwnd)) || faults::should_fail("GetDC"))
        return call.result(HDC{0});
    return call.result(state().dcs.open(hwnd, hwnd ? DcKind::Client : DcKind::Screen));
}

HDC WINAPI GetWindowDC(HWND hwnd) {
    trace::Call call("GetWindowDC", hwnd);
    if ((hwnd && !state().tree.find(hwnd)) || faults::should_fail("GetWindowDC"))
        return call.result(HDC{0});
    return call.result(state().dcs.open(hwnd, hwnd ? DcKind::Whole : DcKind::Screen));
}

// hwnd is only traced: the context is found by its handle alone. The result is 1 when it was open,
// else 0.
INT WINAPI ReleaseDC(HWND hwnd, HDC hdc) {
    trace::Call call("ReleaseDC", hwnd, hdc);
    return call.result(INT{state().dcs.close(hdc)});
}
