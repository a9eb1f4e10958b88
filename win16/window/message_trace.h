// How the trace writes the lParam of a message that the program sends,
// posts or passes on. An address differs from run to run, so a pointer is
// written "ptr"; the text that a message carries is written quoted, or
// "***" when it is given to a password edit; any other lParam as its number.
#pragma once

#include "core/trace.h"

#include <windows.h>

namespace win16::window {

trace::Raw lparam_arg(HWND hwnd, UINT message, LPARAM lParam);

// The same, built only while there is a trace to write it to.
inline trace::Raw traced_lparam(HWND hwnd, UINT message, LPARAM lParam) {
    return trace::enabled() ? lparam_arg(hwnd, message, lParam) : trace::Raw{};
}

} // namespace win16::window
