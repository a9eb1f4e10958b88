// InvalidateRect, ValidateRect, UpdateWindow, RedrawWindow, BeginPaint, EndPaint.
#include "window/paint.h"

#include "core/trace.h"
#include "window/procs.h"
#include "window/rects.h"
#include "window/state.h"
#include "window/zorder.h"

namespace win16::window {
namespace {

// How add() passes a region down: Clipped stops at a window with WS_CLIPCHILDREN, All ignores that
// style, None keeps to the window itself.
enum class Children { Clipped, All, None };

Rect client_bounds(const Window& w) {
    return {0, 0, w.client_rect.width(), w.client_rect.height()};
}

Region to_client(const Window& w, Region screen_region) {
    screen_region.offset(-w.client_rect.left, -w.client_rect.top);
    return screen_region;
}

void add(Window& w, const Region& region, bool erase, Children children);

// Part of the screen over w (frame included) is to be repainted.
void add_screen(Window& w, const Region& part, bool erase, Children children) {
    // Splits the part at the client edge. The client piece goes to the update region, but for the
    // frame there is only a flag: one pixel of it makes the whole frame due.
    Region client = part;
    client.intersect(w.client_rect);
    Region frame = part;
    frame.subtract(w.client_rect);
    if (!frame.empty())
        w.frame_pending = true;
    add(w, to_client(w, client), erase, children);
}

void add(Window& w, const Region& region, bool erase, Children children) {
    if (!state().tree.shown(w))
        return;
    Region r = region;
    r.intersect(client_bounds(w));
    // Also ends the recursion, since children get nothing beyond what lies in their parent's
    // client area.
    if (r.empty())
        return;
    w.update.add(r);
    // Once asked for, an erase stays due even if a later call does not want one.
    w.erase_pending = w.erase_pending || erase;
    bool pass_on = children == Children::All ||
                   (children == Children::Clipped && !(w.style & WS_CLIPCHILDREN));
    if (!pass_on)
        return;
    // Back to screen coordinates, in which the children's rectangles are kept.
    r.offset(w.client_rect.left, w.client_rect.top);
    for (HWND h : w.children) {
        Window* c = state().tree.find(h);
        if (!c || !c->visible())
            continue;
        Region part = r;
        part.intersect(c->window_rect);
        if (!part.empty())
            add_screen(*c, part, erase, children);
    }
}

// A parent without WS_CLIPCHILDREN draws over its descendants when it
// erases or paints region (client coordinates). Windows paints a parent
// before its children, so any of them that painted already (an UpdateWindow
// of its own since the parent was invalidated) paints again after it.
void repaint_descendants_under(Window& w, const Region& region) {
    if (w.style & WS_CLIPCHILDREN)
        return;
    Region drawn = region;
    drawn.offset(w.client_rect.left, w.client_rect.top);
    state().tree.walk(w, [&](Window& d) {
        if (!state().tree.shown(d))
            return;
        Region part = drawn;
        part.intersect(d.window_rect);
        // Only what the child is not waiting to paint is added: if the parent draws over 0 to 100
        // and 0 to 40 is pending, 40 to 100 is new. Children::None is enough, as the walk reaches
        // the deeper windows itself.
        Region pending = d.update; // painted after the parent anyway
        pending.offset(d.client_rect.left, d.client_rect.top);
        part.subtract(pending);
        if (!part.empty())
            add_screen(d, part, true, Children::None);
    });
}

Region region_of(const Window& w, const RECT* rc) {
    if (!rc)
        return Region(client_bounds(w));
    return Region(Rect{rc->left, rc->top, rc->right, rc->bottom});
}

// Sends WM_PAINT straight to the window instead of leaving it to the queue, and does nothing when
// neither client area nor frame is due.
void paint_now(HWND hwnd) {
    Window* w = state().tree.find(hwnd);
    if (w && state().tree.shown(*w) && (!w->update.empty() || w->frame_pending))
        send(hwnd, WM_PAINT, 0, 0);
}

void repaint_everything() {
    Region desktop = desktop_region();
    if (gdi::Device* scr = screen())
        for (const Rect& r : desktop.rects())
            scr->paint_desktop(r);
    state().tree.walk([](Window& w) { invalidate_all(w); });
}

} // namespace

void repaint_screen(const Rect& area) {
    Region desktop = desktop_region();
    desktop.intersect(area);
    if (gdi::Device* scr = screen())
        for (const Rect& r : desktop.rects())
            scr->paint_desktop(r);
    // Each window gets just the lost pixels that it shows itself, so nothing needs passing on to
    // children.
    for (auto& [hwnd, region] : own_regions()) {
        Window* w = hwnd ? state().tree.find(hwnd) : nullptr;
        Region lost = region;
        lost.intersect(area);
        if (w && !lost.empty())
            invalidate_exposed(*w, lost);
    }
}

void invalidate(Window& w, const Region& region, bool erase) {
    add(w, region, erase, Children::Clipped);
}

void invalidate_exposed(Window& w, const Region& screen_region) {
    add_screen(w, screen_region, true, Children::None);
}

void invalidate_all(Window& w) {
    if (!state().tree.shown(w))
        return;
    // Set apart from add(), which returns early when the client area is empty.
    w.frame_pending = true;
    add(w, Region(client_bounds(w)), true, Children::None);
}

void validate(Window& w, const Region* region) {
    if (region)
        w.update.subtract(*region);
    else
        w.update = {};
    // The erase stays due while some of the region is left. A pending frame is not touched, so the
    // window may still get a WM_PAINT.
    if (w.update.empty())
        w.erase_pending = false;
}

void forget_paint(Window& w) {
    auto forget = [](Window& x) {
        x.update = {};
        x.erase_pending = x.erase_failed = x.frame_pending = false;
    };
    forget(w);
    state().tree.walk(w, forget);
}

HWND window_to_paint(const MessageFilter& filter) {
    HWND found = 0;
    state().tree.walk([&](Window& w) {
        // The walk goes on after a match, so found keeps the first window from being replaced. A
        // frame alone is reason enough for WM_PAINT.
        if (found || (w.update.empty() && !w.frame_pending) || !state().tree.shown(w))
            return;
        // The filter judges messages, so it is shown the WM_PAINT that the window would get.
        MSG msg{};
        msg.hwnd = w.handle;
        msg.message = WM_PAINT;
        if (filter.matches(msg))
            found = w.handle;
    });
    return found;
}

void erase_now(HWND hwnd) {
    Window* w = state().tree.find(hwnd);
    if (!w || !state().tree.shown(*w))
        return;
    if (w->frame_pending) {
        // Cleared before sending, so that a nested call from the handler does not send it again.
        w->frame_pending = false;
        send(hwnd, WM_NCPAINT, 0, 0);
        // The handler may have destroyed the window, so the pointer is looked up again after each
        // send.
        if (!(w = state().tree.find(hwnd)))
            return;
    }
    if (w->erase_pending && !w->update.empty()) {
        w->erase_pending = false;
        // Has to see the update region as it is now. The region is not emptied here: WM_PAINT
        // still needs it.
        repaint_descendants_under(*w, w->update);
        HDC dc = state().dcs.open(hwnd, DcKind::Paint, w->update);
        LRESULT erased = send(hwnd, WM_ERASEBKGND, dc, 0);
        state().dcs.close(dc);
        // Kept for begin_paint(), which reports it in fErase when the erase was already tried.
        if ((w = state().tree.find(hwnd)))
            w->erase_failed = erased == 0;
    }
}

HDC begin_paint(HWND hwnd, PAINTSTRUCT& ps) {
    ps = PAINTSTRUCT{};
    Window* w = state().tree.find(hwnd);
    if (!w)
        return 0;
    if (w->frame_pending) {
        w->frame_pending = false;
        send(hwnd, WM_NCPAINT, 0, 0);
        if (!(w = state().tree.find(hwnd)))
            return 0;
    }
    // Taken out before WM_ERASEBKGND is sent and the program paints, so whatever is invalidated
    // meanwhile collects in a new region and brings another WM_PAINT.
    Region update = std::move(w->update);
    w->update = {};
    repaint_descendants_under(*w, update);
    bool erase = w->erase_pending;
    bool failed = w->erase_failed;
    w->erase_pending = w->erase_failed = false;
    HDC dc = state().dcs.open(hwnd, DcKind::Paint, update);
    ps.hdc = dc;
    // The smallest rectangle around the region: pieces at 0 to 10 and 50 to 60 give 0 to 60. The
    // device context is opened with the exact region.
    ps.rcPaint = to_rect(update.bounds());
    // fErase is true when the background is still the program's to draw: WM_ERASEBKGND was
    // answered 0 just now, or earlier in erase_now().
    if (erase && dc && !update.empty())
        ps.fErase = send(hwnd, WM_ERASEBKGND, dc, 0) == 0;
    else
        ps.fErase = failed;
    return dc;
}

// Only closes the device context; begin_paint() has already validated the window.
void end_paint(const PAINTSTRUCT& ps) {
    state().dcs.close(ps.hdc);
}

} // namespace win16::window

using namespace win16;
using namespace win16::window;

void WINAPI InvalidateRect(HWND hwnd, const RECT* lprc, BOOL fErase) {
    trace::Call call("InvalidateRect", hwnd, lprc, fErase);
    // A null window means the whole screen, desktop image included; lprc and fErase then do not
    // count.
    if (!hwnd) {
        repaint_everything();
        return;
    }
    if (Window* w = state().tree.find(hwnd))
        invalidate(*w, region_of(*w, lprc), fErase != 0);
}

void WINAPI ValidateRect(HWND hwnd, const RECT* lprc) {
    trace::Call call("ValidateRect", hwnd, lprc);
    if (Window* w = state().tree.find(hwnd)) {
        Region r = region_of(*w, lprc);
        // A null rectangle is handed on as null, which empties the update region whatever its
        // extent.
        validate(*w, lprc ? &r : nullptr);
    }
}

void WINAPI UpdateWindow(HWND hwnd) {
    trace::Call call("UpdateWindow", hwnd);
    paint_now(hwnd);
}

BOOL WINAPI RedrawWindow(HWND hwnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT fuRedraw) {
    trace::Call call("RedrawWindow", hwnd, lprcUpdate, hrgnUpdate, fuRedraw);
    Window* w = hwnd ? state().tree.find(hwnd) : &state().tree.desktop();
    // Update regions given by handle are refused before anything changes.
    if (!w || hrgnUpdate)
        return call.result(BOOL{FALSE});
    Children children = (fuRedraw & RDW_ALLCHILDREN)  ? Children::All
                        : (fuRedraw & RDW_NOCHILDREN) ? Children::None
                                                      : Children::Clipped;
    Region region = region_of(*w, lprcUpdate);
    // For the desktop only RDW_INVALIDATE has an effect here, and it repaints everything, whatever
    // the rectangle.
    if (state().tree.is_desktop(*w)) {
        if (fuRedraw & RDW_INVALIDATE)
            repaint_everything();
    } else if (fuRedraw & RDW_INVALIDATE) {
        add(*w, region, (fuRedraw & RDW_ERASE) != 0, children);
        if ((fuRedraw & RDW_FRAME) && state().tree.shown(*w))
            w->frame_pending = true;
    } else if (fuRedraw & RDW_VALIDATE) {
        // Reached only without RDW_INVALIDATE, which wins when both flags are given.
        validate(*w, lprcUpdate ? &region : nullptr);
        if (fuRedraw & RDW_NOERASE)
            w->erase_pending = false;
        if (fuRedraw & RDW_NOFRAME)
            w->frame_pending = false;
    }
    if (fuRedraw & (RDW_ERASENOW | RDW_UPDATENOW)) {
        // The handles are gathered before anything is sent, because a handler may destroy windows;
        // erase_now() and paint_now() look each one up again and skip those that are gone.
        std::vector<HWND> targets{w->handle};
        if (children == Children::All)
            for (HWND h : state().tree.handles(*w))
                targets.push_back(h);
        for (HWND h : targets) {
            // The frame and background come before WM_PAINT, and with RDW_ERASENOW alone the
            // update region stays for a later WM_PAINT.
            erase_now(h);
            if (fuRedraw & RDW_UPDATENOW)
                paint_now(h);
        }
    }
    return call.result(BOOL{TRUE});
}

HDC WINAPI BeginPaint(HWND hwnd, PAINTSTRUCT* lpps) {
    trace::Call call("BeginPaint", hwnd, lpps);
    if (!lpps)
        return call.result(HDC{0});
    return call.result(begin_paint(hwnd, *lpps));
}

void WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* lpps) {
    trace::Call call("EndPaint", hwnd, lpps);
    if (lpps)
        end_paint(*lpps);
}
