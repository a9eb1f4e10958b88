// The window system's state, and the one place to reach it.
//
// A Session ties it to a host: until one starts there is no screen, so
// windows cannot be created and the loop has nothing to wait on; calls that
// need a screen fail.
#pragma once

#include "host/host.h"
#include "window/activation.h"
#include "window/cursor.h"
#include "window/dc.h"
#include "window/desktop_windows.h"
#include "window/input.h"
#include "window/queue.h"
#include "window/timers.h"
#include "window/window_class.h"
#include "window/window_tree.h"

#include <cstdint>
#include <memory>

namespace win16::window {

struct WindowSystem {
    Host* host = nullptr;
    bool fullscreen = false;        // what the host was last told
    HostWindows* windows = nullptr; // the host's windows for the top-level ones, if it has them

    WindowTree tree;
    ClassRegistry classes;
    MessageQueue queue;
    TimerList timers;
    InputState input;
    FocusState focus;
    DcList dcs;
    CursorState cursor;
    DesktopWindows desktop_windows;
};

WindowSystem& state();

// The host's screen; null without a session.
gdi::Device* screen();
// The host's clock, or the process's own without a session.
uint64_t now_ms();

// Ties the window system to a host for its lifetime: the screen shows the
// desktop at the start. At the end, windows, classes, timers and
// messages that are left are dropped without messages to them.
class Session {
  public:
    explicit Session(Host& host);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

} // namespace win16::window
