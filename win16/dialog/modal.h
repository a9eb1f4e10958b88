// Running a dialog box modally.
#pragma once

#include "dialog/dialog.h"
#include "resources/dialog_template.h"

#include <windows.h>

namespace win16::dialog {

// Makes the dialog and runs it until EndDialog; the value given to
// EndDialog, or -1 when the dialog cannot be made. Nested calls nest.
INT run_modal_dialog(const resources::DialogTemplate& tpl, HINSTANCE instance, HWND owner,
                     Procedure proc, LPARAM param);

} // namespace win16::dialog
