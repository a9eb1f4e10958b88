// The system menu on the screen: a popup under the system-menu box.
#pragma once

#include <windows.h>

namespace win16::menu {

// Shows hwnd's system menu and runs it until an item is chosen or the menu
// is dismissed; a chosen item is posted to hwnd as WM_SYSCOMMAND with its
// id. by_keyboard: opened with Alt+Space, the first item highlighted; else
// by a press of the mouse on the box, and a release over an item chooses it.
//
// Keys: Up and Down move the highlight, Enter chooses, Escape dismisses, a
// letter chooses the item it is underlined in. Mouse: the highlight follows
// it over the items; a release over an item chooses it; a press outside
// the menu dismisses it. A greyed or disabled item is never chosen.
// While the menu runs, the WH_MSGFILTER hooks see each message with
// MSGF_MENU, and other windows' messages keep moving.
void track_system_menu(HWND hwnd, bool by_keyboard);

} // namespace win16::menu
