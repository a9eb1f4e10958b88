// What the BUTTON and STATIC classes share to draw themselves: the paint's
// device context, the control's font, the colours it asks its parent for,
// and brushes and selections that undo themselves.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace win16::controls {

// BeginPaint ... EndPaint.
class PaintScope {
  public:
    explicit PaintScope(HWND hwnd) : hwnd_(hwnd) { BeginPaint(hwnd, &ps_); }
    ~PaintScope() { EndPaint(hwnd_, &ps_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    HDC dc() const { return ps_.hdc; }

  private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
};

// An object selected into a context while this lives.
class Selection {
  public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~Selection() {
        if (previous_)
            SelectObject(dc_, previous_);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A solid brush of one's own, deleted at the end.
class SolidBrush {
  public:
    explicit SolidBrush(COLORREF colour) : brush_(CreateSolidBrush(colour)) {}
    ~SolidBrush() {
        if (brush_)
            DeleteObject(brush_);
    }
    SolidBrush(const SolidBrush&) = delete;
    SolidBrush& operator=(const SolidBrush&) = delete;

    HBRUSH get() const { return brush_; }

  private:
    HBRUSH brush_;
};

// The font a control draws with (the one WM_SETFONT gave it, else the
// system font), selected while this lives.
class FontSelection : public Selection {
  public:
    FontSelection(HDC dc, HFONT font) : Selection(dc, font ? font : GetStockObject(SYSTEM_FONT)) {}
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
    std::optional<SolidBrush> own_;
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
