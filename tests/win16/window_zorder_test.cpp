// Visible regions: the pixels that show each window, taken for all windows
// in one pass down the z-order, agree with what each window's own give.
#include "window/zorder.h"
#include "window_fixture.h"

#include <random>

namespace window_test {
namespace {

// Builds forty random arrangements of twelve nested and overlapping windows. For each window in
// the tree it compares the region that own_regions() gives in one call with the one
// own_region_of() works out for that window alone. Each round destroys its windows before the next
// one starts.
class ZOrderTest : public WindowTest {};

// What shows w itself, from w's uncovered region alone.
win16::Region own_region_of(win16::window::Window& w) {
    win16::Region r = win16::window::uncovered_region(w);
    // A child is subtracted only where it lies in w's client area; a part reaching outside it
    // takes nothing from w.
    for (HWND h : w.children)
        if (win16::window::Window* c = win16::window::state().tree.find(h); c && c->visible())
            r.subtract(c->window_rect.intersect(w.client_rect));
    return r;
}

TEST_F(ZOrderTest, EveryWindowsOwnRegionMatchesTheOnePassOverAll) {
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 random(12);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 40; ++round) {
        std::vector<HWND> windows;
        for (int i = 0; i < 12; ++i) {
            DWORD style = (pick(0, 4) ? WS_VISIBLE : 0) | (pick(0, 1) ? WS_BORDER : 0);
            // The first window has no parent, so pick(0, i - 1) is reached only with i at least 1.
            HWND parent = windows.empty() || pick(0, 2) == 0 ? HWND{0} : windows[pick(0, i - 1)];
            HWND h = 0;
            // Halving for a child can turn 1 into 0, so empty children occur too.
            int x = pick(-40, 150), y = pick(-40, 110), cx = pick(1, 120), cy = pick(1, 90);
            if (parent)
                h = child(parent, i, x / 2, y / 2, cx / 2, cy / 2,
                          style | (pick(0, 1) ? WS_CLIPSIBLINGS : 0));
            else
                h = popup(x, y, cx, cy, style | (pick(0, 1) ? WS_CLIPCHILDREN : 0), "Test",
                          pick(0, 5) == 0 ? WS_EX_TOPMOST : 0);
            ASSERT_NE(h, 0);
            windows.push_back(h);
        }
        auto& tree = win16::window::state().tree;
        std::map<HWND, win16::Region> all = win16::window::own_regions();
        EXPECT_EQ(all[0], win16::window::desktop_region()) << round;
        tree.walk([&](win16::window::Window& w) {
            // A window that is not shown must have an empty region; having no entry counts as
            // that.
            win16::Region want = tree.shown(w) ? own_region_of(w) : win16::Region();
            auto it = all.find(w.handle);
            EXPECT_EQ(it == all.end() ? win16::Region() : it->second, want)
                << "round " << round << ", window " << w.handle;
        });
        // Children go with their top-level window.
        for (HWND h : windows)
            if (IsWindow(h) && !GetParent(h))
                DestroyWindow(h);
    }
}

} // namespace
} // namespace window_test
