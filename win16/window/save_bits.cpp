#include "window/save_bits.h"

#include "window/state.h"
#include "window/window_class.h"
#include "window/zorder.h"

namespace win16::window {
namespace {

// A window of the desktop's own covers no other.
bool saves_bits(const Window& w) {
    return w.window_class && (w.window_class->style & CS_SAVEBITS) && !on_desktop();
}

bool intersects(const Rect& a, const Rect& b) {
    return !a.intersect(b).empty();
}

} // namespace

void save_bits_under(Window& w) {
    gdi::Device* scr = screen();
    if (!saves_bits(w) || !scr)
        return;
    Rect r = w.window_rect.intersect(scr->bounds());
    // A copy of the whole screen would cost as much as the screen itself;
    // what such a window covers comes back by the desktop's picture and by
    // the windows below painting again.
    if (r.empty() || r == scr->bounds()) {
        w.saved.reset();
        return;
    }
    auto saved = std::make_unique<SavedBits>();
    saved->rect = r;
    // Only what was on top at this moment shows what lies under w.
    saved->valid = uncovered_region(w);
    saved->pixels = scr->save(r);
    if (!saved->pixels) {
        w.saved.reset();
        return;
    }
    w.saved = std::move(saved);
}

void discard_bits_over(Window& changed, const Rect& before, const Rect& after) {
    state().tree.walk([&](Window& w) {
        if (!w.saved || &w == &changed || state().tree.within(changed.handle, w.handle))
            return;
        if (!intersects(w.saved->rect, before) && !intersects(w.saved->rect, after))
            return;
        if (!is_above(w, changed))
            return;
        // Only where the change was does w's copy no longer hold.
        w.saved->valid.subtract(before);
        w.saved->valid.subtract(after);
        if (w.saved->valid.empty())
            w.saved.reset();
    });
}

void restore_bits(Window& w, std::map<HWND, Region>& exposed) {
    gdi::Device* scr = screen();
    if (!w.saved || !scr)
        return;
    SavedBits& saved = *w.saved;
    Region back;
    for (auto& [hwnd, region] : exposed) {
        // A copy, because intersecting the caller's region itself would lose the part that still
        // needs painting.
        Region part = region;
        part.intersect(saved.valid);
        if (part.empty())
            continue;
        back.add(part);
        region.subtract(part);
    }
    for (const Rect& r : back.rects())
        scr->restore(*saved.pixels, r);
    w.saved.reset();
}

} // namespace win16::window
