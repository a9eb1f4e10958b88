// GetSystemMenu and EnableMenuItem.
//
// What the program may rely on:
// - GetSystemMenu(hwnd, FALSE) gives the window's system menu, the same
//   handle each time, for a window with WS_SYSMENU; 0 for any other.
//   GetSystemMenu(hwnd, TRUE) puts the items back as they were and gives 0.
// - The menu holds "Move" (SC_MOVE) and "Close" (SC_CLOSE, Alt+F4).
// - EnableMenuItem finds the item by its command (MF_BYCOMMAND) or by its
//   place, from 0 (MF_BYPOSITION), gives it the MF_GRAYED and MF_DISABLED
//   bits of uEnable, and returns the bits it had; -1 when there is no such
//   item or no such menu.
// - A greyed or disabled item cannot be chosen; with Close so, Alt+F4 and
//   WM_SYSCOMMAND SC_CLOSE do nothing in a dialog box.
#include "menu/system_menu.h"

#include "core/handle_table.h"
#include "core/trace.h"
#include "window/state.h"

#include <map>

namespace win16::menu {
namespace {

struct Menu {
    HWND owner = 0;
    std::vector<MenuItem> items;
};

struct Menus {
    HandleTable<Menu> table;
    std::map<HWND, HMENU> by_window;
};

Menus& menus() {
    static Menus m;
    return m;
}

std::vector<MenuItem> default_items() {
    return {{SC_MOVE, "&Move", MF_ENABLED}, {SC_CLOSE, "&Close\tAlt+F4", MF_ENABLED}};
}

bool has_system_menu(HWND hwnd) {
    window::Window* w = window::state().tree.find(hwnd);
    return w && (w->style & WS_SYSMENU);
}

// The window's menu if one was made for it, without making one.
Menu* made_for(HWND hwnd) {
    auto it = menus().by_window.find(hwnd);
    if (it == menus().by_window.end())
        return nullptr;
    Menu* m = menus().table.get(it->second);
    return m && m->owner == hwnd ? m : nullptr;
}

// Menus of windows that went without forget_system_menu.
void drop_orphans() {
    auto& by_window = menus().by_window;
    for (auto it = by_window.begin(); it != by_window.end();) {
        if (window::state().tree.find(it->first)) {
            ++it;
            continue;
        }
        menus().table.remove(it->second);
        it = by_window.erase(it);
    }
}

MenuItem* find_item(HMENU hmenu, UINT id, UINT flags) {
    std::vector<MenuItem>* items = menu_items(hmenu);
    if (!items)
        return nullptr;
    if (flags & MF_BYPOSITION)
        return id < items->size() ? &(*items)[id] : nullptr;
    for (MenuItem& item : *items)
        if (item.id == id)
            return &item;
    return nullptr;
}

} // namespace

HMENU system_menu(HWND hwnd) {
    if (!has_system_menu(hwnd))
        return 0;
    if (made_for(hwnd))
        return menus().by_window[hwnd];
    drop_orphans();
    HMENU handle = menus().table.add(Menu{hwnd, default_items()});
    if (handle)
        menus().by_window[hwnd] = handle;
    return handle;
}

void revert_system_menu(HWND hwnd) {
    if (Menu* m = made_for(hwnd))
        m->items = default_items();
}

std::vector<MenuItem>* menu_items(HMENU menu) {
    Menu* m = menus().table.get(menu);
    return m ? &m->items : nullptr;
}

bool close_enabled(HWND hwnd) {
    Menu* m = made_for(hwnd);
    if (!m)
        return true;
    for (const MenuItem& item : m->items)
        if (item.id == SC_CLOSE)
            return item.enabled();
    return false;
}

void forget_system_menu(HWND hwnd) {
    auto it = menus().by_window.find(hwnd);
    if (it == menus().by_window.end())
        return;
    menus().table.remove(it->second);
    menus().by_window.erase(it);
}

} // namespace win16::menu

using namespace win16;
using namespace win16::menu;

HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL fRevert) {
    trace::Call call("GetSystemMenu", hwnd, fRevert);
    if (fRevert) {
        revert_system_menu(hwnd);
        return call.result(HMENU{0});
    }
    return call.result(system_menu(hwnd));
}

BOOL WINAPI EnableMenuItem(HMENU hmenu, UINT idEnableItem, UINT uEnable) {
    trace::Call call("EnableMenuItem", hmenu, idEnableItem, uEnable);
    MenuItem* item = find_item(hmenu, idEnableItem, uEnable);
    if (!item)
        return call.result(BOOL{-1});
    constexpr UINT bits = MF_GRAYED | MF_DISABLED;
    auto previous = static_cast<BOOL>(item->state & bits);
    item->state = (item->state & ~bits) | (uEnable & bits);
    return call.result(previous);
}
