// The dialog manager's keyboard: IsDialogMessage.
#pragma once

#include <windows.h>

namespace win16::dialog {

// False when msg is not for dlg or one of its controls. Otherwise the
// message has been handled: taken as a dialog key, or translated and
// dispatched; true.
bool is_dialog_message(HWND dlg, MSG& msg);

// A click of the left button in the middle of a control, as the mouse gives it.
void click_control(HWND control);

} // namespace win16::dialog
