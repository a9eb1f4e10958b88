// The brushes of the system colours that DefWindowProc hands out. Windows
// keeps one of each for as long as it runs; so does the layer, making each
// on first use, so that a program may keep using what it was given.
#pragma once

#include <windows.h>

namespace win16::window {

// A solid brush of GetSysColor(index); 0 when no brush can be made.
HBRUSH sys_colour_brush(int index);

} // namespace win16::window
