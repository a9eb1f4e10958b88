// The SDL host: SDL keys as virtual-key codes, and, under a private Xvfb
// server, a real window whose pixels and input are read back from X.
#include "core/config.h"
#include "host/desktop_picture.h"
#include "host/key_names.h"
#include "host/sdl_host.h"
#include "host/sdl_keys.h"

#include "support/host_events.h"
#include "support/x11_desktop.h"

#include <gtest/gtest.h>

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using win16::HostEvent;
using Kind = win16::HostEvent::Kind;
namespace vk = win16::keys::vk;

// Under the leak checker: SDL's D-Bus connection leaves buffers in libdbus
// that only dbus_shutdown() frees, a call SDL leaves to programs.
extern "C" const char* __lsan_default_suppressions() {
    // The leak checker looks this function up by its plain C name and calls it itself. The rule
    // covers leaks with that library in their allocation stack, so the program's own leaks are
    // still reported.
    return "leak:libdbus-1.so\n";
}

namespace {

// The keycode is what the layout puts on the key and the scancode is where the key sits. An
// expected vk of 0 means that there is no code for it.
struct KeyCase {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    uint16_t vk;
};

TEST(SdlKeys, MapToVirtualKeys) {
    const KeyCase cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 'A'},
        {SDLK_z, SDL_SCANCODE_Y, 'Z'}, // a German layout: the layout's letter counts
        {SDLK_7, SDL_SCANCODE_7, '7'},
        {SDLK_F1, SDL_SCANCODE_F1, vk::f1},
        {SDLK_F12, SDL_SCANCODE_F12, 0x7B},
        {SDLK_F13, SDL_SCANCODE_F13, 0x7C},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, vk::enter},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, vk::enter},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, vk::prior},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, vk::next},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, vk::shift},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, vk::control},
        {SDLK_RALT, SDL_SCANCODE_RALT, vk::menu},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, vk::oem_semicolon},
        {SDLK_SLASH, SDL_SCANCODE_SLASH, vk::oem_slash},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, vk::numpad0},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, vk::numpad0 + 5},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, vk::decimal},
        // A layout without Latin letters: where the key sits.
        {0x0444, SDL_SCANCODE_A, 'A'},
        {0x00E9, SDL_SCANCODE_2, '2'},
        {SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, 0},
    };
    for (const KeyCase& c : cases) {
        // Set to zero first, so no modifier bits reach the mapping by accident.
        SDL_Keysym key{};
        key.sym = c.sym;
        key.scancode = c.scancode;
        EXPECT_EQ(win16::sdl_keys::vk_from_sdl(key), c.vk) << SDL_GetKeyName(c.sym);
    }
    // Left and right keys count as the same modifier, and Num Lock is left out.
    EXPECT_EQ(win16::sdl_keys::modifiers_from_sdl(KMOD_LSHIFT | KMOD_RCTRL | KMOD_NUM),
              unsigned{HostEvent::Shift | HostEvent::Ctrl});
    EXPECT_EQ(win16::sdl_keys::modifiers_from_sdl(KMOD_RALT), unsigned{HostEvent::Alt});
}

class SdlHostOnXvfb : public testing::Test {
  protected:
    void SetUp() override {
        // The skip returns from SetUp and the test body does not run, but TearDown still does.
        // That is why it has to cope with a null display.
        if (!testing_support::on_path("Xvfb"))
            GTEST_SKIP() << "Xvfb is not installed";
        // A bare server with a white root: no window manager to place windows.
        ASSERT_EQ(server_.start({.window_manager = false, .background = 0xFFFFFF}), "");
        // These have to be set before the host is created, because SDL picks its drivers and
        // display while it starts. The last argument replaces values already in the environment,
        // so the tests stay off the user's own screen.
        setenv("DISPLAY", server_.display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // With no screen configured the host has its default size, the 800 by 600 that the first
        // test checks.
        win16::config().screen.clear();
        std::string error;
        host_ = win16::SdlHost::create(win16::HostMode::Desktop, error);
        ASSERT_TRUE(host_) << error;
        // A second connection, separate from SDL's, so that the tests see what the server holds
        // and not what the host believes.
        x_ = XOpenDisplay(server_.display().c_str());
        ASSERT_NE(x_, nullptr);
        SDL_SysWMinfo info;
        // SDL compares this version with its own and fails the call below if it was not filled in.
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(host_->window(), &info));
        window_ = info.info.x11.window;
        // Kept because xdotool moves the pointer in coordinates of the whole screen, while the
        // host reports them within its window.
        SDL_GetWindowPosition(host_->window(), &left_, &top_);
    }
    void TearDown() override {
        // The host goes first, while its server still runs: server_ is a member, so it outlives
        // this method.
        host_.reset();
        if (x_)
            XCloseDisplay(x_);
    }

    uint32_t window_pixel(int x, int y) {
        XImage* image = XGetImage(x_, window_, x, y, 1, 1, AllPlanes, ZPixmap);
        // A read that fails gives a value that shows up in the failed comparison. For pixels that
        // were read, the mask below drops what lies above the 24 bits of colour.
        if (!image)
            return 0xDEAD;
        uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    void xdotool(const std::string& args) {
        // The command finds the server through the DISPLAY that SetUp put in the environment. The
        // call returns once xdotool has ended, so its input has been sent by then.
        std::string command = "xdotool " + args;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    std::vector<HostEvent> events_until(const std::function<bool(const HostEvent&)>& last) {
        return host_events::events_until(*host_, last);
    }

    testing_support::XDesktop server_;
    std::unique_ptr<win16::SdlHost> host_;
    Display* x_ = nullptr;
    Window window_ = 0;
    int left_ = 0;
    int top_ = 0;
};

TEST_F(SdlHostOnXvfb, ScreenDrawsStraightIntoTheWindow) {
    EXPECT_EQ(host_->screen_size(), (win16::Size{800, 600}));
    EXPECT_TRUE(host_->drawing_in_window_pixels());
    EXPECT_NE(host_->audio(), nullptr); // SDL's dummy device

    win16::Surface& screen = host_->screen();
    host_->draw_desktop(screen); // the sample desktop: the real one is the X11 host's
    EXPECT_EQ(screen.pixel(0, 0), win16::desktop_colour);
    EXPECT_EQ(screen.pixel(799, 599), win16::desktop_colour);
    screen.fill({10, 10, 50, 40}, 0xFF0000);
    screen.set_pixel(700, 500, 0x00FF00);
    // Taking the list of changed rectangles hands present() the parts to show, here those of the
    // desktop, the fill and the single pixel.
    std::vector<win16::Rect> changed = screen.dirty().take();
    host_->present(changed);

    EXPECT_EQ(window_pixel(10, 10), 0xFF0000u);
    // The right and bottom edges of a rectangle lie outside it: the fill to 50,40 ends at 49,39,
    // and 50,40 still shows the desktop.
    EXPECT_EQ(window_pixel(49, 39), 0xFF0000u);
    EXPECT_EQ(window_pixel(50, 40), win16::desktop_colour);
    EXPECT_EQ(window_pixel(700, 500), 0x00FF00u);
    EXPECT_EQ(window_pixel(799, 0), win16::desktop_colour);
}

TEST_F(SdlHostOnXvfb, InputArrivesInWindowsTerms) {
    // Without a window manager nobody gives the window the focus, so the test does. It waits for
    // the event because keys sent earlier could miss the window.
    XSetInputFocus(x_, window_, RevertToParent, CurrentTime);
    XSync(x_, False);
    events_until([](const HostEvent& e) { return e.kind == Kind::FocusGained; });

    xdotool("mousemove " + std::to_string(left_ + 30) + " " + std::to_string(top_ + 40) +
            " click 3 keydown shift key a keyup shift key Return keydown ctrl key a keyup ctrl key "
            "Tab");
    auto events =
        events_until([](const HostEvent& e) { return e.kind == Kind::KeyUp && e.vk == vk::tab; });
    // A key press reads as code, modifiers and text. SDL's modifiers already include the key being
    // pressed, so Shift itself comes with 1 and Ctrl with 2. X button 3 is the right one and
    // arrives as 1.
    EXPECT_EQ(host_events::describe_input(events),
              (std::vector<std::string>{"move 30,40", "press 1", "release 1", "down 16 1 []",
                                        "down 65 1 [A]", "up 65", "up 16", "down 13 0 [\r]",
                                        "up 13", "down 17 2 []", "down 65 2 [\x01]", "up 65",
                                        "up 17", "down 9 0 [\t]", "up 9"}));

    // Our own warp is not reported as a move; the next real one is.
    host_->set_cursor_pos({5, 6});
    EXPECT_EQ(host_->cursor_pos(), (win16::Point{5, 6}));
    Window root, child;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned buttons = 0;
    // Asks the server where the pointer is, so a host that merely remembered the position it was
    // given would fail.
    XQueryPointer(x_, window_, &root, &child, &root_x, &root_y, &x, &y, &buttons);
    EXPECT_EQ((win16::Point{x, y}), (win16::Point{5, 6}));
    xdotool("mousemove " + std::to_string(left_ + 50) + " " + std::to_string(top_ + 60));
    auto moves = events_until([](const HostEvent& e) { return e.kind == Kind::MouseMove; });
    EXPECT_EQ((win16::Point{moves.back().x, moves.back().y}), (win16::Point{50, 60}));
}

TEST_F(SdlHostOnXvfb, WindowCloseIsOneCloseRequest) {
    testing_support::send_close_request(x_, window_);
    // Waits for the first request, so that the loop below looks at what follows it.
    events_until([](const HostEvent& e) { return e.kind == Kind::CloseRequest; });
    // Anything that came with it is no second request.
    while (auto e = host_->wait_event(0))
        EXPECT_NE(e->kind, Kind::CloseRequest);
}

} // namespace
