// The host's screen takes another size: the desktop window and the screen's
// metrics follow, a window that covered the whole old screen (a running
// saver's) covers the new one and hears of it, and other windows stay.
#include "gdi/device.h"
#include "host/host.h"
#include "support/test_support.h"
#include "window/state.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

using win16::HostEvent;
using win16::Point;
using win16::Rect;
using win16::Size;

// A screen that draws nothing and can take any size.
class SizedScreen final : public win16::gdi::Device {
  public:
    Rect bounds() const override { return bounds_; }
    void fill(const Rect&, uint32_t) override {}
    void xor_rect(const Rect&, uint32_t) override {}
    void xor_checkered(const Rect&, int, uint32_t) override {}
    void draw_line(std::span<const Rect>, Point, Point, uint32_t) override {}
    void draw_ink(const win16::gdi::InkMask&, Point, const Rect&, uint32_t) override {}
    void set_pixel(Point, uint32_t) override {}
    uint32_t pixel(Point) override { return 0; }
    // Nothing is drawn, so there are no pixels to keep; restore() accordingly does nothing.
    std::unique_ptr<win16::gdi::SavedPixels> save(const Rect&) override { return nullptr; }
    void restore(const win16::gdi::SavedPixels&, const Rect&) override {}
    void paint_desktop(const Rect&) override {}

    // The size lives here alone. The host writes it directly on a resize, and the starting 320 x
    // 200 is what the test's covering window is made to match.
    Rect bounds_{0, 0, 320, 200};
};

// A host whose only events are the resizes the test asks for. They wait in a queue and come out in
// the order they were made.
class ResizingHost final : public win16::Host {
  public:
    // As the X11 host does: the device has the new size, then the event comes.
    void resize(Size size) {
        screen_.bounds_ = {0, 0, size.width, size.height};
        HostEvent e;
        e.kind = HostEvent::Kind::ScreenResized;
        e.area = screen_.bounds_;
        events_.push_back(e);
    }

    // Read from the device's bounds rather than stored again, so the host and its device cannot
    // disagree on the size.
    Size screen_size() const override {
        return {screen_.bounds_.width(), screen_.bounds_.height()};
    }
    win16::gdi::Device& device() override { return screen_; }
    void present(std::span<const Rect>) override {}
    // Returns at once whatever time it is given: with now_ms() fixed at 0, nothing could come
    // later than what is already queued.
    std::optional<HostEvent> wait_event(uint64_t) override {
        if (events_.empty())
            return std::nullopt;
        HostEvent e = events_.front();
        events_.pop_front();
        return e;
    }
    uint64_t now_ms() const override { return 0; }
    long long calendar_seconds() const override { return 0; }
    void show_cursor(bool) override {}
    Point cursor_pos() const override { return {}; }
    void set_cursor_pos(Point) override {}
    win16::AudioOutput* audio() override { return nullptr; }
    void set_fullscreen(bool) override {}

  private:
    SizedScreen screen_;
    std::deque<HostEvent> events_;
};

// Shared by the window procedure and the test, which clears it before each resize.
std::vector<LPARAM>& sizes_seen() {
    static std::vector<LPARAM> sizes;
    return sizes;
}

// Notes the size from WM_SIZE for any window of the class, without saying which window it was; the
// test tells them apart by the size and by the number of entries.
LRESULT CALLBACK SizeRecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SIZE)
        sizes_seen().push_back(lParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Turns the RECT into the project's Rect, so that the checks can compare whole rectangles with ==.
Rect window_rect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return {r.left, r.top, r.right, r.bottom};
}

TEST(ScreenResize, AWindowOverTheWholeScreenFollowsItAndOthersStay) {
    ResizingHost host;
    win16::window::Session session(host);
    HINSTANCE instance = testing_support::program_instance();
    WNDCLASS wc{};
    wc.lpfnWndProc = SizeRecordingProc;
    wc.hInstance = instance;
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszClassName = "Sized";
    ASSERT_NE(RegisterClass(&wc), 0);
    // Exactly the first screen's 320 x 200 at (0, 0): covering the whole old screen is what makes
    // a window follow the new size.
    HWND cover = CreateWindowEx(WS_EX_TOPMOST, "Sized", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 200,
                                0, 0, instance, nullptr);
    HWND box = CreateWindowEx(0, "Sized", "", WS_POPUP | WS_VISIBLE, 10, 20, 50, 40, 0, 0, instance,
                              nullptr);
    ASSERT_NE(cover, 0);
    ASSERT_NE(box, 0);

    // One growth, one shrink in both directions, one growth again. Each round starts from the size
    // the last one left, so the cover must have followed every step to count as covering the
    // screen in the next.
    for (Size size : {Size{640, 480}, Size{200, 150}, Size{1024, 768}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        // Drops what creation or the round before recorded, so that the check below sees this
        // resize alone.
        sizes_seen().clear();
        host.resize(size);
        MSG msg;
        // The resize is only queued so far; pumping until no message is left lets the session take
        // it up.
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), size.width);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), size.height);
        EXPECT_EQ(window_rect(GetDesktopWindow()), (Rect{0, 0, size.width, size.height}));
        EXPECT_EQ(window_rect(cover), (Rect{0, 0, size.width, size.height}));
        // Made at (10, 20) with size 50 x 40, so its right and bottom edges are both 60, whatever
        // the screen does.
        EXPECT_EQ(window_rect(box), (Rect{10, 20, 60, 60}));
        // WM_SIZE packs the width in the low word and the height in the high word. A single entry
        // also shows that the cover was told once, not once for each step of the change.
        EXPECT_EQ(sizes_seen(), std::vector<LPARAM>{MAKELPARAM(size.width, size.height)})
            << "the covering window alone hears of its new size";
    }
}

} // namespace
