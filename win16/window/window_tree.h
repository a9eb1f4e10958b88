// The windows by handle, and how they hang together: the desktop at the
// root, top-level windows as its children, child windows below them.
// Sibling lists are in z-order, top first.
//
// A Window* stays valid until that window is removed; anything that calls
// into a window procedure may remove windows, so look windows up again by
// handle after every such call.
#pragma once

#include "core/handle_table.h"
#include "window/window.h"

#include <memory>
#include <vector>

namespace win16::window {

class WindowTree {
  public:
    WindowTree();

    Window* find(HWND hwnd);
    Window& desktop() { return *desktop_; }
    bool is_desktop(const Window& w) const { return &w == desktop_; }

    // Gives the window its handle; 0 when no handle is left. Not yet linked.
    HWND add(std::unique_ptr<Window> w);
    // Unlinks and forgets the window; its handle dies.
    void remove(HWND hwnd);

    // The parent, or the desktop for a top-level window.
    Window& parent_of(const Window& w);
    // The top-level window that w belongs to (w itself if it is one).
    Window& top_level(Window& w);
    // True when w is ancestor or lies below it.
    bool within(HWND w, HWND ancestor);
    // w and all its ancestors have WS_VISIBLE.
    bool shown(const Window& w);

    // Calls f(Window&) for every window below root, parents before their
    // children, top of the z-order first. f must not add or remove windows.
    template <class F> void walk(Window& root, F&& f) {
        for (HWND child : root.children)
            if (Window* c = find(child)) {
                f(*c);
                walk(*c, f);
            }
    }
    template <class F> void walk(F&& f) { walk(*desktop_, f); }

    // The handles of every window below root in walk order (safe to use
    // across calls into window procedures).
    std::vector<HWND> handles(Window& root);

    // Drops every window but the desktop.
    void clear();

  private:
    HandleTable<std::unique_ptr<Window>> table_;
    Window* desktop_ = nullptr;
};

} // namespace win16::window
