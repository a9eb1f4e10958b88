// A dialog box as the dialog manager keeps it, found from its window.
#pragma once

#include "gdi/geometry.h"
#include "gdi/scoped_gdi.h"

#include <windows.h>

namespace win16::dialog {

using gdi::OwnedObject;
using gdi::PaintDc;
using gdi::Selected;
using gdi::WindowDc;

// The procedure of a dialog box that the layer runs itself (message boxes).
class LayerDialog {
  public:
    virtual ~LayerDialog() = default;
    virtual BOOL handle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// Who answers a dialog box's messages first: the program's procedure or the layer's.
struct Procedure {
    DLGPROC program = nullptr;
    LayerDialog* layer = nullptr;
};

struct Dialog {
    HWND hwnd = 0;
    Procedure proc;
    OwnedObject own_font;      // DS_SETFONT's font, deleted with the dialog
    HFONT font = 0;            // what the controls were given; 0: the system font
    Size base_units;           // of that font: MapDialogRect's
    WORD default_id = 0;       // DM_SETDEFID's, else the BS_DEFPUSHBUTTON's at creation
    HWND saved_focus = 0;      // the focus when the dialog was last deactivated
    HWND border_focus = 0;     // the focus when the default border was last placed
    bool moving_focus = false; // the dialog manager is giving a control the focus
    OwnedObject window_brush;
    OwnedObject scrollbar_brush;
    bool ended = false; // EndDialog was called
    INT result = 0;
};

// The dialog of this window, or null.
Dialog* find_dialog(HWND hwnd);
// A record for a window of the dialog class that has just been made.
Dialog& add_dialog(HWND hwnd);
// The window is going: its record and what it owns go too.
void remove_dialog(HWND hwnd);

} // namespace win16::dialog
