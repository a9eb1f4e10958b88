#include "menu/system_commands.h"

#include "menu/menu_popup.h"
#include "menu/move_window.h"
#include "menu/system_menu.h"
#include "window/procs.h"
#include "window/state.h"

namespace win16::menu {

bool default_system_command(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    switch (wParam & 0xFFF0) {
    case SC_MOUSEMENU:
        if (system_menu(hwnd))
            track_system_menu(hwnd, false);
        return true;
    case SC_KEYMENU:
        // Only the system menu: a window of the layer has no menu bar.
        if (LOWORD(lParam) == ' ' && system_menu(hwnd))
            track_system_menu(hwnd, true);
        return true;
    case SC_MOVE: {
        Point at{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
        bool by_mouse = (wParam & 0x000F) == HTCAPTION;
        // A window of the desktop's own is dragged by the desktop, as its others are.
        if (HostWindows* desktop = window::state().windows; by_mouse && desktop) {
            desktop->begin_move(hwnd);
            return true;
        }
        track_move(hwnd, by_mouse, at);
        return true;
    }
    default: return false;
    }
}

bool default_nc_button_down(HWND hwnd, WPARAM hit, LPARAM lParam) {
    switch (hit) {
    case HTSYSMENU:
        window::send(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU, lParam);
        return true;
    case HTCAPTION: window::send(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam); return true;
    default: return false;
    }
}

} // namespace win16::menu
