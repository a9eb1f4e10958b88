// The host on an X display for a program whose windows stand on the
// desktop (setup): each top-level window is an X window of its own (see
// DesktopWindow), placed, stacked and focused by the window manager, at an
// integer scale on a screen of high resolution. The program's screen is the
// root window's, divided by the scale; nothing is drawn on the root.
#pragma once

#include "gdi/blank_device.h"
#include "host/host.h"
#include "host/stop_signals.h"
#include "host/wall_clock.h"
#include "host/x11/x11_desktop_window.h"
#include "host/x11/x11_display.h"
#include "sound/audio_output.h"

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace win16::x11 {

// The scale of the windows: QUIVERA_SCALE (1, 2 or 3) where it is set,
// else from the resource database's Xft.dpi (2 from 144 dpi, 3 from 240).
// Nothing, with the reason in error, for a QUIVERA_SCALE that is none of these.
std::optional<int> desktop_scale(const char* setting, const char* resources, std::string& error);

class X11DesktopHost final : public Host, public HostWindows {
  public:
    // Null, with the reason in error, when there is no X display to open or
    // it cannot show the program's pixels.
    static std::unique_ptr<X11DesktopHost> create(std::string& error);
    ~X11DesktopHost() override;

    Size screen_size() const override { return screen_; }
    gdi::Device& device() override { return *screen_device_; }
    void present(std::span<const Rect>) override { XFlush(display_.get()); }

    std::optional<HostEvent> wait_event(uint64_t deadline_ms) override;
    uint64_t now_ms() const override { return clock_.now_ms(); }
    long long calendar_seconds() const override { return WallClock::calendar_seconds(); }

    void show_cursor(bool) override {} // the desktop's pointer stays the desktop's
    Point cursor_pos() const override { return cursor_; }
    void set_cursor_pos(Point p) override;

    AudioOutput* audio() override { return audio_.get(); }
    void set_fullscreen(bool) override {}
    Rect dialog_area() const override { return dialog_area_; }
    HostWindows* windows() override { return this; }

    void open(HostWindowId id, const Rect& rect, const HostWindowAttributes& attributes) override;
    void place(HostWindowId id, const Rect& rect) override;
    void change(HostWindowId id, const HostWindowAttributes& attributes) override;
    void close(HostWindowId id) override;
    void present(HostWindowId id, const Surface& pixels, std::span<const Rect> changed) override;
    void activate(HostWindowId id) override;
    void begin_move(HostWindowId id) override;

    // What tests look at.
    Display* display() const { return display_.get(); }
    int scale() const { return context_->scale; }
    ::Window x_window(HostWindowId id) const;

  private:
    X11DesktopHost() = default;

    // A caption drag where no window manager moves windows: the window
    // follows the pointer from start (program coordinates) while the left
    // button is held, from where it was, origin.
    struct Drag {
        HostWindowId id;
        Point start;
        Rect origin;
    };

    struct Shown {
        std::unique_ptr<DesktopWindow> window;
        uint64_t map_again_ms = 0; // when to ask for the map again, until it is mapped
    };

    std::optional<HostEvent> translate(XEvent& event);
    std::optional<HostEvent> key_event(XKeyEvent& key, HostWindowId id);
    std::optional<HostEvent> pointer_event(const XEvent& event, HostWindowId id);
    std::optional<HostEvent> configured(HostWindowId id, Shown& shown);
    void answer_ping(const XClientMessageEvent& message);
    void ask_to_activate(const DesktopWindow& window);
    // A window manager announces itself on the root (it may start after us).
    bool window_manager_runs();
    // ... and says whether it moves a window when asked (_NET_WM_MOVERESIZE).
    bool window_manager_moves();
    // A pointer move or key of a drag that this host carries out itself.
    std::optional<HostEvent> dragged(XEvent& event);
    // Windows the window manager has not mapped yet are asked for again:
    // one that starts just before it may miss the first request.
    void map_again();
    ::Window owner_of(const HostWindowAttributes& attributes) const;
    Shown* find(::Window window, HostWindowId& id);
    [[noreturn]] void end(int status);

    DisplayPtr display_;
    std::unique_ptr<ErrorHandler> errors_;
    std::unique_ptr<DesktopAtoms> atoms_;
    std::unique_ptr<DesktopContext> context_;
    std::unique_ptr<gdi::BlankDevice> screen_device_;
    std::unique_ptr<AudioOutput> audio_;
    StopSignals signals_;
    Size screen_;
    Rect dialog_area_;
    Point cursor_;
    Time last_time_ = CurrentTime;     // of the last input event, for the window manager
    HostWindowId focused_ = 0;         // the window that has the X focus
    HostWindowId activate_on_map_ = 0; // asked to be active before it was mapped
    HostWindowId wanted_active_ = 0;   // the window the program last made active
    bool focus_left_ = false;          // a FocusOut not yet followed by a FocusIn
    std::optional<Drag> drag_;
    std::map<HostWindowId, Shown> windows_;
    std::deque<HostEvent> pending_;
    std::set<unsigned> keys_down_;
    WallClock clock_;
};

} // namespace win16::x11
