// A running saver's tick allocates nothing: the real program, from WinMain,
// on a host whose clock jumps to each timer, with every operator new of the
// process counted between two waits far into the run.
#include "gdi/surface.h"
#include "host/host.h"
#include "shell/saver_input.h"
#include "support/counting_new.h"
#include "support/test_support.h"
#include "window/state.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Gives the program its timer at once, notes how many allocations there
// had been at each wait, and presses a key at the last one.
class TickingHost : public win16::SoftwareHost {
  public:
    TickingHost(int waits) : screen_(640, 480), at_wait_(static_cast<size_t>(waits), 0) {}

    win16::Size screen_size() const override { return {screen_.width(), screen_.height()}; }
    win16::Surface& screen() override { return screen_; }
    void present(std::span<const win16::Rect>) override {}
    std::optional<win16::HostEvent> wait_event(uint64_t deadline) override {
        if (deadline != no_deadline)
            now_ = std::max(now_, deadline);
        if (waits_ < at_wait_.size())
            at_wait_[waits_] = counting_new::counts().calls;
        if (++waits_ < at_wait_.size() || ended_)
            return std::nullopt;
        ended_ = true;
        win16::HostEvent key;
        key.kind = win16::HostEvent::Kind::KeyDown;
        key.vk = VK_SPACE;
        return key;
    }
    uint64_t now_ms() const override { return now_; }
    long long calendar_seconds() const override { return 1700000000; }
    void show_cursor(bool) override {}
    win16::Point cursor_pos() const override { return {}; }
    void set_cursor_pos(win16::Point) override {}
    void draw_desktop(win16::Surface& s) override { s.fill(s.bounds(), 0x00008080); }
    win16::AudioOutput* audio() override { return nullptr; }
    void set_fullscreen(bool) override {}

    // Allocations made between wait `from` and wait `to`.
    size_t allocated_between(size_t from, size_t to) const { return at_wait_[to] - at_wait_[from]; }

  private:
    win16::Surface screen_;
    std::vector<size_t> at_wait_;
    size_t waits_ = 0;
    bool ended_ = false;
    uint64_t now_ = 0;
};

TEST(SaverTick, AllocatesNothingOnceRunning) {
    struct Case {
        const char* name;
        std::string ini;
    };
    const Case cases[] = {
        {"fixed colours", "Line1=40\nLine2=10\nLine3=1\nColour1=255 0 0\n"},
        {"random and shifting colours",
         "Line1=40\nLine2=40\nLine3=40\nColour1=0 0 0\nColour2=65535 65535 65535\n"},
        {"every line off", "Line1=0\nLine2=0\nLine3=0\n"},
        {"the desktop under the lines", "Line1=40\nLine2=40\nLine3=40\nClearScreen=0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempWindowsDir windir;
        windir.write("control.ini", "[ScreenSaver.Quivera]\nSound=0\n" + c.ini);
        constexpr int waits = 400;
        TickingHost host(waits);
        CloseInProgress = FALSE; // as at the start of a process
        CursorReferenceValid = FALSE;
        {
            win16::window::Session session(host);
            char line[] = "/s";
            EXPECT_EQ(WinMain(testing_support::program_instance(), 0, line, SW_SHOWNORMAL), 0);
        }
        // From the hundredth tick on, well after the start.
        EXPECT_EQ(host.allocated_between(100, waits - 1), 0u);
    }
}

} // namespace
