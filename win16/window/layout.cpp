#include "window/layout.h"

#include "window/paint.h"
#include "window/save_bits.h"
#include "window/state.h"
#include "window/zorder.h"

namespace win16::window {
namespace {

// Tells the host to cover the display while a topmost window covers the screen.
void update_fullscreen() {
    WindowSystem& s = state();
    if (!s.host)
        return;
    Rect all = s.tree.desktop().window_rect;
    bool covered = false;
    for (HWND h : s.tree.desktop().children)
        if (Window* w = s.tree.find(h);
            w && w->visible() && w->topmost() && w->window_rect.intersect(all) == all)
            covered = true;
    if (covered != s.fullscreen) {
        s.fullscreen = covered;
        s.host->set_fullscreen(covered);
    }
}

void paint_desktop(const Region& region) {
    gdi::Device* scr = screen();
    if (!scr)
        return;
    for (const Rect& r : region.rects())
        scr->paint_desktop(r);
}

// A parent without WS_CLIPCHILDREN draws under its children, and what a
// child does not paint itself (the inside of a group box) shows that: what
// came into view over a child is its ancestors' to erase too.
void share_with_ancestors(std::map<HWND, Region>& exposed) {
    WindowTree& tree = state().tree;
    std::map<HWND, Region> shared;
    for (const auto& [hwnd, region] : exposed)
        for (Window* w = hwnd ? tree.find(hwnd) : nullptr;
             w && w->is_child() && !tree.is_desktop(tree.parent_of(*w));) {
            w = &tree.parent_of(*w);
            if (!(w->style & WS_CLIPCHILDREN))
                shared[w->handle].add(region);
        }
    for (auto& [hwnd, region] : shared)
        exposed[hwnd].add(region);
}

} // namespace

LayoutChange::LayoutChange() : before_(own_regions()) {}

std::vector<HWND> LayoutChange::finish(bool redraw) {
    WindowSystem& s = state();
    std::set<HWND> touched;
    if (redraw) {
        std::set<HWND> whole;
        for (HWND h : whole_)
            if (Window* w = s.tree.find(h)) {
                whole.insert(h);
                for (HWND d : s.tree.handles(*w))
                    whole.insert(d);
            }
        std::map<HWND, Region> exposed;
        for (auto& [hwnd, region] : own_regions()) {
            if (whole.count(hwnd))
                continue;
            Region e = region;
            if (auto it = before_.find(hwnd); it != before_.end())
                e.subtract(it->second);
            if (!e.empty())
                exposed[hwnd] = std::move(e);
        }
        if (Window* g = s.tree.find(gone_))
            restore_bits(*g, exposed);
        share_with_ancestors(exposed);
        for (auto& [hwnd, region] : exposed) {
            if (!hwnd)
                paint_desktop(region);
            else if (Window* w = s.tree.find(hwnd); w && !region.empty()) {
                invalidate_exposed(*w, region);
                touched.insert(hwnd);
            }
        }
        for (HWND h : whole)
            if (Window* w = s.tree.find(h); w && s.tree.shown(*w)) {
                invalidate_all(*w);
                touched.insert(h);
            }
    }
    if (Window* g = s.tree.find(gone_))
        g->saved.reset(); // what it kept no longer holds once it is gone
    if (on_desktop())
        s.desktop_windows.fit_all();
    s.dcs.retarget_all();
    update_fullscreen();
    std::vector<HWND> order;
    for (HWND h : s.tree.handles(s.tree.desktop()))
        if (touched.count(h))
            order.push_back(h);
    return order;
}

} // namespace win16::window
