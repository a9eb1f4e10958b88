// Top-level windows as windows of the host's desktop (see HostWindows).
//
// Each top-level window draws into a WindowDevice of its own, so that what
// the host shows of it is that window alone. Before the loop waits, the host
// is told what changed since it was last told (windows shown, hidden, moved,
// renamed, enabled; the active window) and is given the pixels that changed.
// What the desktop does (a move, the focus, a close) comes back as events.
#pragma once

#include "gdi/window_device.h"
#include "host/host_windows.h"
#include "window/window.h"

#include <map>
#include <memory>
#include <vector>

namespace win16::window {

class DesktopWindows {
  public:
    // The device that the top-level window top draws on.
    gdi::Device& device_of(Window& top);
    // Every window's surface follows its window's place and size.
    void fit_all();
    // Tells the host what changed and presents what was drawn.
    void sync(HostWindows& host);

    // The desktop moved top (its top-left now at p), focused it, or asks for
    // part of it (window coordinates) again.
    void moved(HWND top, Point p);
    void focused(HWND top);
    void exposed(HWND top, const Rect& area);

    void clear() { *this = DesktopWindows{}; }

  private:
    struct Shown {
        std::unique_ptr<gdi::WindowDevice> device;
        bool open = false; // the host has it
        Rect place;        // as the host was last told, or reported
        HostWindowAttributes attributes;
    };

    std::map<HWND, Shown> windows_;
    HWND active_ = 0; // as the host was last told, or reported
    std::map<HINSTANCE, std::vector<uint32_t>> module_icons_;
};

// True when top-level windows are windows of the host's own.
bool on_desktop();

} // namespace win16::window
