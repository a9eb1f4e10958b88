// Drawing of scroll bars in the Windows 3.1 look, and the pieces of it that
// the combo box's button shares: raised grey boxes and black arrows.
#pragma once

#include "controls/scrollbar_layout.h"
#include "gdi/geometry.h"

#include <windows.h>

#include <map>

namespace win16::controls {

// Fills in system colours through a device context; the brushes it makes
// go with it.
class ControlCanvas {
  public:
    explicit ControlCanvas(HDC dc) : dc_(dc) {}
    ~ControlCanvas();
    ControlCanvas(const ControlCanvas&) = delete;
    ControlCanvas& operator=(const ControlCanvas&) = delete;

    HDC dc() const { return dc_; }
    void fill(const Rect& r, int colour);
    void fill(const Rect& r, HBRUSH brush);
    void frame(const Rect& r, int colour);
    // A grey button face inside its black lines: lit at the top and left,
    // shaded at the bottom and right, or flat and shaded at the top and left
    // when pushed.
    void button_face(const Rect& face, bool pushed);
    // A solid triangle of the given width (odd) pointing up or down, its
    // wide side on row y.
    void triangle(int centre_x, int y, int width, bool up, int colour);

  private:
    HBRUSH brush(int colour);

    HDC dc_;
    std::map<int, HBRUSH> brushes_;
};

// WM_CTLCOLOR to the control's parent, with the window colours set in dc
// first, as Windows 3.1 asks: the brush it answers, or 0.
HBRUSH parent_brush(HWND control, HDC dc, WORD type);

enum class Arrow { Up, Down };

// An arrow box's face (inside its black lines) with its arrow: a triangle
// on a short stem where there is room for one.
void paint_arrow_face(ControlCanvas& canvas, const Rect& face, Arrow arrow, bool pushed,
                      bool enabled);

struct ScrollLook {
    ScrollPart pushed = ScrollPart::None; // drawn pressed while the mouse holds it
    bool enabled = true;
    HBRUSH track = 0; // 0: COLOR_SCROLLBAR
};

void paint_scroll_bar(ControlCanvas& canvas, const ScrollLayout& layout, const ScrollLook& look);

} // namespace win16::controls
