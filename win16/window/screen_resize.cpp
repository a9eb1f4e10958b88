/*
 * Puts the new size on the desktop first, then stretches the windows that filled the old one, and
 * last repaints the added strips, so that both later steps work against the new screen.
 */
#include "window/screen_resize.h"

#include "window/paint.h"
#include "window/state.h"
#include "window/window_pos.h"

#include <vector>

namespace win16::window {

void screen_resized(const Rect& screen) {
    Window& desktop = state().tree.desktop();
    const Rect before = desktop.window_rect;
    if (before == screen)
        return;
    desktop.window_rect = desktop.client_rect = screen;
    // A copy, since set_window_pos can reach window procedures that change the child list.
    for (HWND h : std::vector<HWND>(desktop.children)) {
        Window* w = state().tree.find(h);
        if (w && w->window_rect == before)
            set_window_pos(h, 0, screen.left, screen.top, screen.width(), screen.height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The new strips at the right and at the bottom.
    for (const Rect& strip : {Rect{before.right, screen.top, screen.right, screen.bottom},
                              Rect{screen.left, before.bottom, before.right, screen.bottom}})
        if (Rect part = strip.intersect(screen); !part.empty())
            repaint_screen(part);
}

} // namespace win16::window
