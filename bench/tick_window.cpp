/*
 * Animates three lines in a popup window to give benchmarks a steady drawing load. The constructor
 * fills one shared record with the size and pens, then creates the window whose procedure reads
 * it. Each WM_TIMER draws the current lines, blacks out those of an earlier tick and counts up.
 * End points are computed from the tick number, so no history is stored. Because the record is
 * shared, only one window can be in use at a time.
 */
#include "tick_window.h"

#include <algorithm>

namespace tick_window {
namespace {

struct Lines {
    int width = 0;
    int height = 0;
    int tick = 0;
    std::array<HPEN, 3> pens{};
    HPEN eraser = 0;

    // Line i of tick t: 1000 pixels along x where the screen allows it.
    void ends(int i, int t, POINT& from, POINT& to) const {
        int length = std::min(1000, width - 1);
        int rise = std::min(150, height - 1);
        int span_x = std::max(1, width - length);
        int span_y = std::max(1, height - rise);
        from.x = static_cast<INT>((t * 3 + i * 97) % span_x);
        from.y = static_cast<INT>((t * 2 + i * 131) % span_y);
        to.x = static_cast<INT>(from.x + length);
        to.y = static_cast<INT>(from.y + rise);
    }
};
Lines lines;

LRESULT CALLBACK TickProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ERASEBKGND)
        return 0;
    if (msg != WM_TIMER)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    Lines& l = lines;
    HDC dc = GetDC(hwnd);
    HGDIOBJ saved = SelectObject(dc, l.pens[0]);
    POINT a, b;
    for (int i = 0; i < 3; ++i) {
        SelectObject(dc, l.pens[static_cast<size_t>(i)]);
        l.ends(i, l.tick, a, b);
        MoveTo(dc, a.x, a.y);
        LineTo(dc, b.x, b.y);
    }
    SelectObject(dc, l.eraser);
    // Until the trail has filled there is nothing to erase, and a negative tick could give
    // negative start points through the remainder.
    for (int i = 0; i < 3 && l.tick >= trail; ++i) {
        l.ends(i, l.tick - trail, a, b);
        MoveTo(dc, a.x, a.y);
        LineTo(dc, b.x, b.y);
    }
    SelectObject(dc, saved);
    ReleaseDC(hwnd, dc);
    ++l.tick;
    return 0;
}

} // namespace

TickWindow::TickWindow(int width, int height) {
    lines = {};
    lines.width = width;
    lines.height = height;
    lines.pens = {CreatePen(PS_SOLID, 1, RGB(255, 0, 0)), CreatePen(PS_SOLID, 1, RGB(0, 255, 0)),
                  CreatePen(PS_SOLID, 1, RGB(0, 0, 255))};
    lines.eraser = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));

    WNDCLASS wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = TickProc;
    wc.hInstance = 1;
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszClassName = "Tick";
    RegisterClass(&wc);
    hwnd_ = CreateWindowEx(WS_EX_TOPMOST, "Tick", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, 0,
                           0, 1, nullptr);
    SetTimer(hwnd_, 200, 25, nullptr);
}

TickWindow::~TickWindow() {
    // The window goes first, since its procedure uses the pens.
    DestroyWindow(hwnd_);
    UnregisterClass("Tick", 1);
    for (HPEN pen : lines.pens)
        DeleteObject(pen);
    DeleteObject(lines.eraser);
}

void TickWindow::tick() {
    SendMessage(hwnd_, WM_TIMER, 200, 0);
}

} // namespace tick_window
