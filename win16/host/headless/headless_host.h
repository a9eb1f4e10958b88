// The host without a display: a virtual clock that jumps to the next
// deadline, input from a script, screenshots on request, no sound.
#pragma once

#include "gdi/surface.h"
#include "host/headless/script.h"
#include "host/host.h"

#include <cstddef>
#include <memory>

namespace win16 {

class HeadlessHost final : public SoftwareHost {
  public:
    // The calendar reads calendar_start seconds at virtual time 0.
    HeadlessHost(Size screen, Script script, long long calendar_start);

    Size screen_size() const override { return {screen_.width(), screen_.height()}; }
    Surface& screen() override { return screen_; }
    void present(std::span<const Rect> changed) override { presented_ += changed.size(); }

    // Hands out the script's steps at their times; screenshots are taken
    // when the program waits, not when it polls. Ends the process when the
    // script has run out and the program would wait (status 3) or a
    // screenshot cannot be written (status 2).
    std::optional<HostEvent> wait_event(uint64_t deadline_ms) override;
    uint64_t now_ms() const override { return now_; }
    long long calendar_seconds() const override;

    void show_cursor(bool shown) override { cursor_shown_ = shown; }
    Point cursor_pos() const override { return cursor_; }
    void set_cursor_pos(Point p) override;

    void draw_desktop(Surface& screen) override;
    AudioOutput* audio() override { return nullptr; }
    void set_fullscreen(bool fullscreen) override { fullscreen_ = fullscreen; }

    // What a test may look at.
    size_t presented_rects() const { return presented_; }
    bool cursor_shown() const { return cursor_shown_; }
    bool fullscreen() const { return fullscreen_; }

  private:
    void take_shot(const ScriptStep& step, const Screenshot& shot);
    [[noreturn]] void script_ran_out();

    Surface screen_;
    Script script_;
    size_t next_ = 0; // the next step of the script
    uint64_t now_ = 0;
    long long calendar_start_;
    Point cursor_;
    bool cursor_shown_ = true;
    bool fullscreen_ = false;
    size_t presented_ = 0;
};

// From WIN16_SCREEN (default 640x480), WIN16_SCRIPT and WIN16_CLOCK (default
// now). Null, after a message, when the screen size is malformed; a script
// that cannot be read or parsed ends the process with status 2.
std::unique_ptr<Host> create_headless_host();

} // namespace win16
