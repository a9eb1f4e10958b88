// A screen, a window session and a parent window for the tests of the
// controls. Mouse and key events go in through the host, so that hit testing,
// capture and focus are the window manager's own; the clock is virtual and
// moves only when a test lets time pass, timers firing on the way. Each set
// of tests derives its harness, with the parent's window procedure.
#pragma once

#include "host/headless/headless_host.h"
#include "host/headless/png_writer.h"
#include "window/state.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace control_harness {

// The headless host's screen with events and time that the test hands it.
class QueueHost final : public win16::SoftwareHost {
  public:
    explicit QueueHost(win16::Size size) : inner_(size, win16::Script{}, 0) {}

    void queue(const win16::HostEvent& event) { events_.push_back(event); }
    void set_now(uint64_t now) { now_ = std::max(now_, now); }
    // A screen of several monitors, where area is the pointer's.
    void set_dialog_area(const win16::Rect& area) { dialog_area_ = area; }

    win16::Size screen_size() const override { return inner_.screen_size(); }
    win16::Surface& screen() override { return inner_.screen(); }
    void present(std::span<const win16::Rect> changed) override { inner_.present(changed); }
    // Never blocks: with nothing queued it reports none, and a test that
    // lets time pass moves the clock itself.
    std::optional<win16::HostEvent> wait_event(uint64_t) override {
        if (events_.empty())
            return std::nullopt;
        win16::HostEvent e = events_.front();
        events_.pop_front();
        if (e.kind == win16::HostEvent::Kind::MouseMove)
            cursor_ = {e.x, e.y};
        return e;
    }
    uint64_t now_ms() const override { return now_; }
    long long calendar_seconds() const override { return static_cast<long long>(now_ / 1000); }
    void show_cursor(bool) override {}
    win16::Point cursor_pos() const override { return cursor_; }
    void set_cursor_pos(win16::Point p) override { cursor_ = p; }
    void draw_desktop(win16::Surface& screen) override { inner_.draw_desktop(screen); }
    win16::AudioOutput* audio() override { return nullptr; }
    void set_fullscreen(bool) override {}
    win16::Rect dialog_area() const override {
        return dialog_area_.empty() ? inner_.dialog_area() : dialog_area_;
    }

  private:
    win16::HeadlessHost inner_;
    std::deque<win16::HostEvent> events_;
    win16::Point cursor_;
    uint64_t now_ = 0;
    win16::Rect dialog_area_;
};

constexpr uint32_t white = 0xFFFFFF, black = 0x000000, face = 0xC0C0C0, shadow = 0x808080,
                   highlight = 0x000080;

// What the harnesses share: the host and session, a white popup parent, the
// input through the host and the reading of the screen.
class HarnessBase {
  public:
    static constexpr win16::Rect parent_rect{20, 10, 620, 470};

    HWND parent() const { return parent_; }
    uint64_t now() const { return host_.now_ms(); }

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

    // Lets the clock run up to t: the timers due before t fire on the way.
    // Input queued next is handled at t, before any timer due then.
    void run_until(uint64_t t) {
        pump();
        for (;;) {
            std::optional<uint64_t> due = win16::window::state().timers.next_due();
            if (!due || *due >= t)
                break;
            host_.set_now(*due);
            pump();
        }
        host_.set_now(t);
    }

    // Mouse events at a point of hwnd's client area (it may lie outside).
    void move(HWND hwnd, int x, int y) { mouse(win16::HostEvent::Kind::MouseMove, hwnd, x, y); }
    void press(HWND hwnd, int x, int y) { mouse(win16::HostEvent::Kind::ButtonDown, hwnd, x, y); }
    void release(HWND hwnd, int x, int y) { mouse(win16::HostEvent::Kind::ButtonUp, hwnd, x, y); }
    void click(HWND hwnd, int x, int y) {
        press(hwnd, x, y);
        release(hwnd, x, y);
    }

    // What the parent answers to WM_CTLCOLOR (0: DefWindowProc's answer).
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
    // How many pixels of r (screen coordinates) have the colour.
    int count(const win16::Rect& r, uint32_t colour) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += pixel(x, y) == colour;
        return n;
    }

    // A PNG of the screen in the build tree; its path.
    std::string shot(const std::string& name) {
        std::string path = std::string(ZORVANE_BINARY_DIR) + "/" + name + ".png";
        std::string error;
        EXPECT_TRUE(win16::write_png(host_.screen(), path, error)) << error;
        return path;
    }

  protected:
    explicit HarnessBase(win16::Size screen) : host_(screen), session_(host_) {}
    HarnessBase(const HarnessBase&) = delete;
    HarnessBase& operator=(const HarnessBase&) = delete;

    // Registers the parent's class and opens the parent over parent_rect.
    void open_parent(LPCSTR class_name, WNDPROC proc) {
        WNDCLASS wc{};
        wc.lpfnWndProc = proc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = class_name;
        RegisterClass(&wc);
        parent_ =
            CreateWindow(class_name, "", WS_POPUP | WS_VISIBLE, parent_rect.left, parent_rect.top,
                         parent_rect.width(), parent_rect.height(), 0, 0, 0, nullptr);
        pump();
    }

    // One key event, handled at the next pump.
    void queue_key(bool down, WORD vk, unsigned modifiers = 0, std::string text = {}) {
        win16::HostEvent e;
        e.kind = down ? win16::HostEvent::Kind::KeyDown : win16::HostEvent::Kind::KeyUp;
        e.vk = vk;
        e.modifiers = modifiers;
        e.text = std::move(text);
        host_.queue(e);
    }

  private:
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

    QueueHost host_;
    win16::window::Session session_;
    HWND parent_ = 0;
};

} // namespace control_harness
