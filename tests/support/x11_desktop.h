// A user's X desktop for the tests: an Xvfb server on a free display of our
// range, openbox managing it, other clients beside the saver, and what the
// tests read back through a connection of their own: windows, their
// stacking, pixels, grabs and the keys that reach other clients.
#pragma once

#include "support/child_process.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Xlib's types, without its macros (None, True, Status...) in every test.
typedef struct _XDisplay Display;
typedef unsigned long XID;
typedef XID Window;

namespace testing_support {

struct XRect {
    int x = 0, y = 0, width = 0, height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool contains(int px, int py) const {
        return px >= x && py >= y && px < right() && py < bottom();
    }
    bool contains(const XRect& r) const {
        return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
    }
    bool intersects(const XRect& r) const {
        return r.x < right() && x < r.right() && r.y < bottom() && y < r.bottom();
    }
    bool operator==(const XRect&) const = default;
};
std::string to_string(const XRect& r);

// Pixels of the screen as the X server shows them, 0xRRGGBB.
struct Pixels {
    XRect rect; // in root coordinates
    std::vector<uint32_t> rgb;

    bool empty() const { return rgb.empty(); }
    uint32_t at(int x, int y) const { // root coordinates
        return rgb[static_cast<size_t>(y - rect.y) * rect.width + (x - rect.x)];
    }
    int count(const std::function<bool(uint32_t)>& matches, const XRect& where) const;
    int count(const std::function<bool(uint32_t)>& matches) const { return count(matches, rect); }
    // The bounding box of the matching pixels, nothing when none match.
    std::optional<XRect> box(const std::function<bool(uint32_t)>& matches) const;
};

// A child of the root window, as XQueryTree lists them.
struct TopWindow {
    Window id = 0;
    XRect rect;
    bool viewable = false;
    bool override_redirect = false;
    bool input_output = false;
};

struct DesktopOptions {
    int width = 1024;
    int height = 768;
    int monitors = 1;                    // side by side, made with RandR
    bool window_manager = true;          // openbox, or i3 (below)
    unsigned long background = 0x336699; // of the root window
    bool i3 = false;                     // the tiling i3 as the window manager, in place of openbox
    // A display to nest in: the server is then a resizable Xephyr in a
    // window there, whose screen xrandr can make larger or smaller.
    std::string nested_in{};
};

// Asks w to close as a window manager does (WM_DELETE_WINDOW), and waits
// until the server has sent it.
void send_close_request(Display* x, Window w);

// The programs that the desktop tests need and that are missing ("" when
// all are there), to skip on machines without them.
std::string missing_programs(const std::vector<std::string>& programs);

// A display number of our range that no server has, kept from servers
// (they respect its lock file) while this lives.
class UnusedDisplay {
  public:
    UnusedDisplay();
    ~UnusedDisplay();
    UnusedDisplay(const UnusedDisplay&) = delete;
    UnusedDisplay& operator=(const UnusedDisplay&) = delete;

    const std::string& display() const { return display_; } // "" when none was free

  private:
    std::string display_;
    std::string lock_;
};

class XDesktop {
  public:
    XDesktop() = default;
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    // Starts the server and the window manager; "" or why it failed.
    std::string start(const DesktopOptions& options = {});
    // Starts openbox (or i3) on a desktop started without it and returns at
    // once, as a session starts its programs; "" or why it could not be started.
    std::string launch_window_manager(bool i3 = false);

    const std::string& display() const { return display_; }
    Display* x() const { return x_; }
    Window root() const;
    XRect screen() const;                // the root's size as the server has it now
    std::vector<XRect> monitors() const; // as RandR reports them

    // A child to start with DISPLAY naming this desktop.
    ChildSpec on_display(ChildSpec spec) const;
    std::unique_ptr<ChildProcess> start_client(const std::vector<std::string>& argv) const;
    // Runs a command on the desktop (xdotool, wmctrl) to its end; its status.
    int run(const std::vector<std::string>& argv, std::string* err = nullptr) const;

    // Windows.
    std::vector<TopWindow> stacking() const; // the root's children, bottom to top
    std::set<Window> viewable_top_levels() const;
    std::optional<TopWindow> topmost_viewable() const;
    // The first viewable window, at any depth, whose WM_NAME or WM_CLASS
    // (instance or class) is name; 0 when it has not come within limit.
    Window wait_for_client(const std::string& name, milliseconds limit) const;
    std::string window_name(Window w) const;
    std::pair<std::string, std::string> window_class(Window w) const; // instance, class
    XRect window_rect(Window w) const;                                // in root coordinates
    Window top_level_of(Window w) const;
    bool viewable(Window w) const;

    // Pixels on the screen, inside r (root coordinates).
    Pixels image(const XRect& r) const;
    Pixels image() const { return image(screen()); }

    // Whether another client holds the keyboard (or the pointer): our own
    // grab fails as AlreadyGrabbed. A grab that succeeds is let go at once.
    bool keyboard_grabbed_elsewhere() const;
    bool pointer_grabbed_elsewhere() const;

    // Returns once the window manager has handled everything sent to it
    // before: it answers a request to set a window's frame extents.
    bool window_manager_round_trip() const;
    void warp_pointer(int x, int y) const;
    // Our connection's requests have been handled, input queued before
    // them delivered.
    void sync() const;

  private:
    std::string start_server(const DesktopOptions& options);
    std::string split_monitors(int count);
    std::string start_window_manager(bool i3);

    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> window_manager_;
    std::unique_ptr<TempDir> wm_home_;
    std::string display_;
    Display* x_ = nullptr;
};

// Another client that keys must not reach: xev on a window of its own,
// which prints every key press it gets.
class XevWindow {
  public:
    // "" or why it did not come up; the window at geometry WxH+X+Y.
    std::string start(const XDesktop& desktop, const std::string& geometry);
    Window window() const { return window_; }
    // The key presses it has had, counted once every key that the server
    // handed out before the call has reached it.
    int key_presses();

  private:
    const XDesktop* desktop_ = nullptr;
    std::unique_ptr<ChildProcess> xev_;
    Window window_ = 0;
    long marker_ = 0;
};

// Key presses that reach a window of another client, seen through our own
// connection (which selects them on that window too).
class KeyListener {
  public:
    KeyListener(const XDesktop& desktop, Window w);
    int key_presses(); // so far, once the server has handed out what it had

  private:
    const XDesktop& desktop_;
    Window window_;
    int presses_ = 0;
};

} // namespace testing_support
