/*
 * Derives a window's frame from its style bits and uses that one description to place the client
 * area, answer hit tests and draw. frame_of() gives the thickness and the caption height;
 * client_from_window(), hit_test() and paint_frame() all measure with them, so a change there
 * moves the three together. Hit tests take screen points, while drawing counts from the window's
 * top left corner.
 */
#include "window/nonclient.h"

#include "window/metrics.h"
#include "window/rects.h"
#include "window/state.h"

namespace win16::window {
namespace {

constexpr int line = 1; // the black lines of a frame

// Paints through a device context with brushes made for the occasion.
class Painter {
  public:
    // The device context stays the caller's, to be closed after the last drawing call.
    explicit Painter(HDC dc) : dc_(dc) {}
    void fill(const Rect& r, int colour) {
        HBRUSH brush = CreateSolidBrush(sys_color(colour));
        RECT rc = to_rect(r);
        FillRect(dc_, &rc, brush);
        DeleteObject(brush);
    }
    void frame(const Rect& r, int colour) {
        HBRUSH brush = CreateSolidBrush(sys_color(colour));
        RECT rc = to_rect(r);
        FrameRect(dc_, &rc, brush);
        DeleteObject(brush);
    }
    void text(const std::string& s, const Rect& r, int colour) {
        SetTextColor(dc_, sys_color(colour));
        SetBkMode(dc_, TRANSPARENT);
        RECT rc = to_rect(r);
        // DT_NOPREFIX shows an ampersand in a title as it is instead of underlining the next
        // letter.
        DrawText(dc_, s.c_str(), -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }

  private:
    HDC dc_;
};

// The system-menu box: a bar like a space bar on grey.
void paint_sysmenu_box(Painter& p, const Rect& box) {
    p.fill(box, COLOR_BTNFACE);
    // The bar is 13 by 4, centred in height: in a box 18 high it starts (18 - 4) / 2 = 7 down. The
    // shadow, one pixel right and down, goes first so that the bar covers all but its edge.
    int x = box.left + 3;
    int y = box.top + (box.height() - 4) / 2;
    p.fill({x + 1, y + 1, x + 14, y + 5}, COLOR_BTNSHADOW);
    p.frame({x, y, x + 13, y + 4}, COLOR_WINDOWFRAME);
    p.fill({x + 1, y + 1, x + 12, y + 3}, COLOR_BTNHIGHLIGHT);
}

} // namespace

Frame frame_of(DWORD style, DWORD ex_style) {
    Frame f;
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so WS_DLGFRAME alone means a dialog frame,
    // and a captioned window goes on to the tests below.
    if ((ex_style & WS_EX_DLGMODALFRAME) || ((style & WS_DLGFRAME) && !(style & WS_BORDER))) {
        f.kind = Frame::Kind::Dialog;
        f.thickness = metric(SM_CXDLGFRAME);
    } else if (style & WS_THICKFRAME) {
        f.kind = Frame::Kind::Sizing;
        f.thickness = metric(SM_CXFRAME);
    } else if (style & WS_BORDER) {
        f.kind = Frame::Kind::Border;
        f.thickness = metric(SM_CXBORDER);
    }
    // Both bits are needed; a test for non-zero would give a caption to every window with
    // WS_BORDER.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        // The top border line and the caption together are SM_CYCAPTION high.
        f.caption = metric(SM_CYCAPTION) - metric(SM_CYBORDER);
        f.sysmenu = (style & WS_SYSMENU) != 0;
    }
    return f;
}

Rect client_from_window(const Rect& window, DWORD style, DWORD ex_style) {
    Frame f = frame_of(style, ex_style);
    Rect r{window.left + f.thickness, window.top + f.thickness + f.caption,
           window.right - f.thickness, window.bottom - f.thickness};
    // A window smaller than its frame gets an empty client area, not a negative one: 6 wide with
    // sides of 4 would end 2 left of its start, so right is raised to left.
    r.right = std::max(r.left, r.right);
    r.bottom = std::max(r.top, r.bottom);
    return r;
}

INT hit_test(const Window& w, Point p) {
    if (!w.window_rect.contains(p))
        return HTNOWHERE;
    if (w.client_rect.contains(p))
        return HTCLIENT;
    Frame f = frame_of(w.style, w.ex_style);
    int x = p.x - w.window_rect.left;
    int y = p.y - w.window_rect.top;
    int width = w.window_rect.width();
    int height = w.window_rect.height();
    int t = f.thickness;
    // With a width of 100 and a thickness of 4, x from 0 to 3 and from 96 to 99 is frame.
    bool in_frame = x < t || y < t || x >= width - t || y >= height - t;
    if (!in_frame) {
        if (f.caption && y < t + f.caption)
            return f.sysmenu && x < t + metric(SM_CXSIZE) ? HTSYSMENU : HTCAPTION;
        return HTNOWHERE;
    }
    if (f.kind != Frame::Kind::Sizing)
        return HTBORDER;
    // Corners reach further along the edge than the frame is thick. With a corner of 18 and a
    // thickness of 4, the point (2, 10) is HTTOPLEFT and (2, 30) is HTLEFT.
    int corner = metric(SM_CXSIZE);
    bool left = x < corner, right = x >= width - corner;
    bool top = y < corner, bottom = y >= height - corner;
    if (y < t)
        return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (y >= height - t)
        return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (x < t)
        return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
    return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
}

void paint_frame(HWND hwnd) {
    Window* w = state().tree.find(hwnd);
    if (!w || !state().tree.shown(*w))
        return;
    Frame f = frame_of(w->style, w->ex_style);
    if (f.kind == Frame::Kind::None && !f.caption)
        return;
    HDC dc = state().dcs.open(hwnd, DcKind::Whole);
    if (!dc)
        return;
    Painter p(dc);
    bool active = w->caption_active;
    Rect all{0, 0, w->window_rect.width(), w->window_rect.height()};
    int t = f.thickness;
    if (t >= line)
        p.frame(all, COLOR_WINDOWFRAME);
    // A band needs room between two black lines. With a thickness of 4 the outer line is at 0, the
    // band at 1 and 2, the inner line at 3; a one-pixel border has the outer line only.
    if (t > 2 * line) {
        int band = f.kind == Frame::Kind::Dialog
                       ? (active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION)
                       : (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
        for (int i = line; i < t - line; ++i)
            p.frame({all.left + i, all.top + i, all.right - i, all.bottom - i}, band);
        p.frame(
            {all.left + t - line, all.top + t - line, all.right - t + line, all.bottom - t + line},
            COLOR_WINDOWFRAME);
    }
    if (f.caption) {
        // The caption height includes the black line below, so the bar is one less.
        int bar = f.caption - line;
        Rect caption{t, t, all.right - t, t + bar};
        p.fill(caption, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        p.fill({caption.left, caption.bottom, caption.right, caption.bottom + line},
               COLOR_WINDOWFRAME);
        Rect title = caption;
        if (f.sysmenu) {
            Rect box{caption.left, caption.top, caption.left + metric(SM_CXSIZE), caption.bottom};
            paint_sysmenu_box(p, box);
            p.fill({box.right, box.top, box.right + line, box.bottom}, COLOR_WINDOWFRAME);
            // The title is centred in what the box leaves, not in the whole bar.
            title.left = box.right + line;
        }
        p.text(w->text, title, active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
    }
    state().dcs.close(dc);
}

} // namespace win16::window
