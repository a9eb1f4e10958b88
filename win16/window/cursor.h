// The cursor: its shape handle and ShowCursor count. The host shows one
// arrow; what the layer tells it is whether a cursor is to be seen at all,
// which it is not while SetCursor(NULL) is in force or the count is below 0.
#pragma once

#include <windows.h>

namespace win16::window {

struct CursorState {
    HCURSOR current = 0;
    int show_count = 0;
    bool host_shown = true; // what the host was last told
};

// The cursor of a standard IDC_ id (LoadCursor(NULL, ...)), 0 for another id.
HCURSOR standard_cursor(WORD id);
// Sets the shape; the previous one.
HCURSOR set_cursor(HCURSOR cursor);
// Tells the host whether to show the cursor, when that changed.
void update_host_cursor();

} // namespace win16::window
