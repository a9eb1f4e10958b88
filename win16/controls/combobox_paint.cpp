/*
 * Draws the closed field and the rows of the dropped list from plain descriptions of their look,
 * keeping no state between calls. The height functions here also serve the window code, so that
 * layout and drawing agree. Both painters fill the background first, then draw text transparently
 * over it, and put the context's font back at the end. Text without a colour of its own depends on
 * the colour the caller left in the context.
 */
#include "controls/combobox_paint.h"

#include "controls/scrollbar_paint.h"
#include "window/metrics.h"
#include "window/rects.h"

#include <string>

namespace win16::controls {
namespace {

constexpr UINT text_format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
constexpr int text_indent = 2;

HFONT font_or_system(HFONT font) {
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// colour: a system colour, or -1 for the one the context has.
void draw_text(HDC dc, std::string_view text, Rect box, int colour) {
    if (colour >= 0)
        SetTextColor(dc, window::sys_color(colour));
    RECT rc = window::to_rect(box);
    std::string s(text);
    DrawText(dc, s.c_str(), static_cast<INT>(s.size()), &rc, text_format);
}

// The Windows 3.1 combo arrow: a small triangle over a bar.
void paint_combo_arrow(ControlCanvas& canvas, const Rect& face, bool pushed, bool enabled) {
    constexpr int width = 7;
    constexpr int height = 6; // four rows of triangle, a gap, the bar
    // For a face from x 84 to 99, 15 wide, cx is 84 + 7 = 91, and the bar below runs from 88 up to
    // but not including 95: 7 pixels centred on cx.
    int cx = face.left + (face.width() - 1) / 2;
    int top = face.top + (face.height() - height) / 2;
    if (pushed)
        ++cx, ++top;
    int colour = enabled ? COLOR_BTNTEXT : COLOR_BTNSHADOW;
    canvas.triangle(cx, top, width, false, colour);
    canvas.fill({cx - width / 2, top + height - 1, cx + width / 2 + 1, top + height}, colour);
}

} // namespace

int field_height(int cell_height) {
    return cell_height + 7;
}

// A pixel clear above and below the text, as a menu item has, keeps the
// descenders of a row off the focus rectangle and off the list's border.
int list_row_height(int cell_height) {
    return cell_height + 2;
}

int field_button_width() {
    return window::metric(SM_CXVSCROLL);
}

void paint_field(HDC dc, Size size, const FieldLook& look) {
    ControlCanvas canvas(dc);
    Rect all{0, 0, size.width, size.height};
    // A field 100 wide with a button of 17 has its dividing line at x 83 and the face from 84 to
    // 99. A field narrower than the button gives 0, not a negative left edge.
    int button_left = std::max(0, size.width - field_button_width());
    canvas.frame(all, COLOR_WINDOWFRAME);
    canvas.fill({button_left, 0, button_left + 1, size.height}, COLOR_WINDOWFRAME);
    Rect face{button_left + 1, 1, size.width - 1, size.height - 1};
    canvas.button_face(face, look.button_pushed);
    paint_combo_arrow(canvas, face, look.button_pushed, look.enabled);

    Rect text_area{1, 1, button_left, size.height - 1};
    if (look.background)
        canvas.fill(text_area, look.background);
    else
        canvas.fill(text_area, COLOR_WINDOW);
    Rect mark{2, 2, button_left - 1, size.height - 2};
    // A focused field with nothing selected gets no highlight colour, but still gets the focus
    // rectangle below.
    bool highlighted = look.focused && look.enabled;
    if (highlighted && look.has_selection)
        canvas.fill(mark, COLOR_HIGHLIGHT);

    HGDIOBJ old_font = SelectObject(dc, font_or_system(look.font));
    SetBkMode(dc, TRANSPARENT);
    int colour = !look.enabled                       ? COLOR_GRAYTEXT
                 : highlighted && look.has_selection ? COLOR_HIGHLIGHTTEXT
                                                     : -1;
    draw_text(dc, look.text, {mark.left + text_indent, mark.top, mark.right - 1, mark.bottom},
              colour);
    SelectObject(dc, old_font);
    if (highlighted && !mark.empty()) {
        RECT rc = window::to_rect(mark);
        DrawFocusRect(dc, &rc);
    }
}

void paint_list_items(HDC dc, const Rect& area, const ComboItems& items, const ListLook& look) {
    ControlCanvas canvas(dc);
    if (look.background)
        canvas.fill(area, look.background);
    else
        canvas.fill(area, COLOR_WINDOW);
    // The context's text colour, for the rows that are not lit.
    COLORREF text_colour = SetTextColor(dc, 0);
    // SetTextColor returns the colour it replaces, so the 0 set above serves only to read it and
    // is undone at once.
    SetTextColor(dc, text_colour);
    HGDIOBJ old_font = SelectObject(dc, font_or_system(look.font));
    SetBkMode(dc, TRANSPARENT);
    // At least 1, or y would not advance. The last row may reach past the bottom of area.
    int height = std::max(1, look.item_height);
    for (int index = std::max(0, look.top), y = area.top; y < area.bottom && items.valid(index);
         ++index, y += height) {
        Rect row{area.left, y, area.right, y + height};
        // A lit row leaves the highlight's text colour in the context, so each row that is not lit
        // sets the saved one again.
        bool lit = index == look.highlight;
        if (lit)
            canvas.fill(row, COLOR_HIGHLIGHT);
        else
            SetTextColor(dc, text_colour);
        draw_text(dc, *items.text(index), {row.left + text_indent, row.top, row.right, row.bottom},
                  lit ? COLOR_HIGHLIGHTTEXT : -1);
        if (lit) {
            RECT rc = window::to_rect(row);
            DrawFocusRect(dc, &rc);
        }
    }
    SelectObject(dc, old_font);
}

} // namespace win16::controls
