// A user's Wayland desktop for the tests: sway on its headless backend,
// drawn by pixman, without input devices or Xwayland, run as a plain user
// with a runtime folder of its own (0700), and what the tests do and read
// back through the user's own tools: outputs and windows (swaymsg),
// screenshots (grim) and keys (wtype).
#pragma once

#include "support/child_process.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Pixels of one output, 0xRRGGBB.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;

    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
    int count(uint32_t colour) const;
};

// A view of sway's tree: a window on an output.
struct SwayView {
    std::string app_id;
    std::string name;
    std::string output;
    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;
    bool floating = false;
};

// What the Wayland tests need and the machine lacks ("" when all is there).
std::string missing_wayland_tools();

class WaylandDesktop {
  public:
    WaylandDesktop() = default;
    ~WaylandDesktop();
    WaylandDesktop(const WaylandDesktop&) = delete;
    WaylandDesktop& operator=(const WaylandDesktop&) = delete;

    // Starts sway with one output of this size and this background; "" or
    // why it failed.
    std::string start(int width = 1024, int height = 768, uint32_t background = 0x336699);

    const User& user() const { return user_; }
    // A child run as the desktop's user, on this desktop alone (no
    // DISPLAY), in a clean environment.
    ChildSpec on_desktop(ChildSpec spec) const;
    // Runs a tool of the user's on the desktop to its end; its status.
    int run(const std::vector<std::string>& argv, std::string* out = nullptr) const;

    // A second (third...) output, of the first one's size; its name, or ""
    // when it did not come.
    std::string add_output();
    std::vector<std::string> outputs() const;
    std::vector<SwayView> views() const;
    std::optional<Screenshot> screenshot(const std::string& output) const;
    // What the window shows, where sway has put it.
    std::optional<Screenshot> screenshot(const SwayView& view) const;
    // Presses and releases a key (an XKB keysym name: Escape, Return, a).
    bool press_key(const std::string& name) const;

    ChildProcess& compositor() { return *sway_; }

  private:
    User user_;
    std::unique_ptr<TempDir> runtime_;
    std::unique_ptr<ChildProcess> sway_;
    std::string socket_;
    std::string ipc_;
    uint32_t background_ = 0;
};

} // namespace testing_support
