// The window class of dialog boxes, "#32770", and its procedure, which does
// what DefDlgProc does: the dialog's own procedure first, then the dialog
// manager's default processing (default_processing.cpp).
#pragma once

#include <windows.h>

namespace win16::dialog {

inline constexpr const char* dialog_class_name = "#32770";

// The extra bytes of a dialog window: DWL_MSGRESULT at 0, DWL_USER at 8,
// and the dialog manager's serial number of the window's record at 12.
inline constexpr int serial_offset = 12;
inline constexpr int dialog_extra_bytes = 16;

LRESULT CALLBACK dialog_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Registers the class for this session, unless it is there.
void ensure_dialog_class();

// The dialog manager's part of a message that the dialog's procedure left to it.
LRESULT default_processing(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace win16::dialog
