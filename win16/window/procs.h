// Calling window procedures.
#pragma once

#include <windows.h>

namespace win16::window {

// SendMessage inside the layer: the window's procedure, 0 for a window that is gone.
LRESULT send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Calls proc; while a procedure of the program runs, its calls are traced.
LRESULT call_proc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Procedures of the layer (its controls, DefWindowProc): calls into them are
// not calls into the program.
void mark_layer_proc(WNDPROC proc);

// GWL_WNDPROC: a 32-bit number that stands for proc, and back. from_long
// also takes the low 32 bits of an export of module (a procedure cast to
// LONG), and a number cast to a pointer; null for anything else.
LONG proc_to_long(WNDPROC proc);
WNDPROC proc_from_long(LONG value, HINSTANCE module);
// CallWindowProc's argument: a procedure, or a number from proc_to_long.
WNDPROC proc_from_pointer(WNDPROC proc);

} // namespace win16::window
