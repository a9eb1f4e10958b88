// Drawing of the drop-down list combo box in the Windows 3.1 look: the
// field with the selected item and the button with its arrow, and the
// items of the dropped list. Text that is neither highlighted nor greyed
// is drawn in the device context's text colour, which the parent may have
// set in answer to WM_CTLCOLOR.
#pragma once

#include "controls/combo_items.h"
#include "gdi/geometry.h"

#include <windows.h>

#include <string_view>

namespace win16::controls {

struct FieldLook {
    std::string_view text; // the selected item's
    bool has_selection = false;
    bool focused = false;
    bool enabled = true;
    bool button_pushed = false;
    HFONT font = 0;        // 0: the system font
    HBRUSH background = 0; // the parent's for WM_CTLCOLOR, or 0: COLOR_WINDOW
};

// The field's height, and the height of a row of the dropped list, for a
// font whose cells are cell_height high.
int field_height(int cell_height);
int list_row_height(int cell_height);
// The width of the button, its left line included.
int field_button_width();

void paint_field(HDC dc, Size size, const FieldLook& look);

struct ListLook {
    HFONT font = 0;
    int item_height = 1;
    int top = 0; // the first item shown
    int highlight = -1;
    HBRUSH background = 0; // as for the field
};

// The rows from look.top on, filling area (client coordinates).
void paint_list_items(HDC dc, const Rect& area, const ComboItems& items, const ListLook& look);

} // namespace win16::controls
