// System metrics and colours of Windows 3.1 on a VGA display, the screen
// size being the host's.
#pragma once

#include <windows.h>

namespace win16::window {

// GetSystemMetrics without the trace; 0 for an index Windows 3.1 does not have.
int metric(int index);
// GetSysColor without the trace; 0 for an unknown index.
COLORREF sys_color(int index);

constexpr unsigned double_click_ms = 500;

} // namespace win16::window
