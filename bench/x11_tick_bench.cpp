// One live tick on an X display: the saver's three lines drawn and three
// erased through the window system and the X11 host, then the server's work
// waited for, with the caches as cold as 25 ms of other work leaves them.
// Wall time is the figure: the X server's part runs in its own process.
#include "host/x11/x11_host.h"
#include "window/state.h"

#include "support/x11_desktop.h"
#include "tick_window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the rest of a 25 ms tick does to the caches.
void chill_caches() {
    static std::vector<char> other(64 << 20);
    for (size_t i = 0; i < other.size(); i += 64)
        other[i] = static_cast<char>(other[i] + 1);
    benchmark::DoNotOptimize(other.data());
}

void BM_LiveTickOnX(benchmark::State& state) {
    int width = static_cast<int>(state.range(0));
    int height = static_cast<int>(state.range(1));
    if (!testing_support::on_path("Xvfb")) {
        state.SkipWithError("Xvfb is not installed");
        return;
    }
    testing_support::XDesktop server;
    if (std::string why = server.start({width, height, 1, false}); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    setenv("DISPLAY", server.display().c_str(), 1);
    std::string error;
    // The root stands for the screen: no grabs, nothing of its own to map.
    auto host = win16::x11::X11Host::create(win16::HostMode::Fullscreen,
                                            {win16::HostTarget::Kind::Root, 0}, error);
    if (!host) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        win16::window::Session session(*host);
        tick_window::TickWindow window(width, height);
        for (int i = 0; i < tick_window::trail + 2; ++i)
            window.tick();
        XSync(host->display(), False);
        for (auto _ : state) {
            state.PauseTiming();
            chill_caches();
            state.ResumeTiming();
            window.tick();
            host->present({});
            XSync(host->display(), False);
        }
    }
    host.reset();
}

BENCHMARK(BM_LiveTickOnX)->Args({1920, 1080})->Args({3840, 2160})->UseRealTime();

} // namespace
