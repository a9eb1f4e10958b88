// What the BUTTON and STATIC classes share to draw themselves: the paint's
// device context, the control's font, the colours it asks its parent for,
// and the font selected while drawing.
#pragma once

#include "gdi/scoped_gdi.h"

#include <windows.h>

#include <optional>
#include <string>

namespace win16::controls {

// The font a control draws with (the one WM_SETFONT gave it, else the
// system font), selected while this lives.
class FontSelection : public gdi::Selected {
  public:
    FontSelection(HDC dc, HFONT font) : Selected(dc, font ? font : GetStockObject(SYSTEM_FONT)) {}
};

// WM_CTLCOLOR: the parent sets the context's text and background colours
// and answers with the brush to fill the control with. The context starts
// with COLOR_WINDOWTEXT on COLOR_WINDOW, and a COLOR_WINDOW brush stands
// in when the parent answers none.
class ControlColours {
  public:
    ControlColours(HWND control, HDC dc, WORD type);

    HBRUSH background() const { return parent_brush_ ? parent_brush_ : own_->get(); }

  private:
    HBRUSH parent_brush_ = 0;
    std::optional<gdi::SolidBrush> own_;
};

// Greyed text of a disabled control.
inline void grey_text(HDC dc) {
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
}

std::string window_text(HWND hwnd);
RECT client_rect(HWND hwnd);
// Paints the whole control again at once (nothing happens while it is hidden).
void repaint_now(HWND hwnd);

} // namespace win16::controls
