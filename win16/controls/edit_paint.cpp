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
    auto run = [&](size_t from, size_t to) {
        from = std::max(from, first);
        to = std::min(to, last);
        if (to > from)
            TextOut(dc, static_cast<INT>(view.x_of(shown, from)), static_cast<INT>(top),
                    shown.data() + from, static_cast<INT>(to - from));
    };

    // Windows 3.1 draws the text of a disabled edit in grey, on the usual field.
    SetBkMode(dc, OPAQUE);
    if (!picture.enabled)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    size_t start = std::min(picture.highlight_start, picture.highlight_end);
    size_t end = std::max(picture.highlight_start, picture.highlight_end);
    if (start == end) {
        run(first, shown.size());
    } else {
        run(first, start);
        run(end, shown.size());
        COLORREF text = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        COLORREF back = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
        run(start, end);
        SetTextColor(dc, text);
        SetBkColor(dc, back);
    }

    // The caret: a one-pixel bar in the gap before its character, inverted
    // as the Windows caret is.
    if (picture.caret) {
        int x = view.x_of(shown, *picture.caret) - 1;
        RECT bar{static_cast<INT>(x), static_cast<INT>(top), static_cast<INT>(x + 1),
                 static_cast<INT>(top + view.line_height())};
        InvertRect(dc, &bar);
    }
}

} // namespace win16::controls
