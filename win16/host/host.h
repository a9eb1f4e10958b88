// The one interface between the layer and the outside world.
//
// What the layer may rely on:
// - screen_size() may change while wait_event runs (the X screen or the
//   window given to draw in was resized): wait_event then reports a
//   ScreenResized event, whose area is the whole new screen; device()
//   already has the new bounds, its new parts showing the desktop's picture.
// - device() is where windows draw: the screen. present() is called with the
//   rectangles of its surface that changed (none for a device without one);
//   the host shows at least those, and may read the surface only during the
//   call or a later wait_event (the layer draws in neither).
// - wait_event() returns the next input event, or nothing once the deadline
//   (a now_ms() value, or no_deadline) has passed. The headless host's clock
//   jumps there. A deadline already passed only polls: call with a later
//   one only when the program has nothing left to do.
//   The headless host may end the process in wait_event (never in a poll):
//   when its script has run out (exit status 3, with a line on stderr), or
//   when a screenshot cannot be written (status 2). The X11 host ends it
//   there after SIGTERM, SIGINT or SIGHUP (status 128 + the signal), and
//   when the window it was given to draw in is gone (0); the Wayland hosts
//   after the same signals, and when the compositor is gone or ended the
//   connection (1). stdout and stderr are flushed first; nothing else runs.
// - The screen's pixels may move while wait_event or present runs; the
//   Surface object stays. Keep no pixel pointers across them.
// - now_ms() is a monotonic millisecond clock; calendar_seconds() the time
//   of day that the program sees, moving with it.
// - Cursor calls take screen coordinates. set_cursor_pos() clamps to the
//   screen and is not reported back as a MouseMove: the layer sends what
//   Windows sends for it.
// - audio() is null when the host has no sound; its output may still find,
//   at the first sound played, that there is no device.
#pragma once

#include "gdi/device.h"
#include "gdi/geometry.h"
#include "gdi/surface_device.h"
#include "host/host_windows.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace win16 {

class Surface;
class AudioOutput;

struct HostEvent {
    enum class Kind {
        MouseMove,    // x, y
        ButtonDown,   // x, y, button
        ButtonUp,     // x, y, button
        KeyDown,      // vk, repeat, text: the characters the key types (WM_CHAR), if any
        KeyUp,        // vk
        Text,         // text typed without a key of its own (composed), Windows ANSI
        CloseRequest, // the user asked the host to close (window manager close)
        FocusLost,    // the host's window lost the keyboard focus to another program
        FocusGained,  // ... and got it back
        Exposed,      // area: the part of the screen whose pixels were lost
        Moved,        // x, y: where the window's top-left went (see HostWindows)
        ScreenResized // area: the whole screen, of a new size
    };
    enum Button { Left = 0, Right = 1, Middle = 2 };
    enum Modifier { Shift = 1, Ctrl = 2, Alt = 4 };

    Kind kind = Kind::MouseMove;
    int x = 0;
    int y = 0;
    int button = Left;
    uint16_t vk = 0; // Windows virtual-key code
    bool repeat = false;
    unsigned modifiers = 0; // held at the time of the event
    Rect area{};
    std::string text;
    uint32_t window = 0; // the window it is for, with HostWindows; 0 for the screen
};

// How the program wants to be shown: a screen saver's run mode covers the
// display; anything else is a desktop in an ordinary window.
enum class HostMode { Desktop, Fullscreen };

// Where a running saver draws: a window of its own, or one it is given (as
// a screen-saver daemon or a settings preview gives one), which stands for
// the screen. In a given window the host shows nothing of its own and takes
// no input: whoever gave it does.
struct HostTarget {
    enum class Kind { Own, Root, Window };
    Kind kind = Kind::Own;
    unsigned long window = 0; // Kind::Window: the X window's id
};

class Host {
  public:
    static constexpr uint64_t no_deadline = UINT64_MAX;

    virtual ~Host() = default;

    virtual Size screen_size() const = 0;
    // The screen, created once by the host; it shows the desktop's picture
    // from the start.
    virtual gdi::Device& device() = 0;
    virtual void present(std::span<const Rect> changed) = 0;

    virtual std::optional<HostEvent> wait_event(uint64_t deadline_ms) = 0;
    virtual uint64_t now_ms() const = 0;
    virtual long long calendar_seconds() const = 0;

    virtual void show_cursor(bool shown) = 0;
    virtual Point cursor_pos() const = 0;
    virtual void set_cursor_pos(Point p) = 0;

    virtual AudioOutput* audio() = 0;

    // The host's own windows for the top-level windows, or null when they
    // share the screen (see HostWindows).
    virtual HostWindows* windows() { return nullptr; }

    // The window that covers the screen is topmost: the host goes fullscreen.
    virtual void set_fullscreen(bool fullscreen) = 0;

    // Where a dialog lands on a screen of several monitors: the monitor that
    // held the pointer at the start. The whole screen where there is one.
    virtual Rect dialog_area() const {
        Size s = screen_size();
        return {0, 0, s.width, s.height};
    }
};

// A host whose screen is a Surface in this process, drawn by the software
// device.
class SoftwareHost : public Host {
  public:
    // The screen's pixels, created once by the host (possibly over its own).
    virtual Surface& screen() = 0;
    // The picture of the desktop as it was when the program started.
    virtual void draw_desktop(Surface& picture) = 0;

    gdi::Device& device() final {
        if (!device_)
            device_.emplace(screen(), [this](Surface& picture) { draw_desktop(picture); });
        return *device_;
    }

  private:
    std::optional<gdi::SurfaceDevice> device_;
};

// The host chosen by WIN16_HOST, or by which display is there. Prints a
// clear message and returns null when none can be had.
std::unique_ptr<Host> create_host(HostMode mode, const HostTarget& target);

} // namespace win16
