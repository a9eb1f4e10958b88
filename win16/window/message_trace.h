// How the trace writes the lParam of a message that the program sends,
// posts or passes on. An address differs from run to run, so a pointer is
// written "ptr"; the text that a message carries is written quoted, or
// "***" when it is given to a password edit; any other lParam as its number.
#pragma once

#include "core/trace.h"

#include <windows.h>

#include <string>

namespace win16::window {

trace::Raw lparam_arg(HWND hwnd, UINT message, LPARAM lParam);

// A MSG as the trace writes it: {hwnd, message, wParam, lParam}, or 0. Keys
// and characters for a password edit are written "***": they would spell it.
std::string msg_text(const MSG* msg);

// The same, built only while there is a trace to write it to.
inline trace::Raw traced_lparam(HWND hwnd, UINT message, LPARAM lParam) {
    return trace::enabled() ? lparam_arg(hwnd, message, lParam) : trace::Raw{};
}

} // namespace win16::window
