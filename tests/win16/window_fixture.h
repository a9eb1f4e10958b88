// Shared by the window system's tests: a host with a scripted event queue,
// a manual clock and a small screen of its own; a window procedure that
// records what it is sent; message tables to compare with.
#pragma once

#include "gdi/surface.h"
#include "host/host.h"
#include "support/test_support.h"
#include "window/state.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace window_test {

using win16::HostEvent;
using win16::Point;
using win16::Rect;

// Stands in for the screen, the input and the clock, so that a test runs without waiting in real
// time. Tests queue events, and wait_event hands them out in order, moving now forward instead of
// sleeping and the cursor along with mouse events. What the window system does in return is left
// in the screen surface, presented and journal for the test to inspect.
class FakeHost : public win16::SoftwareHost {
  public:
    FakeHost(int width = 160, int height = 120) : screen_(width, height) {}

    // The desktop picture: every pixel its own colour, so a wrong copy shows.
    static uint32_t desktop_pixel(int x, int y) {
        // x goes in the second byte and y in the lowest: (3, 5) gives 0x00400305. Pixels stay
        // distinct while y is below 256; beyond that y runs into the bits of x.
        return 0x00400000u | static_cast<uint32_t>(x) << 8 | static_cast<uint32_t>(y);
    }

    // An event the host gives at time at (now, when at has passed).
    void push(HostEvent e, uint64_t at = 0) { events_.push_back({e, at}); }
    void move(int x, int y, uint64_t at = 0) {
        HostEvent e;
        e.kind = HostEvent::Kind::MouseMove;
        e.x = x, e.y = y;
        push(e, at);
    }
    void button(HostEvent::Kind kind, int x, int y, int b = HostEvent::Left, uint64_t at = 0) {
        HostEvent e;
        e.kind = kind;
        e.x = x, e.y = y, e.button = b;
        push(e, at);
    }
    void click(int x, int y, int b = HostEvent::Left, uint64_t at = 0) {
        button(HostEvent::Kind::ButtonDown, x, y, b, at);
        button(HostEvent::Kind::ButtonUp, x, y, b, at);
    }
    // The position is the cursor's when the key is queued, not when it is taken: a move still
    // waiting in the queue is not reflected in it. There is no time argument, so the key is due as
    // soon as it reaches the front.
    void key(HostEvent::Kind kind, uint16_t vk, unsigned modifiers = 0, std::string text = {}) {
        HostEvent e;
        e.kind = kind;
        e.vk = vk, e.modifiers = modifiers, e.text = std::move(text);
        e.x = cursor_.x, e.y = cursor_.y;
        push(e);
    }
    void simple(HostEvent::Kind kind) {
        HostEvent e;
        e.kind = kind;
        push(e);
    }

    win16::Size screen_size() const override { return {screen_.width(), screen_.height()}; }
    win16::Surface& screen() override { return screen_; }
    void present(std::span<const Rect> changed) override {
        // The rectangles are copied because a span does not own them; each call adds one entry,
        // even when nothing changed.
        presented.emplace_back(changed.begin(), changed.end());
        journal.push_back("present");
    }
    std::optional<HostEvent> wait_event(uint64_t deadline) override {
        journal.push_back("wait");
        // Only the front event is looked at, so one with an earlier time still waits behind those
        // pushed before it. With now at 100 and an event at 150, a deadline of 200 returns the
        // event and sets now to 150; a deadline of 120 returns nothing and sets now to 120.
        if (!events_.empty() && events_.front().at <= std::max(now, deadline)) {
            now = std::max(now, events_.front().at);
            HostEvent e = events_.front().event;
            events_.pop_front();
            // Only mouse events move the cursor; the position in a key event is ignored here.
            if (e.kind == HostEvent::Kind::MouseMove || e.kind == HostEvent::Kind::ButtonDown ||
                e.kind == HostEvent::Kind::ButtonUp)
                cursor_ = {e.x, e.y};
            return e;
        }
        // Nothing is due and no deadline will end the wait, so throwing makes the test fail
        // instead of hang.
        if (deadline == no_deadline)
            throw std::runtime_error("the loop would wait for ever");
        now = std::max(now, deadline);
        return std::nullopt;
    }
    uint64_t now_ms() const override { return now; }
    long long calendar_seconds() const override {
        // Follows the manual clock in whole seconds from a fixed start: now at 2500 gives 1000002.
        return 1000000 + static_cast<long long>(now / 1000);
    }
    void show_cursor(bool shown) override { cursor_shown = shown; }
    Point cursor_pos() const override { return cursor_; }
    void set_cursor_pos(Point p) override {
        // Keeps the cursor on the screen: on one 320 wide, x = 400 becomes 319. No mouse event is
        // queued for the change.
        cursor_ = {std::clamp(p.x, 0, screen_.width() - 1),
                   std::clamp(p.y, 0, screen_.height() - 1)};
    }
    void draw_desktop(win16::Surface& s) override {
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                s.set_pixel(x, y, desktop_pixel(x, y));
    }
    win16::AudioOutput* audio() override { return nullptr; }
    void set_fullscreen(bool on) override { fullscreen = on; }

    bool events_left() const { return !events_.empty(); }

    uint64_t now = 0;
    bool cursor_shown = true;
    bool fullscreen = false;
    std::vector<std::vector<Rect>> presented;
    // Presents and waits in the order they happened, so a test can check that drawing was shown
    // before the loop waited.
    std::vector<std::string> journal;

  private:
    struct Timed {
        HostEvent event;
        uint64_t at;
    };
    win16::Surface screen_;
    std::deque<Timed> events_;
    Point cursor_{0, 0};
};

// What a window procedure was sent.
struct Seen {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<Seen>& seen() {
    // One log for all windows. It outlives each test, which is why WindowTest clears it.
    static std::vector<Seen> log;
    return log;
}

// Answers a message instead of DefWindowProc when it returns a value.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
inline Handler& handler() {
    static Handler h;
    return h;
}

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Recorded before it is answered, so a message sent while handling another comes after it in
    // the log: WM_SYSCOMMAND first, then the WM_CLOSE it causes.
    seen().push_back({hwnd, msg, wParam, lParam});
    // An answer of 0 still counts as an answer; only an empty optional passes the message on to
    // DefWindowProc.
    if (handler())
        if (std::optional<LRESULT> answer = handler()(hwnd, msg, wParam, lParam))
            return *answer;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Lies below whatever a 32-bit message parameter can hold, so it cannot be mistaken for a real
// value.
constexpr long long any = LLONG_MIN;

// One row of a message table: hwnd 0 matches any window.
struct Expect {
    UINT msg;
    long long wParam = any;
    long long lParam = any;
    HWND hwnd = 0;
};

inline std::string message_name(UINT msg) {
    static const std::map<UINT, std::string> names{
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"},
        {WM_SETTEXT, "WM_SETTEXT"},
        {WM_GETTEXT, "WM_GETTEXT"},
        {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_QUIT, "WM_QUIT"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
        {WM_SETCURSOR, "WM_SETCURSOR"},
        {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
        {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
        {WM_NCHITTEST, "WM_NCHITTEST"},
        {WM_NCPAINT, "WM_NCPAINT"},
        {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
        {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
        {WM_SYSKEYUP, "WM_SYSKEYUP"},
        {WM_SYSCHAR, "WM_SYSCHAR"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
        {WM_TIMER, "WM_TIMER"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
        {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
        {WM_RBUTTONUP, "WM_RBUTTONUP"},
        {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"},
        {WM_MBUTTONUP, "WM_MBUTTONUP"},
    };
    auto it = names.find(msg);
    if (it != names.end())
        return it->second;
    // Messages from WM_USER up are shown by their offset, so WM_USER + 5 reads "WM_USER+5"; other
    // unlisted ones are shown as plain numbers.
    if (msg >= WM_USER)
        return "WM_USER+" + std::to_string(msg - WM_USER);
    return std::to_string(msg);
}

inline std::string row(HWND hwnd, UINT msg, std::string w, std::string l) {
    // For window 12 this gives "12 WM_SYSCHAR(32, *)"; with hwnd 0 the number in front is left
    // out.
    return (hwnd ? std::to_string(hwnd) + " " : std::string()) + message_name(msg) + "(" + w +
           ", " + l + ")";
}

// The table and what was seen, side by side as text, so that a difference
// reads as one.
inline void expect_messages(const std::vector<Seen>& got, const std::vector<Expect>& want) {
    std::vector<std::string> a, b;
    for (size_t i = 0; i < want.size(); ++i) {
        const Expect& e = want[i];
        b.push_back(row(e.hwnd, e.msg, e.wParam == any ? "*" : std::to_string(e.wParam),
                        e.lParam == any ? "*" : std::to_string(e.lParam)));
    }
    for (size_t i = 0; i < got.size(); ++i) {
        const Seen& s = got[i];
        // Rows are paired by position, and whatever the expected row leaves open is blanked in the
        // seen row too, so that the two texts can be equal. Messages beyond the end of the table
        // have no partner and show their real parameters, without a window.
        const Expect* e = i < want.size() ? &want[i] : nullptr;
        bool any_w = e && e->wParam == any, any_l = e && e->lParam == any;
        a.push_back(row(e && e->hwnd ? s.hwnd : 0, s.msg, any_w ? "*" : std::to_string(s.wParam),
                        any_l ? "*" : std::to_string(static_cast<long long>(s.lParam))));
    }
    EXPECT_EQ(a, b);
}

// The messages seen, leaving out those in skip.
inline std::vector<Seen> seen_without(const std::set<UINT>& skip) {
    std::vector<Seen> out;
    for (const Seen& s : seen())
        if (!skip.count(s.msg))
            out.push_back(s);
    return out;
}

// Only the messages in keep.
inline std::vector<Seen> seen_only(const std::set<UINT>& keep) {
    // The order of arrival is kept, so a table checked against the result still tests the
    // sequence.
    std::vector<Seen> out;
    for (const Seen& s : seen())
        if (keep.count(s.msg))
            out.push_back(s);
    return out;
}

// A session on a FakeHost, a class "Test" with RecordingProc, and an empty log.
class WindowTest : public ::testing::Test {
  protected:
    explicit WindowTest(int width = 160, int height = 120)
        : host(width, height), session(std::make_unique<win16::window::Session>(host)) {
        // The log and the handler are static and may hold something from an earlier test. instance
        // has to be set before register_class, which reads it.
        seen().clear();
        handler() = {};
        instance = testing_support::program_instance();
        register_class("Test", 0, (HBRUSH)GetStockObject(WHITE_BRUSH));
    }
    ~WindowTest() override {
        // The session ends while the handler is still in place, so messages sent during teardown
        // are answered as in the test. The handler goes afterwards, since it may refer to members
        // of the test.
        session.reset();
        handler() = {};
    }

    ATOM register_class(const char* name, UINT style, HBRUSH brush, HCURSOR cursor = 0) {
        WNDCLASS wc{};
        wc.style = style;
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = instance;
        wc.hCursor = cursor;
        wc.hbrBackground = brush;
        wc.lpszClassName = name;
        return RegisterClass(&wc);
    }

    // WS_VISIBLE is only the default for style: a caller that passes its own style must include
    // it, or the window is created hidden.
    HWND popup(int x, int y, int cx, int cy, DWORD style = WS_VISIBLE, const char* cls = "Test",
               DWORD ex_style = 0, HWND owner = 0) {
        return CreateWindowEx(ex_style, cls, "", WS_POPUP | style, x, y, cx, cy, owner, 0, instance,
                              nullptr);
    }

    HWND child(HWND parent, int id, int x, int y, int cx, int cy, DWORD style = WS_VISIBLE,
               const char* cls = "Test") {
        // For a child window the menu argument carries its id; the position is relative to the
        // parent's client area.
        return CreateWindow(cls, "", WS_CHILD | style, x, y, cx, cy, parent, (HMENU)id, instance,
                            nullptr);
    }

    // Takes and dispatches every message that is waiting, without blocking.
    void pump() {
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            // Turns key messages into character messages, which are posted and picked up by a
            // later turn of this loop; without it no WM_CHAR or WM_SYSCHAR would come from a key.
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    uint32_t pixel(int x, int y) { return host.screen().pixel(x, y); }

    // Declared before session, which is built on it: members are constructed in this order and
    // destroyed in reverse, so the host outlives the session.
    FakeHost host;
    std::unique_ptr<win16::window::Session> session;
    HINSTANCE instance = 0;
};

constexpr uint32_t white = 0x00FFFFFF;
constexpr uint32_t black = 0x00000000;

} // namespace window_test
