// The system menu of a window with WS_SYSMENU: Move and Close (Alt+F4), as
// Windows 3.1 gives a dialog box. Each window's menu is made on first use
// and lives until the window goes (forget_system_menu).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace win16::menu {

struct MenuItem {
    UINT id = 0;
    std::string text;        // '&' before the underlined letter, '\t' before the key
    UINT state = MF_ENABLED; // MF_GRAYED and MF_DISABLED bits

    bool enabled() const { return (state & (MF_GRAYED | MF_DISABLED)) == 0; }
    bool grayed() const { return (state & MF_GRAYED) != 0; }
};

// The window's menu, made on first use; 0 for a window without WS_SYSMENU.
HMENU system_menu(HWND hwnd);
// Back to the items it starts with.
void revert_system_menu(HWND hwnd);
// The items of a menu, or null for a handle that is no menu.
std::vector<MenuItem>* menu_items(HMENU menu);
// True unless the window's Close item is greyed or disabled: what Alt+F4
// and SC_CLOSE need.
bool close_enabled(HWND hwnd);
// The window is going: its menu goes with it.
void forget_system_menu(HWND hwnd);

} // namespace win16::menu
