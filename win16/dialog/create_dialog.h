// Making a dialog window from its template.
#pragma once

#include "dialog/dialog.h"
#include "resources/dialog_template.h"

#include <windows.h>

namespace win16::dialog {

// The dialog window, hidden, with its font (WM_SETFONT to the dialog), its
// controls in template order (each given the font), WM_INITDIALOG (wParam
// the first tab stop, lParam param) and the focus as its result asks; shown
// at once when the template has WS_VISIBLE and the dialog has not ended.
// 0 when the window or one of its controls cannot be made.
//
// The template's position is that of the client area, relative to the
// owner's client area (to the screen without an owner or with DS_ABSALIGN);
// the dialog is moved as far as needed to lie on the screen. A dialog owned
// by a topmost window is topmost, so that it shows above its owner.
HWND create_dialog(const resources::DialogTemplate& tpl, HINSTANCE instance, HWND owner,
                   Procedure proc, LPARAM param);

} // namespace win16::dialog
