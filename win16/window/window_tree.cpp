/*
 * Keeps windows in a table that owns them, while the links between them are plain handles: parent
 * upwards, children downwards. Climbs go through find, so a handle whose window is gone ends the
 * climb, or makes parent_of fall back on the desktop. add only gives a handle and leaves linking
 * to the caller; remove undoes both. The constructor and clear each leave a tree holding just a
 * new desktop.
 */
#include "window/window_tree.h"

#include <algorithm>

namespace win16::window {

WindowTree::WindowTree() {
    clear();
}

Window* WindowTree::find(HWND hwnd) {
    auto* slot = table_.get(hwnd);
    return slot ? slot->get() : nullptr;
}

HWND WindowTree::add(std::unique_ptr<Window> w) {
    Window* raw = w.get();
    HWND hwnd = table_.add(std::move(w));
    if (!hwnd)
        return 0; // the table is full, and the window went with the refused slot
    // HWND_TOPMOST and HWND_NOTOPMOST must never name a window.
    while (hwnd == HWND_TOPMOST || hwnd == HWND_NOTOPMOST) {
        auto moved = std::move(*table_.get(hwnd));
        table_.remove(hwnd);
        hwnd = table_.add(std::move(moved));
    }
    raw->handle = hwnd;
    return hwnd;
}

void WindowTree::remove(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w || w == desktop_)
        return;
    auto& siblings = parent_of(*w).children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    // Last, since it destroys w, which parent_of still needed.
    table_.remove(hwnd);
}

Window& WindowTree::parent_of(const Window& w) {
    Window* parent = w.parent ? find(w.parent) : nullptr;
    return parent ? *parent : *desktop_;
}

Window& WindowTree::top_level(Window& w) {
    Window* cur = &w;
    while (cur->parent)
        if (Window* parent = find(cur->parent))
            cur = parent;
        else
            break;
    return *cur;
}

bool WindowTree::within(HWND w, HWND ancestor) {
    // Starts at w itself, so a window is within itself.
    for (Window* cur = find(w); cur; cur = cur->parent ? find(cur->parent) : nullptr)
        if (cur->handle == ancestor)
            return true;
    return false;
}

bool WindowTree::shown(const Window& w) {
    for (const Window* cur = &w; cur; cur = cur->parent ? find(cur->parent) : nullptr)
        if (!cur->visible())
            return false;
    return true;
}

std::vector<HWND> WindowTree::handles(Window& root) {
    std::vector<HWND> out;
    walk(root, [&](Window& w) { out.push_back(w.handle); });
    return out;
}

void WindowTree::clear() {
    // The old desktop goes too, so a reference from desktop() does not outlive this call.
    table_ = {};
    auto desktop = std::make_unique<Window>();
    desktop->style = WS_VISIBLE | WS_CLIPCHILDREN;
    desktop_ = desktop.get();
    add(std::move(desktop));
}

} // namespace win16::window
