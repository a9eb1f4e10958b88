// Dialog units: a quarter of the font's average character width across, an
// eighth of its height down, as MapDialogRect converts them.
#pragma once

#include "gdi/geometry.h"
#include "resources/dialog_template.h"

#include <windows.h>

namespace win16::dialog {

// a * b / c rounded to the nearest, halves away from 0, as MulDiv; 0 for c = 0.
int mul_div(int a, int b, int c);

// The base units of a font: its average character width and its height.
Size base_units_of(HFONT font);
// The system font's: GetDialogBaseUnits.
Size system_base_units();

// The font of a DS_SETFONT template: its face at its point size on a
// 96-dpi screen, bold as Windows 3.1 makes dialog fonts. 0 when none can be made.
HFONT create_template_font(const resources::DialogTemplate& tpl);

// A rectangle in dialog units, in pixels.
Rect to_pixels(Size base, int x, int y, int cx, int cy);

} // namespace win16::dialog
