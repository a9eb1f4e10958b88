/*
 * Holds the one WindowSystem and ties it to a host. A Session empties it at both ends and sets the
 * host in between; screen and now_ms look the host up on each call.
 */
#include "window/state.h"

#include <chrono>

namespace win16::window {
namespace {

void reset(WindowSystem& s) {
    s.dcs.clear();
    s.tree.clear();
    s.classes.clear();
    s.queue.clear();
    s.timers.clear();
    s.input.clear();
    s.focus = {};
    s.cursor = {};
    s.fullscreen = false;
    s.desktop_windows.clear();
    s.windows = nullptr;
    s.host = nullptr;
}

} // namespace

WindowSystem& state() {
    static WindowSystem s;
    return s;
}

gdi::Device* screen() {
    return state().host ? &state().host->device() : nullptr;
}

uint64_t now_ms() {
    if (state().host)
        return state().host->now_ms();
    // Set by the first call that finds no host, so this clock starts near 0 and its times don't
    // compare with a host's.
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
}

Session::Session(Host& host) {
    WindowSystem& s = state();
    reset(s);
    s.host = &host;
    s.windows = host.windows();
    Window& desktop = s.tree.desktop();
    desktop.window_rect = desktop.client_rect = host.device().bounds();
    desktop.proc = DefWindowProc;
}

Session::~Session() {
    // This clears the host too, so screen() gives null from here on.
    reset(state());
}

} // namespace win16::window
