#include "controls/edit_paint.h"

#include <algorithm>

namespace win16::controls {

void paint_edit(HDC dc, const EditView& view, const EditPicture& picture, HBRUSH background,
                int width, int height) {
    RECT client{0, 0, static_cast<INT>(width), static_cast<INT>(height)};
    FillRect(dc, &client, background);

    std::string_view shown = picture.shown;
    size_t first = std::min(view.first(), shown.size());
    // Nothing right of the field is drawn: a long text costs no more than a short one.
    size_t last = std::min(shown.size(), view.position_at(shown, width) + 1);
    int top = view.text_top();
    // Characters from..to that show, at their places; in cells, each one
    // drawn alone over `behind` (the highlight), or over the field.
    auto run = [&](size_t from, size_t to, HBRUSH behind) {
        from = std::max(from, first);
        to = std::min(to, last);
        if (to <= from)
            return;
        if (picture.cell.width == 0) {
            TextOut(dc, static_cast<INT>(view.x_of(shown, from)), static_cast<INT>(top),
                    shown.data() + from, static_cast<INT>(to - from));
            return;
        }
        if (behind) {
            RECT cells{static_cast<INT>(view.x_of(shown, from)), static_cast<INT>(top),
                       static_cast<INT>(view.x_of(shown, to)),
                       static_cast<INT>(top + view.line_height())};
            FillRect(dc, &cells, behind);
        }
        // Transparent: a character's own box may reach into the cell before.
        int mode = SetBkMode(dc, TRANSPARENT);
        for (size_t i = from; i < to; ++i)
            TextOut(dc, static_cast<INT>(view.x_of(shown, i) + picture.cell.offset),
                    static_cast<INT>(top), shown.data() + i, 1);
        SetBkMode(dc, mode);
    };

    // Windows 3.1 draws the text of a disabled edit in grey, on the usual field.
    SetBkMode(dc, OPAQUE);
    if (!picture.enabled)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    size_t start = std::min(picture.highlight_start, picture.highlight_end);
    size_t end = std::max(picture.highlight_start, picture.highlight_end);
    if (start == end) {
        run(first, shown.size(), 0);
    } else {
        run(first, start, 0);
        run(end, shown.size(), 0);
        COLORREF text = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        COLORREF back = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
        HBRUSH highlight = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
        run(start, end, highlight);
        DeleteObject(highlight);
        SetTextColor(dc, text);
        SetBkColor(dc, back);
    }

    // The caret: a one-pixel bar at the left edge of its character's cell,
    // inverted as the Windows caret is, so that the character before it
    // keeps the space on its right.
    if (picture.caret) {
        int x = view.x_of(shown, *picture.caret);
        RECT bar{static_cast<INT>(x), static_cast<INT>(top), static_cast<INT>(x + 1),
                 static_cast<INT>(top + view.line_height())};
        InvertRect(dc, &bar);
    }
}

} // namespace win16::controls
