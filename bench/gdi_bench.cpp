// The saver's drawing per tick through the GDI calls: three lines drawn,
// the three of some ticks earlier erased in black, and the changed tiles
// taken for the host. The cost should follow the pixels, not the screen.
#include "gdi/dc.h"
#include "gdi/surface.h"
#include "gdi/surface_device.h"

#include <windows.h>

#include <benchmark/benchmark.h>

#include <array>

namespace {

constexpr int trail = 40;
constexpr int half_length = 500; // each line spans 1000 pixels on its major axis

struct Segment {
    INT x1, y1, x2, y2;
};

// Line i of tick t: 1000 pixels wide, centred, moving down and up over time.
Segment segment(int width, int height, int tick, int line) {
    int cx = width / 2;
    int cy = height / 2;
    int offset = (tick * 3 + line * 70) % 200 - 100;
    int rise = 150 + 100 * line;
    return {static_cast<INT>(cx - half_length), static_cast<INT>(cy - rise / 2 + offset),
            static_cast<INT>(cx + half_length), static_cast<INT>(cy + rise / 2 + offset)};
}

void BM_SaverTick(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    win16::Surface screen(width, height);
    win16::gdi::SurfaceDevice device(screen, [](win16::Surface&) {});
    HDC dc = win16::gdi::create_dc({&device, {0, 0}, win16::Region(screen.bounds())});
    std::array<HPEN, 3> pens{CreatePen(PS_SOLID, 1, RGB(255, 0, 0)),
                             CreatePen(PS_SOLID, 1, RGB(0, 255, 0)),
                             CreatePen(PS_SOLID, 1, RGB(0, 0, 255))};
    HPEN eraser = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));

    int tick = 0;
    size_t rectangles = 0;
    for (auto _ : state) {
        HGDIOBJ saved = 0;
        for (int line = 0; line < 3; ++line) {
            HGDIOBJ displaced = SelectObject(dc, pens[static_cast<size_t>(line)]);
            if (!saved)
                saved = displaced;
            Segment s = segment(width, height, tick, line);
            MoveTo(dc, s.x1, s.y1);
            LineTo(dc, s.x2, s.y2);
        }
        SelectObject(dc, eraser);
        for (int line = 0; line < 3; ++line) {
            Segment s = segment(width, height, tick - trail, line);
            MoveTo(dc, s.x1, s.y1);
            LineTo(dc, s.x2, s.y2);
        }
        SelectObject(dc, saved);
        std::vector<win16::Rect> changed = screen.dirty().take();
        rectangles += changed.size();
        benchmark::DoNotOptimize(changed.data());
        ++tick;
    }
    state.counters["rects/tick"] =
        benchmark::Counter(static_cast<double>(rectangles) / static_cast<double>(tick));

    win16::gdi::delete_dc(dc);
    for (HPEN pen : pens)
        DeleteObject(pen);
    DeleteObject(eraser);
}
BENCHMARK(BM_SaverTick)->Args({640, 480})->Args({1920, 1080})->Args({3840, 2160});

// One line between end points far off the screen, as a bounce at the edge
// of the 16-bit range would draw it: only the visible span is walked.
void BM_FarAwayLine(benchmark::State& state) {
    win16::Surface screen(1920, 1080);
    win16::gdi::SurfaceDevice device(screen, [](win16::Surface&) {});
    HDC dc = win16::gdi::create_dc({&device, {0, 6600}, win16::Region(screen.bounds())});
    SelectObject(dc, GetStockObject(WHITE_PEN));
    for (auto _ : state) {
        MoveTo(dc, -30000, -30000);
        LineTo(dc, 32767, 20000);
        benchmark::DoNotOptimize(screen.dirty().take());
    }
    win16::gdi::delete_dc(dc);
}
BENCHMARK(BM_FarAwayLine);

// A dialog label: a centred line of 8-point text.
void BM_DrawTextLabel(benchmark::State& state) {
    win16::Surface screen(640, 480);
    win16::gdi::SurfaceDevice device(screen, [](win16::Surface&) {});
    HDC dc = win16::gdi::create_dc({&device, {0, 0}, win16::Region(screen.bounds())});
    HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    HGDIOBJ previous = SelectObject(dc, font);
    RECT r{10, 10, 200, 30};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            DrawText(dc, "&Password Protected", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE));
    SelectObject(dc, previous);
    DeleteObject(font);
    win16::gdi::delete_dc(dc);
}
BENCHMARK(BM_DrawTextLabel);

} // namespace
