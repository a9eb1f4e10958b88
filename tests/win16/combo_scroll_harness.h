// A screen, a window session and a parent window for the COMBOBOX and
// SCROLLBAR tests. Mouse and key events go in through the host, so that hit
// testing, capture and focus are the window manager's own; the clock is
// virtual and moves only when a test lets time pass, timers firing on the way.
#pragma once

#include "controls/combobox.h"
#include "controls/scrollbar.h"
#include "host/headless_host.h"
#include "host/png_writer.h"
#include "window/state.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace combo_scroll_test {

// The headless host's screen with events and time that the test hands it.
class ClockHost final : public win16::Host {
  public:
    explicit ClockHost(win16::Size size) : inner_(size, win16::Script{}, 0) {}

    void queue(const win16::HostEvent& event) { events_.push_back(event); }
    void set_now(uint64_t now) { now_ = std::max(now_, now); }

    win16::Size screen_size() const override { return inner_.screen_size(); }
    win16::Surface& screen() override { return inner_.screen(); }
    void present(std::span<const win16::Rect> changed) override { inner_.present(changed); }
    // Never blocks: a test that lets time pass moves the clock itself.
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

  private:
    win16::HeadlessHost inner_;
    std::deque<win16::HostEvent> events_;
    win16::Point cursor_;
    uint64_t now_ = 0;
};

// A WM_COMMAND or WM_VSCROLL that the parent heard, and when.
struct Note {
    UINT message;
    WPARAM wParam;
    WORD low;  // LOWORD(lParam)
    WORD high; // HIWORD(lParam)
    uint64_t time;
    bool operator==(const Note& o) const {
        return message == o.message && wParam == o.wParam && low == o.low && high == o.high;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Note& n) {
    return out << (n.message == WM_COMMAND ? "WM_COMMAND(" : "WM_VSCROLL(") << n.wParam << ", "
               << n.low << ", " << n.high << ")";
}

// WM_COMMAND from combo box id with a notification code.
inline Note command(WORD id, HWND combo, int code) {
    return {WM_COMMAND, id, combo, static_cast<WORD>(code), 0};
}
// WM_VSCROLL from a scroll bar.
inline Note vscroll(int code, HWND bar, int pos = 0) {
    return {WM_VSCROLL, static_cast<WPARAM>(code), static_cast<WORD>(pos), bar, 0};
}

constexpr uint32_t white = 0xFFFFFF, black = 0x000000, face = 0xC0C0C0, shadow = 0x808080,
                   highlight = 0x000080;

class Harness {
  public:
    static constexpr win16::Rect parent_rect{20, 10, 620, 470};

    explicit Harness(win16::Size screen = {640, 480}) : host_(screen), session_(host_) {
        win16::controls::register_combobox_class();
        win16::controls::register_scrollbar_class();
        heard().clear();
        on_vscroll() = {};
        parent_brush() = 0;
        colour_types().clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = parent_proc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "ComboScrollTestParent";
        RegisterClass(&wc);
        parent_ = CreateWindow("ComboScrollTestParent", "", WS_POPUP | WS_VISIBLE, parent_rect.left,
                               parent_rect.top, parent_rect.width(), parent_rect.height(), 0, 0, 0,
                               nullptr);
        pump();
    }
    ~Harness() {
        on_vscroll() = {};
        if (font_)
            DeleteObject(font_);
    }

    HWND parent() const { return parent_; }
    uint64_t now() const { return host_.now_ms(); }

    HWND create(LPCSTR cls, DWORD style, int x, int y, int cx, int cy, WORD id) {
        HWND hwnd = CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, static_cast<INT>(x),
                                 static_cast<INT>(y), static_cast<INT>(cx), static_cast<INT>(cy),
                                 parent_, id, 0, nullptr);
        pump();
        return hwnd;
    }

    // The dialog font of the setup dialog: 8-point "Helv".
    HFONT dialog_font() {
        if (!font_)
            font_ = CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                               VARIABLE_PITCH | FF_SWISS, "Helv");
        return font_;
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
    // A key pressed and released, with Shift, Ctrl or Alt held.
    void key(WORD vk, unsigned modifiers = 0, std::string text = {}) {
        win16::HostEvent e;
        e.vk = vk;
        e.modifiers = modifiers;
        e.kind = win16::HostEvent::Kind::KeyDown;
        e.text = std::move(text);
        host_.queue(e);
        e.kind = win16::HostEvent::Kind::KeyUp;
        e.text.clear();
        host_.queue(e);
        pump();
    }
    // A letter key that types c.
    void type(char c) {
        key(static_cast<WORD>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c), 0, std::string(1, c));
    }

    // What the parent answers to WM_CTLCOLOR (0: DefWindowProc's answer),
    // with blue text; and the types it was asked for.
    static HBRUSH& parent_brush() {
        static HBRUSH brush = 0;
        return brush;
    }
    static std::vector<WORD>& colour_types() {
        static std::vector<WORD> types;
        return types;
    }

    // Called for each WM_VSCROLL the parent gets, after it is noted.
    static std::function<void(WPARAM, LPARAM)>& on_vscroll() {
        static std::function<void(WPARAM, LPARAM)> hook;
        return hook;
    }

    // The notifications heard since the last call.
    std::vector<Note> take_notes() {
        std::vector<Note> out;
        out.swap(heard());
        return out;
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

  private:
    static std::vector<Note>& heard() {
        static std::vector<Note> list;
        return list;
    }

    static LRESULT parent_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COMMAND || message == WM_VSCROLL) {
            auto* host = static_cast<const ClockHost*>(win16::window::state().host);
            heard().push_back(
                {message, wParam, LOWORD(lParam), HIWORD(lParam), host ? host->now_ms() : 0});
            if (message == WM_VSCROLL && on_vscroll())
                on_vscroll()(wParam, lParam);
            return 0;
        }
        if (message == WM_CTLCOLOR) {
            colour_types().push_back(HIWORD(lParam));
            if (parent_brush()) {
                SetTextColor(static_cast<HDC>(wParam), RGB(0, 0, 255));
                return parent_brush();
            }
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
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

    ClockHost host_;
    win16::window::Session session_;
    HWND parent_ = 0;
    HFONT font_ = 0;
};

} // namespace combo_scroll_test
