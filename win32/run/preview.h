// The live preview that Windows asks for with "/p HWND": the saver's lines
// in a child window over the whole client area of that window, with no
// sound, no password and no input handling. It ends when that window goes.
#pragma once

#include <windows.h>

namespace win32 {

// The exit status: 0 once the preview has ended, 2 when the window given
// is none.
int run_preview(HINSTANCE instance, HWND parent);

} // namespace win32
