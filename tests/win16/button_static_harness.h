// A screen, a window session and a parent window for the BUTTON and STATIC
// tests. Mouse and key events go in through the host, so that hit testing,
// capture and focus are the window manager's own.
#pragma once

#include "controls/button.h"
#include "controls/static.h"
#include "host/headless_host.h"
#include "host/png_writer.h"
#include "window/state.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace controls_test {

// The headless host's screen and clock, with events that the test queues
// instead of a script. It never blocks: with nothing queued it reports none.
class TestHost final : public win16::Host {
  public:
    explicit TestHost(win16::Size size) : inner_(size, win16::Script{}, 0) {}

    void queue(const win16::HostEvent& event) { events_.push_back(event); }

    win16::Size screen_size() const override { return inner_.screen_size(); }
    win16::Surface& screen() override { return inner_.screen(); }
    void present(std::span<const win16::Rect> changed) override { inner_.present(changed); }
    std::optional<win16::HostEvent> wait_event(uint64_t) override {
        if (events_.empty())
            return std::nullopt;
        win16::HostEvent e = events_.front();
        events_.pop_front();
        if (e.kind == win16::HostEvent::Kind::MouseMove)
            cursor_ = {e.x, e.y};
        return e;
    }
    uint64_t now_ms() const override { return inner_.now_ms(); }
    long long calendar_seconds() const override { return inner_.calendar_seconds(); }
    void show_cursor(bool) override {}
    win16::Point cursor_pos() const override { return cursor_; }
    void set_cursor_pos(win16::Point p) override { cursor_ = p; }
    void draw_desktop(win16::Surface& screen) override { inner_.draw_desktop(screen); }
    win16::AudioOutput* audio() override { return nullptr; }
    void set_fullscreen(bool) override {}

  private:
    win16::HeadlessHost inner_;
    std::deque<win16::HostEvent> events_;
    win16::Point cursor_;
};

// What the parent heard: a WM_COMMAND, with the control's check at that moment.
struct Notification {
    WORD id;
    HWND control;
    WORD code;
    LRESULT check;
    bool operator==(const Notification&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Notification& n) {
    return out << "{id " << n.id << ", hwnd " << n.control << ", code " << n.code << ", check "
               << n.check << "}";
}

constexpr uint32_t white = 0xFFFFFF, black = 0x000000, face = 0xC0C0C0, shadow = 0x808080;

// The parent: a white popup that records WM_COMMAND and its own clicks, and
// answers WM_CTLCOLOR with a brush of the test's choice (0: DefWindowProc).
class Harness {
  public:
    static constexpr win16::Rect parent_rect{20, 10, 620, 470};

    explicit Harness(win16::Size screen = {640, 480}) : host_(screen), session_(host_) {
        win16::controls::register_button_class();
        win16::controls::register_static_class();
        parent_brush() = 0;
        heard().clear();
        parent_clicks() = 0;
        WNDCLASS wc{};
        wc.lpfnWndProc = parent_proc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "ControlsTestParent";
        RegisterClass(&wc);
        parent_ = CreateWindow("ControlsTestParent", "", WS_POPUP | WS_VISIBLE, parent_rect.left,
                               parent_rect.top, parent_rect.width(), parent_rect.height(), 0, 0, 0,
                               nullptr);
        pump();
    }

    HWND parent() const { return parent_; }

    HWND create(LPCSTR cls, LPCSTR text, DWORD style, int x, int y, int cx, int cy, WORD id,
                HINSTANCE instance = 0) {
        HWND hwnd = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, static_cast<INT>(x),
                                 static_cast<INT>(y), static_cast<INT>(cx), static_cast<INT>(cy),
                                 parent_, id, instance, nullptr);
        pump();
        return hwnd;
    }

    // Takes and handles everything that is waiting, paints included.
    void pump() {
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    // Mouse events at a point of hwnd's client area (it may lie outside).
    void move(HWND hwnd, int x, int y) { mouse(win16::HostEvent::Kind::MouseMove, hwnd, x, y); }
    void press(HWND hwnd, int x, int y) { mouse(win16::HostEvent::Kind::ButtonDown, hwnd, x, y); }
    void release(HWND hwnd, int x, int y) { mouse(win16::HostEvent::Kind::ButtonUp, hwnd, x, y); }
    void click(HWND hwnd, int x, int y) {
        press(hwnd, x, y);
        release(hwnd, x, y);
    }
    void key(WORD vk, bool down) {
        win16::HostEvent e;
        e.kind = down ? win16::HostEvent::Kind::KeyDown : win16::HostEvent::Kind::KeyUp;
        e.vk = vk;
        host_.queue(e);
        pump();
    }

    // The notifications heard since the last call.
    std::vector<Notification> take_notifications() {
        std::vector<Notification> out;
        out.swap(heard());
        return out;
    }
    static int& parent_clicks() {
        static int clicks = 0;
        return clicks;
    }
    static HBRUSH& parent_brush() {
        static HBRUSH brush = 0;
        return brush;
    }

    uint32_t pixel(int x, int y) { return host_.screen().pixel(x, y) & 0xFFFFFF; }
    // The pixel at a point of hwnd's client area.
    uint32_t at(HWND hwnd, int x, int y) {
        POINT p{static_cast<INT>(x), static_cast<INT>(y)};
        ClientToScreen(hwnd, &p);
        return pixel(p.x, p.y);
    }
    win16::Rect screen_rect(HWND hwnd) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return {r.left, r.top, r.right, r.bottom};
    }
    // The bounding box, in screen coordinates, of the pixels inside r (screen
    // coordinates) that match.
    template <class F> win16::Rect ink_box(const win16::Rect& r, F matches) {
        win16::Rect box{r.right, r.bottom, r.left, r.top};
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (matches(pixel(x, y)))
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
        return box.empty() ? win16::Rect{} : box;
    }
    std::vector<uint32_t> pixels(const win16::Rect& r) {
        std::vector<uint32_t> out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                out.push_back(pixel(x, y));
        return out;
    }

    // A PNG of the screen in the build tree; its path.
    std::string shot(const std::string& name) {
        std::string path = std::string(ZORVANE_BINARY_DIR) + "/" + name + ".png";
        std::string error;
        EXPECT_TRUE(win16::write_png(host_.screen(), path, error)) << error;
        return path;
    }

  private:
    static std::vector<Notification>& heard() {
        static std::vector<Notification> list;
        return list;
    }

    static LRESULT parent_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_COMMAND: {
            HWND control = LOWORD(lParam);
            heard().push_back(
                {wParam, control, HIWORD(lParam), SendMessage(control, BM_GETCHECK, 0, 0)});
            return 0;
        }
        case WM_LBUTTONDOWN: ++parent_clicks(); return 0;
        case WM_CTLCOLOR:
            if (parent_brush()) {
                SetTextColor(static_cast<HDC>(wParam), RGB(0, 0, 255));
                SetBkColor(static_cast<HDC>(wParam), RGB(255, 255, 0));
                return parent_brush();
            }
            return DefWindowProc(hwnd, message, wParam, lParam);
        default: return DefWindowProc(hwnd, message, wParam, lParam);
        }
    }

    void mouse(win16::HostEvent::Kind kind, HWND hwnd, int x, int y) {
        POINT p{static_cast<INT>(x), static_cast<INT>(y)};
        ClientToScreen(hwnd, &p);
        win16::HostEvent e;
        e.kind = kind;
        e.x = p.x;
        e.y = p.y;
        if (kind != win16::HostEvent::Kind::MouseMove) {
            win16::HostEvent move = e;
            move.kind = win16::HostEvent::Kind::MouseMove;
            host_.queue(move);
        }
        host_.queue(e);
        pump();
    }

    TestHost host_;
    win16::window::Session session_;
    HWND parent_ = 0;
};

} // namespace controls_test
