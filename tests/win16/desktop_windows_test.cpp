// Top-level windows as windows of the host's desktop: what the host is told,
// the pixels each one shows, and what the window system makes of the
// desktop's moves, focus and close requests.
#include "controls/control_classes.h"
#include "step_host.h"
#include "window/state.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using win16::HostEvent;
using win16::HostWindowAttributes;
using win16::HostWindowId;
using win16::Rect;

// A desktop host that writes down what it is told and keeps what it is shown.
class DesktopHost : public dialog_test::StepHost, public win16::HostWindows {
  public:
    struct Shown {
        Rect rect;
        HostWindowAttributes attributes;
        std::vector<uint32_t> pixels; // of rect's size
    };

    win16::HostWindows* windows() override { return this; }

    void open(HostWindowId id, const Rect& rect, const HostWindowAttributes& a) override {
        log.push_back("open " + std::to_string(id) + " " + a.title);
        shown[id] = {rect, a, std::vector<uint32_t>(size_t(rect.width()) * rect.height(), 0xBAD)};
    }
    void place(HostWindowId id, const Rect& rect) override {
        log.push_back("place " + std::to_string(id) + " " + std::to_string(rect.left) + "," +
                      std::to_string(rect.top));
        shown[id].rect = rect;
    }
    void change(HostWindowId id, const HostWindowAttributes& a) override {
        log.push_back("change " + std::to_string(id) + " " + a.title);
        shown[id].attributes = a;
    }
    void close(HostWindowId id) override {
        log.push_back("close " + std::to_string(id));
        shown.erase(id);
    }
    void present(HostWindowId id, const win16::Surface& pixels,
                 std::span<const Rect> changed) override {
        Shown& s = shown[id];
        ASSERT_EQ(pixels.width(), s.rect.width());
        ASSERT_EQ(pixels.height(), s.rect.height());
        for (const Rect& r : changed)
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    s.pixels[size_t(y) * s.rect.width() + x] = pixels.pixel(x, y);
    }
    void activate(HostWindowId id) override { log.push_back("activate " + std::to_string(id)); }
    void begin_move(HostWindowId id) override { log.push_back("move " + std::to_string(id)); }

    // An event of the desktop's for one window, given out as it is.
    void push_for(HWND hwnd, HostEvent e) {
        e.window = hwnd;
        for_windows_.push_back(e);
    }
    std::optional<HostEvent> wait_event(uint64_t deadline) override {
        if (for_windows_.empty())
            return StepHost::wait_event(deadline);
        HostEvent e = for_windows_.front();
        for_windows_.erase(for_windows_.begin());
        return e;
    }

    std::vector<std::string> log;
    std::map<HostWindowId, Shown> shown;

  private:
    std::vector<HostEvent> for_windows_;
};

std::map<HWND, COLORREF>& colours() {
    static std::map<HWND, COLORREF> c;
    return c;
}

std::vector<std::pair<HWND, WPARAM>>& commands() {
    static std::vector<std::pair<HWND, WPARAM>> c;
    return c;
}

LRESULT CALLBACK PaintedProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_ERASEBKGND: {
        RECT rc;
        GetClientRect(hwnd, &rc);
        HBRUSH brush = CreateSolidBrush(colours()[hwnd]);
        FillRect(reinterpret_cast<HDC>(wParam), &rc, brush);
        DeleteObject(brush);
        return 1;
    }
    case WM_SYSCOMMAND: commands().push_back({hwnd, wParam}); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

class DesktopWindowsTest : public testing::Test {
  protected:
    void SetUp() override {
        colours().clear();
        commands().clear();
        win16::controls::register_control_classes();
        WNDCLASS wc{};
        wc.lpfnWndProc = PaintedProc;
        wc.lpszClassName = "Painted";
        RegisterClass(&wc);
    }

    // A shown top-level window without a frame, of this colour.
    HWND make(Rect r, COLORREF colour, HWND owner = 0, const char* title = "") {
        HWND hwnd = CreateWindow("Painted", title, WS_POPUP | WS_CAPTION, r.left, r.top, r.width(),
                                 r.height(), owner, 0, 0, nullptr);
        colours()[hwnd] = colour;
        ShowWindow(hwnd, SW_SHOW);
        return hwnd;
    }

    // Runs what is waiting; the host is then told and shown what changed.
    void pump() {
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    // How many pixels of the window's client area the host shows in colour.
    int client_pixels(HWND hwnd, uint32_t rgb) {
        RECT window, client{};
        GetWindowRect(hwnd, &window);
        GetClientRect(hwnd, &client);
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        const DesktopHost::Shown& s = host_.shown[hwnd];
        int count = 0;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                count += s.pixels[size_t(origin.y - window.top + y) * s.rect.width() +
                                  (origin.x - window.left + x)] == rgb;
        return count;
    }

    DesktopHost host_;
    win16::window::Session session_{host_};
};

TEST_F(DesktopWindowsTest, OverlappingWindowsEachShowThemselvesWhole) {
    HWND below = make({100, 100, 300, 250}, RGB(255, 0, 0));
    HWND above = make({150, 150, 350, 300}, RGB(0, 0, 255));
    pump();
    RECT client;
    GetClientRect(below, &client);
    int area = client.right * client.bottom;
    EXPECT_EQ(client_pixels(below, 0xFF0000), area) << "the window above cut the one below";
    EXPECT_EQ(client_pixels(above, 0x0000FF), area);

    // Moving the upper one uncovers nothing: the lower one has nothing to paint again.
    host_.log.clear();
    SetWindowPos(above, 0, 400, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pump();
    EXPECT_EQ(host_.log, (std::vector<std::string>{"place " + std::to_string(above) + " 400,400"}));
    EXPECT_EQ(client_pixels(below, 0xFF0000), area);
    EXPECT_EQ(client_pixels(above, 0x0000FF), area);
}

TEST_F(DesktopWindowsTest, TheHostIsToldWhatChangesAndNothingMore) {
    HWND owner = make({10, 10, 210, 110}, RGB(0, 128, 0), 0, "Owner");
    pump();
    std::string o = std::to_string(owner);
    EXPECT_EQ(host_.log, (std::vector<std::string>{"open " + o + " Owner", "activate " + o}));
    EXPECT_EQ(host_.shown[owner].rect, (Rect{10, 10, 210, 110}));
    EXPECT_EQ(host_.shown[owner].attributes.role, HostWindowAttributes::Role::Normal);

    // A window it owns opens after it, names it, and is modal while it is disabled.
    host_.log.clear();
    HWND dialog = make({50, 50, 150, 100}, RGB(0, 0, 0), owner, "Caf\xe9");
    EnableWindow(owner, FALSE);
    pump();
    std::string d = std::to_string(dialog);
    EXPECT_EQ(host_.log, (std::vector<std::string>{"change " + o + " Owner",
                                                   "open " + d + " Caf\xc3\xa9", "activate " + d}));
    const HostWindowAttributes& a = host_.shown[dialog].attributes;
    EXPECT_EQ(a.owner, owner);
    EXPECT_TRUE(a.modal);
    EXPECT_FALSE(host_.shown[owner].attributes.enabled);
    EXPECT_FALSE(host_.shown[owner].attributes.modal);

    host_.log.clear();
    SetWindowText(dialog, "Other");
    MoveWindow(dialog, 60, 70, 100, 50, TRUE);
    pump();
    EXPECT_EQ(host_.log,
              (std::vector<std::string>{"place " + d + " 60,70", "change " + d + " Other"}));

    // It goes; its owner comes back and gets the focus again.
    host_.log.clear();
    EnableWindow(owner, TRUE);
    DestroyWindow(dialog);
    pump();
    EXPECT_EQ(host_.log,
              (std::vector<std::string>{"close " + d, "change " + o + " Owner", "activate " + o}));
    EXPECT_TRUE(host_.shown[owner].attributes.enabled);
    host_.log.clear();
    ShowWindow(owner, SW_HIDE);
    pump();
    EXPECT_EQ(host_.log, (std::vector<std::string>{"close " + o}));
}

TEST_F(DesktopWindowsTest, TheDesktopsMovesFocusAndClosesReachTheRightWindow) {
    HWND owner = make({10, 10, 210, 110}, RGB(0, 128, 0), 0, "Owner");
    HWND other = make({300, 10, 400, 110}, RGB(0, 128, 0), 0, "Other");
    pump();

    // Moved by the desktop: the window system has it there, and does not tell it back.
    host_.log.clear();
    HostEvent moved;
    moved.kind = HostEvent::Kind::Moved;
    moved.x = 500, moved.y = 20;
    host_.push_for(owner, moved);
    pump();
    RECT rc;
    GetWindowRect(owner, &rc);
    EXPECT_EQ(rc.left, 500);
    EXPECT_EQ(rc.top, 20);
    EXPECT_EQ(host_.log, std::vector<std::string>{});

    // The focus given to a window activates it; given to a disabled owner,
    // the window it waits for.
    HostEvent focus;
    focus.kind = HostEvent::Kind::FocusGained;
    host_.push_for(owner, focus);
    pump();
    EXPECT_EQ(GetActiveWindow(), owner);
    HWND dialog = make({50, 50, 150, 100}, RGB(0, 0, 0), owner, "Dialog");
    EnableWindow(owner, FALSE);
    host_.push_for(other, focus);
    pump();
    EXPECT_EQ(GetActiveWindow(), other);
    host_.log.clear();
    host_.push_for(owner, focus);
    pump();
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(host_.log, (std::vector<std::string>{"activate " + std::to_string(dialog)}));

    // A close goes to the window it was asked of; a disabled one takes none.
    HostEvent close;
    close.kind = HostEvent::Kind::CloseRequest;
    host_.push_for(owner, close);
    host_.push_for(other, close);
    pump();
    EXPECT_EQ(commands(), (std::vector<std::pair<HWND, WPARAM>>{{other, SC_CLOSE}}));
}

TEST_F(DesktopWindowsTest, APressInAWindowLandsWhereTheWindowSystemHasIt) {
    HWND top = make({100, 100, 300, 250}, RGB(255, 255, 255), 0, "Top");
    HWND covering = make({100, 100, 300, 250}, RGB(255, 255, 255), 0, "Covering");
    HWND button = CreateWindow("BUTTON", "Press", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80,
                               24, top, HMENU{7}, 0, nullptr);
    ASSERT_NE(button, 0);
    pump();
    RECT window;
    GetWindowRect(top, &window);
    POINT at{20, 20};
    ClientToScreen(button, &at);
    // In the window's own coordinates: the window over it in the window
    // system's idea of the screen does not take it.
    int x = at.x - window.left, y = at.y - window.top;
    host_.push_for(top, [&] {
        HostEvent e;
        e.kind = HostEvent::Kind::MouseMove;
        e.x = x, e.y = y;
        return e;
    }());
    for (auto kind : {HostEvent::Kind::ButtonDown, HostEvent::Kind::ButtonUp}) {
        HostEvent e;
        e.kind = kind;
        e.x = x, e.y = y;
        host_.push_for(top, e);
    }
    pump();
    EXPECT_EQ(GetActiveWindow(), top) << "the press went to the covering window";
    EXPECT_EQ(GetFocus(), button);
    (void)covering;
}

} // namespace
