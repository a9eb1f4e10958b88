// How buttons look, in the Windows 3.1 style without 3-D dialogs.
//
// Push button: a black frame with cut corners (two pixels thick for the
// default button) around a light grey face, lit white on the top and left and
// shadowed two pixels on the bottom and right; pressed, the face is flat with
// a shadow on the top and left, and the text moves a pixel down and right.
// Check box: a white square with a black border and a black X when checked,
// the border doubled while pressed. Radio button: the same as a circle with a
// dot. Group box: a black frame whose top edge the caption breaks; inside it
// nothing is painted, since the controls it frames lie below it. The focus
// shows as a dotted rectangle around the text. A disabled button's text is
// grey.
#include "controls/button.h"

#include "controls/button_static_drawing.h"

#include <array>
#include <string>

namespace win16::controls {
namespace {

constexpr int box_size = 12; // check box and radio button
constexpr int box_gap = 4;   // between the box and the text

void fill(HDC dc, const RECT& r, COLORREF colour) {
    gdi::SolidBrush brush(colour);
    FillRect(dc, &r, brush.get());
}

void fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    fill(dc,
         RECT{static_cast<INT>(left), static_cast<INT>(top), static_cast<INT>(right),
              static_cast<INT>(bottom)},
         colour);
}

void frame(HDC dc, const RECT& r, COLORREF colour) {
    gdi::SolidBrush brush(colour);
    FrameRect(dc, &r, brush.get());
}

RECT inset(RECT r, int by) {
    r.left = static_cast<INT>(r.left + by);
    r.top = static_cast<INT>(r.top + by);
    r.right = static_cast<INT>(r.right - by);
    r.bottom = static_cast<INT>(r.bottom - by);
    return r;
}

// Where DrawText puts one line of text in box with these flags.
RECT text_bounds(HDC dc, const std::string& text, const RECT& box, UINT flags) {
    RECT size{0, 0, 0, 0};
    DrawText(dc, text.c_str(), -1, &size, DT_SINGLELINE | DT_CALCRECT);
    int width = size.right, height = size.bottom;
    int x = box.left;
    if (flags & DT_CENTER)
        x = box.left + (box.right - box.left - width) / 2;
    else if (flags & DT_RIGHT)
        x = box.right - width;
    int y = box.top + (box.bottom - box.top - height) / 2;
    return RECT{static_cast<INT>(x), static_cast<INT>(y), static_cast<INT>(x + width),
                static_cast<INT>(y + height)};
}

// The focus rectangle: the text with a pixel to spare, kept inside limit.
void focus_around(HDC dc, RECT text, const RECT& limit) {
    if (text.right <= text.left)
        return;
    RECT r{static_cast<INT>(std::max<int>(text.left - 1, limit.left)),
           static_cast<INT>(std::max<int>(text.top - 1, limit.top)),
           static_cast<INT>(std::min<int>(text.right + 1, limit.right)),
           static_cast<INT>(std::min<int>(text.bottom + 1, limit.bottom))};
    DrawFocusRect(dc, &r);
}

void draw_label(HDC dc, const Button& b, const std::string& text, RECT box, UINT flags) {
    if (!IsWindowEnabled(b.hwnd()))
        grey_text(dc);
    flags |= DT_SINGLELINE | DT_VCENTER;
    DrawText(dc, text.c_str(), -1, &box, flags);
    if (b.has(Button::focused))
        focus_around(dc, text_bounds(dc, text, box, flags), client_rect(b.hwnd()));
}

void paint_push(const Button& b, HDC dc, const RECT& rc, const std::string& text) {
    const COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const int l = rc.left, t = rc.top, r = rc.right, bo = rc.bottom;

    // The frame's corners are cut: the parent's background shows there.
    fill(dc, l + 1, t, r - 1, t + 1, black);
    fill(dc, l + 1, bo - 1, r - 1, bo, black);
    fill(dc, l, t + 1, l + 1, bo - 1, black);
    fill(dc, r - 1, t + 1, r, bo - 1, black);
    int border = 1;
    if (b.is_default()) {
        frame(dc, inset(rc, 1), black);
        border = 2;
    }
    RECT inner = inset(rc, border);
    fill(dc, inner, face);

    const bool pushed = b.has(Button::pushed);
    const int il = inner.left, it = inner.top, ir = inner.right, ib = inner.bottom;
    if (pushed) {
        fill(dc, il, it, ir, it + 1, shadow);
        fill(dc, il, it, il + 1, ib, shadow);
    } else {
        fill(dc, il, it, ir - 1, it + 2, light);
        fill(dc, il, it, il + 2, ib - 1, light);
        fill(dc, il + 1, ib - 2, ir, ib, shadow);
        fill(dc, ir - 2, it + 1, ir, ib, shadow);
    }

    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkMode(dc, TRANSPARENT);
    RECT label = inset(inner, 2);
    if (pushed) {
        label.left = static_cast<INT>(label.left + 1);
        label.top = static_cast<INT>(label.top + 1);
        label.right = static_cast<INT>(label.right + 1);
        label.bottom = static_cast<INT>(label.bottom + 1);
    }
    if (!IsWindowEnabled(b.hwnd()))
        grey_text(dc);
    DrawText(dc, text.c_str(), -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (b.has(Button::focused))
        focus_around(dc, text_bounds(dc, text, label, DT_CENTER), inset(inner, 2));
}

// Where the box goes and where the text goes, for a check box or radio button.
struct BoxLayout {
    RECT box;
    RECT text;
};

BoxLayout lay_out_box(const Button& b, const RECT& rc) {
    int top = rc.top + (rc.bottom - rc.top - box_size) / 2;
    BoxLayout layout{};
    if (b.text_on_left()) {
        int left = rc.right - box_size;
        layout.box = RECT{static_cast<INT>(left), static_cast<INT>(top), static_cast<INT>(rc.right),
                          static_cast<INT>(top + box_size)};
        layout.text = RECT{rc.left, rc.top, static_cast<INT>(left - box_gap), rc.bottom};
    } else {
        layout.box = RECT{rc.left, static_cast<INT>(top), static_cast<INT>(rc.left + box_size),
                          static_cast<INT>(top + box_size)};
        layout.text =
            RECT{static_cast<INT>(rc.left + box_size + box_gap), rc.top, rc.right, rc.bottom};
    }
    return layout;
}

void paint_check_box(const Button& b, HDC dc, const RECT& box) {
    const COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    fill(dc, box, GetSysColor(COLOR_WINDOW));
    frame(dc, box, black);
    if (b.has(Button::pushed))
        frame(dc, inset(box, 1), black);
    if (b.check() == 2) {
        // A three-state box that is neither on nor off.
        fill(dc, inset(box, b.has(Button::pushed) ? 2 : 1), GetSysColor(COLOR_BTNFACE));
    } else if (b.check() == 1) {
        for (int i = 0; i < box_size - 2; ++i) {
            SetPixel(dc, box.left + 1 + i, box.top + 1 + i, black);
            SetPixel(dc, box.right - 2 - i, box.top + 1 + i, black);
        }
    }
}

// The radio button's circle and its dot, a row per string.
constexpr std::array<const char*, box_size> circle = {
    "....####....", "..##....##..", ".#........#.", ".#........#.", "#..........#", "#..........#",
    "#..........#", "#..........#", ".#........#.", ".#........#.", "..##....##..", "....####....",
};
constexpr std::array<const char*, 4> dot = {".##.", "####", "####", ".##."};

void paint_radio(const Button& b, HDC dc, const RECT& box) {
    const COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    const COLORREF white = GetSysColor(COLOR_WINDOW);
    auto outline = [](int x, int y) {
        return x >= 0 && y >= 0 && x < box_size && y < box_size && circle[y][x] == '#';
    };
    for (int y = 0; y < box_size; ++y) {
        std::string row = circle[y];
        size_t first = row.find('#'), last = row.rfind('#');
        for (size_t x = first; x <= last; ++x) {
            int ix = static_cast<int>(x);
            bool ring = outline(ix, y);
            // Pressed, the ring is doubled on its inside.
            if (!ring && b.has(Button::pushed))
                ring = outline(ix - 1, y) || outline(ix + 1, y) || outline(ix, y - 1) ||
                       outline(ix, y + 1);
            SetPixel(dc, box.left + ix, box.top + y, ring ? black : white);
        }
    }
    if (b.check())
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                if (dot[y][x] == '#')
                    SetPixel(dc, box.left + 4 + x, box.top + 4 + y, black);
}

void paint_group(const Button& b, HDC dc, const RECT& rc, const std::string& text,
                 HBRUSH background) {
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    RECT caption{0, 0, 0, 0};
    if (!text.empty())
        DrawText(dc, text.c_str(), -1, &caption, DT_SINGLELINE | DT_CALCRECT);
    int text_height = text.empty() ? tm.tmHeight : caption.bottom;
    RECT edge = rc;
    edge.top = static_cast<INT>(rc.top + text_height / 2);
    frame(dc, edge, GetSysColor(COLOR_WINDOWFRAME));
    if (text.empty())
        return;
    int x = rc.left + std::max<int>(tm.tmAveCharWidth, 4);
    RECT gap{static_cast<INT>(x - 1), rc.top, static_cast<INT>(x + caption.right + 1),
             static_cast<INT>(rc.top + text_height)};
    FillRect(dc, &gap, background);
    if (!IsWindowEnabled(b.hwnd()))
        grey_text(dc);
    RECT at{static_cast<INT>(x), rc.top, static_cast<INT>(x + caption.right),
            static_cast<INT>(rc.top + text_height)};
    DrawText(dc, text.c_str(), -1, &at, DT_SINGLELINE | DT_LEFT | DT_NOCLIP);
}

} // namespace

void paint_button(const Button& b, HDC dc) {
    const RECT rc = client_rect(b.hwnd());
    const std::string text = window_text(b.hwnd());
    FontSelection font(dc, b.font());
    ControlColours colours(b.hwnd(), dc, CTLCOLOR_BTN);

    switch (b.kind()) {
    case Button::Kind::Group: paint_group(b, dc, rc, text, colours.background()); return;
    case Button::Kind::Push:
        FillRect(dc, &rc, colours.background());
        paint_push(b, dc, rc, text);
        return;
    case Button::Kind::Check:
    case Button::Kind::Radio: {
        FillRect(dc, &rc, colours.background());
        BoxLayout layout = lay_out_box(b, rc);
        if (b.kind() == Button::Kind::Check)
            paint_check_box(b, dc, layout.box);
        else
            paint_radio(b, dc, layout.box);
        draw_label(dc, b, text, layout.text, DT_LEFT);
        return;
    }
    }
}

} // namespace win16::controls
