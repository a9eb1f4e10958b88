#include "window/zorder.h"

#include "window/state.h"

#include <algorithm>
#include <set>

namespace win16::window {
namespace {

WindowTree& tree() {
    return state().tree;
}

Rect screen_rect() {
    return tree().desktop().window_rect;
}

// r less what the windows above w and above each of its ancestors cover,
// held to the ancestors' client areas. Top-level windows of the desktop's
// own cover nothing of each other, and each holds all of itself.
Region unobscured(Window& w, const Rect& r, bool all_siblings) {
    bool apart = on_desktop();
    Region vis(apart ? r : r.intersect(screen_rect()));
    Window* cur = &w;
    for (;;) {
        Window& parent = tree().parent_of(*cur);
        bool top = tree().is_desktop(parent);
        if (top && apart)
            break;
        if (all_siblings || top || (cur->style & WS_CLIPSIBLINGS)) {
            for (HWND h : parent.children) {
                if (h == cur->handle)
                    break;
                if (Window* s = tree().find(h); s && s->visible())
                    vis.subtract(s->window_rect);
            }
        }
        if (top || vis.empty())
            break;
        vis.intersect(parent.client_rect);
        cur = &parent;
    }
    return vis;
}

void subtract_children(Window& w, Region& vis) {
    for (HWND h : w.children)
        if (Window* c = tree().find(h); c && c->visible())
            vis.subtract(c->window_rect.intersect(w.client_rect));
}

// True when some pixel of r lies in the region (without making the intersection).
bool meets(const Region& region, const Rect& r) {
    return std::any_of(region.rects().begin(), region.rects().end(),
                       [&](const Rect& part) { return !part.intersect(r).empty(); });
}

// The own regions of the windows below parent, in one pass down the
// z-order: free is what nothing above the children covers, and each child
// takes from it what it covers. Windows that free does not reach are left
// out, so the cost follows the windows that show, not all of them. Gives
// what the children leave free.
Region collect_own_regions(Window& parent, Region free, std::map<HWND, Region>& out);

// w takes from free what it covers.
void collect_own_region(Window& w, Region& free, std::map<HWND, Region>& out) {
    if (!w.visible() || (!meets(free, w.window_rect) && !meets(free, w.client_rect)))
        return;
    Region inside = free;
    inside.intersect(w.client_rect);
    Region vis = free;
    vis.intersect(w.window_rect);
    free.subtract(w.window_rect);
    subtract_children(w, vis);
    out[w.handle] = std::move(vis);
    collect_own_regions(w, std::move(inside), out);
}

Region collect_own_regions(Window& parent, Region free, std::map<HWND, Region>& out) {
    for (HWND h : parent.children) {
        if (free.empty())
            break;
        if (Window* w = tree().find(h))
            collect_own_region(*w, free, out);
    }
    return free;
}

// Position of a top-level window's band start: topmost windows come first.
size_t band_end(const std::vector<HWND>& siblings) {
    size_t i = 0;
    while (i < siblings.size()) {
        Window* s = tree().find(siblings[i]);
        if (!s || !s->topmost())
            break;
        ++i;
    }
    return i;
}

} // namespace

void place_in_z_order(Window& w, HWND after) {
    Window& parent = tree().parent_of(w);
    auto& siblings = parent.children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w.handle), siblings.end());
    bool top_level = tree().is_desktop(parent);
    Window* owner = top_level ? tree().find(w.owner) : nullptr;
    if (top_level && (after == HWND_TOPMOST || (owner && owner->topmost())))
        w.ex_style |= WS_EX_TOPMOST; // a topmost window's owned windows are topmost too
    else if (top_level && after == HWND_NOTOPMOST)
        w.ex_style &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    // The band that w may occupy: [first, last].
    size_t split = top_level ? band_end(siblings) : 0;
    size_t first = top_level && !w.topmost() ? split : 0;
    size_t last = top_level && w.topmost() ? split : siblings.size();
    size_t at = first;
    if (after == HWND_BOTTOM) {
        at = last;
    } else if (after != HWND_TOP && after != HWND_TOPMOST && after != HWND_NOTOPMOST) {
        auto it = std::find(siblings.begin(), siblings.end(), after);
        if (it != siblings.end())
            at = std::clamp(static_cast<size_t>(it - siblings.begin()) + 1, first, last);
    }
    // An owned window stays above its owner.
    if (owner) {
        auto it = std::find(siblings.begin(), siblings.end(), owner->handle);
        at = std::min(at, static_cast<size_t>(it - siblings.begin()));
    }
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), w.handle);
    if (!top_level)
        return;
    // ... so the windows that w owns come up with it.
    std::vector<HWND> below(siblings.begin() + static_cast<std::ptrdiff_t>(at) + 1, siblings.end());
    std::set<HWND> family{w.handle};
    for (bool grew = true; grew;) {
        grew = false;
        for (HWND h : below) {
            Window* o = tree().find(h);
            if (o && !family.count(h) && family.count(o->owner) && o->topmost() == w.topmost()) {
                family.insert(h);
                grew = true;
            }
        }
    }
    std::vector<HWND> owned;
    for (HWND h : below)
        if (family.count(h))
            owned.push_back(h);
    for (HWND h : owned)
        siblings.erase(std::find(siblings.begin(), siblings.end(), h));
    auto pos = std::find(siblings.begin(), siblings.end(), w.handle);
    siblings.insert(pos, owned.begin(), owned.end());
}

Region visible_region(Window& w, Area area) {
    if (tree().is_desktop(w))
        return desktop_region();
    if (!tree().shown(w))
        return {};
    Region vis = unobscured(w, area == Area::Client ? w.client_rect : w.window_rect, false);
    if (w.style & WS_CLIPCHILDREN)
        subtract_children(w, vis);
    return vis;
}

Region uncovered_region(Window& w) {
    if (tree().is_desktop(w) || !tree().shown(w))
        return {};
    return unobscured(w, w.window_rect, true);
}

Region desktop_region() {
    if (on_desktop())
        return {}; // the real desktop shows between the windows
    Region vis(screen_rect());
    for (HWND h : tree().desktop().children)
        if (Window* top = tree().find(h); top && top->visible())
            vis.subtract(top->window_rect);
    return vis;
}

std::map<HWND, Region> own_regions() {
    std::map<HWND, Region> out;
    if (on_desktop()) {
        for (HWND h : tree().desktop().children)
            if (Window* w = tree().find(h)) {
                Region free(w->window_rect);
                collect_own_region(*w, free, out);
            }
        return out;
    }
    Region desktop = collect_own_regions(tree().desktop(), Region(screen_rect()), out);
    out[0] = std::move(desktop);
    return out;
}

bool is_above(Window& a, Window& b) {
    // Compare the two chains from the root down to where they part.
    auto chain = [](Window& w) {
        std::vector<Window*> up;
        for (Window* cur = &w;; cur = &tree().parent_of(*cur)) {
            up.push_back(cur);
            if (tree().is_desktop(*cur))
                break;
        }
        std::reverse(up.begin(), up.end());
        return up;
    };
    auto ca = chain(a);
    auto cb = chain(b);
    size_t i = 0;
    while (i < ca.size() && i < cb.size() && ca[i] == cb[i])
        ++i;
    if (i == ca.size() || i == cb.size())
        return i == cb.size() && i < ca.size(); // a descendant lies above its ancestor
    const auto& siblings = ca[i - 1]->children;
    auto pa = std::find(siblings.begin(), siblings.end(), ca[i]->handle);
    auto pb = std::find(siblings.begin(), siblings.end(), cb[i]->handle);
    return pa < pb;
}

} // namespace win16::window
