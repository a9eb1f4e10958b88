// Making and destroying windows.
#pragma once

#include <windows.h>

namespace win16::window {

HWND create_window(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y,
                   int cx, int cy, HWND parent, HMENU menu, HINSTANCE instance, void* param);
// False for a window that is gone, the desktop, or one already being destroyed.
bool destroy_window(HWND hwnd);

} // namespace win16::window
