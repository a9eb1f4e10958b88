// What the dialog manager asks of a dialog's controls.
#pragma once

#include <windows.h>

#include <string>

namespace win16::dialog {

// The control of dlg with this id (ids compare as 16-bit numbers); 0 for none.
HWND dialog_item(HWND dlg, int id);
// The control of dlg (a direct child) that w is or lies within; 0 if none.
HWND dialog_child(HWND dlg, HWND w);
// WM_GETDLGCODE of a control; msg is the key message it is asked about, if any.
UINT dialog_code(HWND control, const MSG* msg = nullptr);
// The control's text, through WM_GETTEXTLENGTH and WM_GETTEXT.
std::string control_text(HWND control);

} // namespace win16::dialog
