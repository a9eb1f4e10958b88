// One tick of a full-screen saver window: WM_TIMER through the message
// loop, three 1000-pixel lines drawn and the three drawn ten ticks before
// erased through GetDC/MoveTo/LineTo/ReleaseDC, and the changed part of the
// screen presented to a host that copies it to a buffer of its own. The
// cost should hardly depend on the size of the screen.
#include "gdi/surface.h"
#include "host/host.h"
#include "window/state.h"

#include "tick_window.h"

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

void BM_WindowTick(benchmark::State& state) {
    int width = static_cast<int>(state.range(0));
    int height = static_cast<int>(state.range(1));
    CopyingHost host(width, height);
    win16::window::Session session(host);
    tick_window::TickWindow window(width, height);
    MSG msg;
    // The first paint, and enough ticks for the trail to fill.
    for (int i = 0; i < tick_window::trail + 2; ++i) {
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
}

BENCHMARK(BM_WindowTick)->Args({640, 480})->Args({1920, 1080})->Args({3840, 2160});

} // namespace
