// One tick of a full-screen saver window: WM_TIMER through the message
// loop, three 1000-pixel lines drawn and the three drawn ten ticks before
// erased through GetDC/MoveTo/LineTo/ReleaseDC, and the changed part of the
// screen presented to a host that copies it to a buffer of its own. The
// cost should hardly depend on the size of the screen.
#include "gdi/surface.h"
#include "host/host.h"
#include "window/state.h"

#include <windows.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

class CopyingHost : public win16::SoftwareHost {
  public:
    CopyingHost(int width, int height)
        : screen_(width, height), copy_(static_cast<size_t>(width) * height) {}

    win16::Size screen_size() const override { return {screen_.width(), screen_.height()}; }
    win16::Surface& screen() override { return screen_; }
    void present(std::span<const win16::Rect> changed) override {
        for (const win16::Rect& r : changed) {
            for (int y = r.top; y < r.bottom; ++y)
                std::memcpy(&copy_[static_cast<size_t>(y) * screen_.width() + r.left],
                            screen_.row(y) + r.left, static_cast<size_t>(r.width()) * 4);
            copied += static_cast<uint64_t>(r.width()) * r.height();
        }
    }
    std::optional<win16::HostEvent> wait_event(uint64_t deadline) override {
        now = std::max(now, deadline);
        return std::nullopt;
    }
    uint64_t now_ms() const override { return now; }
    long long calendar_seconds() const override { return 0; }
    void show_cursor(bool) override {}
    win16::Point cursor_pos() const override { return {}; }
    void set_cursor_pos(win16::Point) override {}
    void draw_desktop(win16::Surface& s) override { s.fill(s.bounds(), 0x00008080); }
    win16::AudioOutput* audio() override { return nullptr; }
    void set_fullscreen(bool) override {}

    uint64_t now = 0;
    uint64_t copied = 0;

  private:
    win16::Surface screen_;
    std::vector<uint32_t> copy_;
};

constexpr int trail = 10;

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
Lines* g_lines = nullptr;

LRESULT CALLBACK TickProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ERASEBKGND)
        return 0;
    if (msg != WM_TIMER)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    Lines& l = *g_lines;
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

void BM_WindowTick(benchmark::State& state) {
    int width = static_cast<int>(state.range(0));
    int height = static_cast<int>(state.range(1));
    CopyingHost host(width, height);
    win16::window::Session session(host);
    Lines lines;
    lines.width = width;
    lines.height = height;
    lines.pens = {CreatePen(PS_SOLID, 1, RGB(255, 0, 0)), CreatePen(PS_SOLID, 1, RGB(0, 255, 0)),
                  CreatePen(PS_SOLID, 1, RGB(0, 0, 255))};
    lines.eraser = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    g_lines = &lines;

    WNDCLASS wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = TickProc;
    wc.hInstance = 1;
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszClassName = "Tick";
    RegisterClass(&wc);
    HWND hwnd = CreateWindowEx(WS_EX_TOPMOST, "Tick", "", WS_POPUP | WS_VISIBLE, 0, 0, width,
                               height, 0, 0, 1, nullptr);
    SetTimer(hwnd, 200, 25, nullptr);
    MSG msg;
    // The first paint, and enough ticks for the trail to fill.
    for (int i = 0; i < trail + 2; ++i) {
        GetMessage(&msg, 0, 0, 0);
        DispatchMessage(&msg);
    }
    uint64_t copied_before = host.copied;
    for (auto _ : state) {
        GetMessage(&msg, 0, 0, 0);
        DispatchMessage(&msg);
    }
    state.counters["presented_px_per_tick"] = benchmark::Counter(
        static_cast<double>(host.copied - copied_before) / static_cast<double>(state.iterations()));

    DestroyWindow(hwnd);
    for (HPEN pen : lines.pens)
        DeleteObject(pen);
    DeleteObject(lines.eraser);
    g_lines = nullptr;
}

BENCHMARK(BM_WindowTick)->Args({640, 480})->Args({1920, 1080})->Args({3840, 2160});

} // namespace
