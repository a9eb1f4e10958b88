// What the layer's modal loops (dialog boxes, message boxes, menus, moving a
// window) do with every message they take, before anything else.
#pragma once

#include <windows.h>

namespace win16::hooks {

// Calls the newest WH_MSGFILTER hook with code (MSGF_*), wParam 0 and a
// pointer to msg; each hook passes it on with DefHookProc. Non-zero: a hook
// took the message, and the loop drops it. 0 when no hook is installed.
LRESULT call_msg_filter(int code, MSG& msg);

} // namespace win16::hooks
