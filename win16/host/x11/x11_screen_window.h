// The X window that shows the program's screen, as the mode asks:
// - Cover (a saver's run mode): an override-redirect window over the whole
//   X screen, every monitor, that the window manager neither moves nor
//   stacks anything above, with keyboard and pointer grabbed for its life;
// - Given (hack mode): a window the host is given, or the root, drawn into
//   as it is, with no window, grab or input of the host's own.
#pragma once

#include "gdi/geometry.h"
#include "host/host.h"
#include "host/x11/x11_cover_keeper.h"
#include "host/x11/x11_display.h"

#include <X11/Xlib.h>

#include <memory>
#include <string>

namespace win16::x11 {

class ScreenWindow {
  public:
    enum class Kind { Cover, Given };

    // Null, with the reason in error, when the window cannot be had: for
    // Cover, when the grabs are not had within a few seconds (nothing is
    // left on the screen then). A desktop of the program's own windows is
    // not one screen (see X11DesktopHost).
    static std::unique_ptr<ScreenWindow> open(Display* display, HostMode mode,
                                              const HostTarget& target, std::string& error);
    ~ScreenWindow();
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    Kind kind() const { return kind_; }
    // A cover's window changes when another client destroys it.
    ::Window window() const { return cover_ ? cover_->window() : window_; }
    // The screen's size, which follows the root (a cover) or the given window.
    Size size() const { return cover_ ? cover_->size() : size_; }
    int depth() const { return depth_; }
    Visual* visual() const { return visual_; }
    // The picture to show under the program, drawn for a desktop window;
    // the caller owns it. None for a cover or a given window, which show
    // the desktop themselves: what was on the screen stays until drawn over.
    Pixmap take_desktop();

    // Sees every event first: keeps a cover whole, mapped, on top and
    // focused, and follows the size of the root or the given window. True
    // when the event was the window's own business.
    bool watch(const XEvent& event);
    // What a cover's keeper checks without an event, when due; true when
    // it waited for the server's answers (events may have come with them).
    bool check();
    // How long a wait may last before the check is due, at most limit_ms
    // (-1: no limit).
    int wait_within(int limit_ms) const {
        return cover_ ? cover_->wait_within(limit_ms) : limit_ms;
    }
    // Since last asked: the window is a new one (its pixels are gone), and
    // the screen's size changed.
    struct Changes {
        bool replaced = false;
        bool resized = false;
    };
    Changes take_changes();
    // The cursor shown over the window, and while the pointer is grabbed.
    void show_cursor(bool shown);

  private:
    ScreenWindow(Display* display, Kind kind) : display_(display), kind_(kind) {}

    bool open_cover(std::string& error);
    bool open_given(const HostTarget& target, std::string& error);
    bool grab_input(std::string& error);

    Display* display_;
    Kind kind_;
    std::unique_ptr<CoverKeeper> cover_;
    bool resized_ = false;
    ::Window root_ = None;
    ::Window window_ = None; // the given one
    bool grabbed_ = false;
    Size size_;
    int depth_ = 0;
    Visual* visual_ = nullptr;
    Pixmap desktop_ = None;
    Cursor blank_ = None;
};

} // namespace win16::x11
