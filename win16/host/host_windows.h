// Top-level windows that a host shows as windows of the desktop.
//
// A host that shows each top-level window of the program as a window of
// its desktop's own (an X window, a Wayland toplevel) hands the window
// system this interface through Host::windows(). Top-level windows then no
// longer share one screen: each draws into a surface of its own, which
// holds that window alone, and none covers another. Without it (a saver's
// cover, the headless host) they share the host's screen as before.
//
// What the host may rely on:
// - An id is the top-level window's handle, never 0. open() comes before
//   any other call that names an id; after close() the id is not named
//   again until it is opened again (a window shown once more).
// - Rectangles are in the program's coordinates, those of screen_size().
//   A host that shows the windows at a scale multiplies them, and divides
//   what it reports back.
// - open(): the window is shown at rect, with its attributes. close(): it
//   was hidden or destroyed. place(): the program moved or resized it (a
//   move the host reported is not told back). change(): its attributes
//   changed.
// - present(): pixels is the window's own surface, of the size of its
//   rect, (0, 0) at the window's top-left; changed are the rectangles of it
//   that changed. The host shows at least those, and may read pixels only
//   during the call. The first present after open() or a resize shows all
//   of it.
// - activate(): the program made the window active (a dialog opened, one
//   closed and its owner came back); the host asks the desktop to focus
//   and raise it.
// - begin_move(): the user pressed the left button on the caption; the
//   desktop moves the window from here, with the button still down, and
//   the host reports where it ends up, and the button's release.
//
// What the window system may rely on: HostEvent::window names the window
// an event is for (0 for none):
// - MouseMove, ButtonDown, ButtonUp: x, y are in that window's
//   coordinates, (0, 0) at its top-left, whatever the desktop did to it.
// - FocusGained: the desktop gave the window the keyboard focus. FocusLost:
//   it took the focus away to another program. The focus moving from one of
//   the program's windows to another is one FocusGained, for the new one.
// - CloseRequest: the desktop's close for that window.
// - Exposed: area, in the window's coordinates, is to be presented again.
// - Moved: the desktop moved the window; x, y is its new top-left.
#pragma once

#include "gdi/geometry.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace win16 {

class Surface;

using HostWindowId = uint32_t;

struct HostWindowAttributes {
    enum class Role {
        Normal, // a window of the program's own (the help window)
        Dialog, // a dialog box or message box: no minimise or maximise
        Popup   // a menu or drop-down list: no frame, no focus, over its owner
    };
    Role role = Role::Normal;
    std::string title;      // the caption, UTF-8
    HostWindowId owner = 0; // the window it stays above and with; 0 for none
    bool enabled = true;    // a disabled window takes no input
    bool modal = false;     // its owner is disabled until it goes
    // What stands for it on the desktop (a task bar, Alt+Tab): the program's
    // icon, icon_size by icon_size pixels of 0xAARRGGBB, top row first;
    // empty for none.
    std::vector<uint32_t> icon;
    static constexpr int icon_size = 32;

    bool operator==(const HostWindowAttributes&) const = default;
};

class HostWindows {
  public:
    virtual ~HostWindows() = default;

    virtual void open(HostWindowId id, const Rect& rect,
                      const HostWindowAttributes& attributes) = 0;
    virtual void place(HostWindowId id, const Rect& rect) = 0;
    virtual void change(HostWindowId id, const HostWindowAttributes& attributes) = 0;
    virtual void close(HostWindowId id) = 0;
    virtual void present(HostWindowId id, const Surface& pixels, std::span<const Rect> changed) = 0;
    virtual void activate(HostWindowId id) = 0;
    virtual void begin_move(HostWindowId id) = 0;
};

} // namespace win16
