// Setup on a real X desktop: each of its windows an X window of its own,
// placed, moved, stacked and closed by the window manager, showing exactly
// the pixels of the headless host, at an integer scale on a HiDPI screen.
#include "support/e2e_support.h"
#include "support/x11_saver.h"

// gtest first: Xlib's macros (None, Status) would break it.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace testing_support;

namespace {

const std::vector<std::string> needed = {"Xvfb", "openbox", "xdotool", "wmctrl", "xlogo"};
// start() gives this to the root window, so the tests can take a pixel of another colour as
// something drawn over the bare desktop.
constexpr uint32_t background = 0x336699;
// The upper limit for a wait, not a fixed delay: it is spent in full only when the awaited thing
// does not happen.
const milliseconds patience{10000};

// Dialog 2003's Sound check box, in dialog units: inside its box.
constexpr int sound_du_x = 164, sound_du_y = 70;

// A file that cannot be opened gives an empty string and no error, so a search for a setting in it
// fails and the test reports it there.
std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads a property made of 32-bit items, atoms and window ids included. The result is empty when
// the property is missing, has another type or another format. The length limit counts 32-bit
// units, so up to 65536 items come back, far more than the 1026 of the icon.
std::vector<long> cardinals(Display* x, Window w, const char* name, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(x, w, XInternAtom(x, name, False), 0, 1 << 16, False, type, &actual,
                           &format, &count, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands out format 32 items as longs even where a long has 64 bits, so reading them
        // as 32-bit integers would split each one in two there.
        auto* longs = reinterpret_cast<long*>(data);
        values.assign(longs, longs + count);
    }
    // Outside the test above, because Xlib can return a buffer that the test then turns down, and
    // that one has to be freed too.
    if (data)
        XFree(data);
    return values;
}

// Looks through the whole list, since a property such as _NET_WM_STATE can hold several atoms at
// once. A missing property counts as not having the atom.
bool has_atom(Display* x, Window w, const char* property, const char* value) {
    Atom wanted = XInternAtom(x, value, False);
    for (long a : cardinals(x, w, property, XA_ATOM))
        if (static_cast<Atom>(a) == wanted)
            return true;
    return false;
}

// The call returns zero when the window has no WM_TRANSIENT_FOR property, and the result is then
// None.
Window transient_for(Display* x, Window w) {
    Window owner = None;
    return XGetTransientForHint(x, w, &owner) ? owner : None;
}

bool takes_input(Display* x, Window w) {
    XWMHints* hints = XGetWMHints(x, w);
    // The input field means something only when InputHint is set in flags. A window without hints,
    // or without that flag, is taken as wanting the focus, so the result is false only for an
    // explicit refusal.
    bool input = !hints || !(hints->flags & InputHint) || hints->input;
    if (hints)
        XFree(hints);
    return input;
}

// The window manager keeps this property on the root. With no window manager running it is absent
// and the result is 0, so the tests without one cannot wait for the focus this way.
Window active_window(const XDesktop& desktop) {
    std::vector<long> active =
        cardinals(desktop.x(), desktop.root(), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return active.empty() ? 0 : static_cast<Window>(active.front());
}

// The output of a command run on the desktop.
std::string output_of(const XDesktop& desktop, const std::vector<std::string>& argv) {
    // The exit is awaited before the output is read, or a slow command could give only part of it.
    std::unique_ptr<ChildProcess> p = desktop.start_client(argv);
    p->wait_exit(milliseconds(10000));
    return p->out();
}

// The setup dialog as the headless host draws it: the reference for every
// shot here. The dialog's pixels, and where its top-left lies on the
// headless screen.
struct Reference {
    // The whole headless screen is kept and at() adds the dialog's offset, so its coordinates
    // count from the dialog's corner and have to stay below width and height.
    Picture screen;
    int left = 0, top = 0, width = 0, height = 0;

    uint32_t at(int x, int y) const { return screen.pixel(left + x, top + y); }
};

// The headless program runs once per test process, on the first call, and later calls share the
// result. Failures inside are EXPECTs because ASSERT needs a function that returns void; start()
// then stops the test if no width was found.
const Reference& headless_setup() {
    static const Reference reference = [] {
        Reference r;
        TempWindowsDir dir;
        dir.write("control.ini", saver_ini({}));
        RunOptions options;
        options.args = {"/c"};
        options.windir = dir.path();
        // Escape ends the program after the shot. Setup exits with status 1 for Return as well as
        // for Escape, so tests that need to tell the two apart look at the settings file.
        options.script = "wait 300\n" + shoot(dir, "setup.png") + "key Escape\n";
        RunResult run = run_zorvane(options);
        EXPECT_EQ(run.exit_code, 1) << run.err;
        EXPECT_TRUE(read_picture(dir.file("setup.png"), r.screen));
        // The dialog is what is not the headless desktop's colour, out from its
        // client area to the left and up, then along its outer edges.
        Point inside = setup_point(1, 1);
        // The screen's corner stands for the desktop, so the dialog must not reach it, and the
        // rows and columns walked below must not contain this colour inside the dialog.
        uint32_t desktop_colour = r.screen.pixel(0, 0);
        // The bounds come first, so pixel() is not asked for a point off the picture and the walks
        // also stop at its edges.
        auto is_dialog = [&](int px, int py) {
            return px >= 0 && py >= 0 && px < r.screen.width && py < r.screen.height &&
                   r.screen.pixel(px, py) != desktop_colour;
        };
        int x = inside.x, y = inside.y;
        while (is_dialog(x - 1, inside.y))
            --x;
        while (is_dialog(inside.x, y - 1))
            --y;
        // Both walks end one past the last dialog pixel. For a dialog on columns 100 to 299, x is
        // 100 and right ends at 300, which gives a width of 200.
        int right = x, bottom = y;
        while (is_dialog(right, y))
            ++right;
        while (is_dialog(x, bottom))
            ++bottom;
        r.left = x, r.top = y, r.width = right - x, r.height = bottom - y;
        return r;
    }();
    return reference;
}

// A point of the setup dialog in its own window, at scale 1.
Point in_setup(int du_x, int du_y) {
    // setup_point counts from the corner of the headless screen, so the dialog's own corner is
    // taken off: a point at 250,180 with the dialog at 100,80 becomes 150,100.
    Point p = setup_point(du_x, du_y);
    return {p.x - headless_setup().left, p.y - headless_setup().top};
}

// The first pixel where the window's picture (each pixel a scale by scale
// square) is not the headless one; "" when they are the same.
std::string differs_from_headless(const Pixels& shown, int scale) {
    const Reference& ref = headless_setup();
    // Sizes are compared first, and a match keeps the lookups below inside the reference.
    if (shown.rect.width != ref.width * scale || shown.rect.height != ref.height * scale)
        return "the window is " + to_string(shown.rect) + ", not " +
               std::to_string(ref.width * scale) + "x" + std::to_string(ref.height * scale);
    for (int y = 0; y < shown.rect.height; ++y)
        for (int x = 0; x < shown.rect.width; ++x) {
            // at() takes desktop coordinates, as the picture keeps the place it was taken from;
            // the reference counts from the dialog's corner.
            uint32_t got = shown.at(shown.rect.x + x, shown.rect.y + y);
            // Integer division maps a block back to its one source pixel: at scale 2, columns 6
            // and 7 both compare with column 3.
            uint32_t want = ref.at(x / scale, y / scale);
            if (got != want) {
                std::ostringstream s;
                s << std::hex << "pixel " << std::dec << x << "," << y << " is " << std::hex << got
                  << ", not " << want;
                return s.str();
            }
        }
    return {};
}

// Tests follow one path: start() brings up the desktop and the headless reference, open_setup()
// runs the program and finds its window, xdotool or wmctrl supplies the input, and then the exit
// status and control.ini tell what the dialog made of it.
class SetupOnTheDesktop : public testing::Test {
  protected:
    void start(DesktopOptions options = {}) {
        std::string missing = missing_programs(needed);
        if (!missing.empty())
            GTEST_SKIP() << "not installed: " << missing;
        // Set on the by-value copy after the test's own choices, so the pixel counts can rely on
        // it whatever options were passed.
        options.background = background;
        ASSERT_EQ(desktop_.start(options), "");
        // Makes the reference now, before a setup window is open, and stops the test when the
        // headless run gave no dialog to compare with.
        ASSERT_GT(headless_setup().width, 0);
    }

    // zorvane /c with settings of its own, and its dialog's window.
    Window open_setup(const std::map<std::string, std::string>& env = {}) {
        // The new run is built before the old one is destroyed. A test that opens setup twice
        // therefore waits for the first program to exit, or two would be up at once.
        setup_ = std::make_unique<SaverRun>(desktop_, SaverSettings{},
                                            std::vector<std::string>{"/c"}, env);
        Window w = desktop_.wait_for_client("Quivera Setup", patience);
        // Not fatal, as ASSERT cannot be used in a function that returns a value; callers check
        // the window themselves.
        EXPECT_NE(w, 0u) << "no setup window: " << setup_->report();
        return w;
    }

    // Reads the file of the latest run, so open_setup() has to come first. To see what the dialog
    // saved, wait for the program to exit before calling it.
    std::string settings() const { return read_file(setup_->windir().file("control.ini")); }

    // Takes desktop coordinates, not the window's. Moving and clicking in one command leaves no
    // gap between the two.
    void click(int x, int y) {
        desktop_.run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    }

    // Of two monitors side by side, the right one, with the pointer put on
    // it; none when the desktop shows another number of monitors.
    std::optional<XRect> point_at_the_right_monitor() {
        std::vector<XRect> monitors = desktop_.monitors();
        EXPECT_EQ(monitors.size(), 2u);
        // The EXPECT above records the failure but goes on, so this keeps the indexing below
        // within the list.
        if (monitors.size() != 2)
            return std::nullopt;
        // Compares positions, since the order in which the monitors are listed need not be left to
        // right.
        XRect right = monitors[0].x > monitors[1].x ? monitors[0] : monitors[1];
        desktop_.warp_pointer(right.x + 100, right.y + 100);
        return right;
    }

    // Waits until w has the focus, as the window manager says.
    bool wait_active(Window w) {
        return wait_until([&] { return active_window(desktop_) == w; }, patience, milliseconds(20));
    }

    // Comes before setup_, so the program's run is destroyed while its desktop still exists.
    XDesktop desktop_;
    std::unique_ptr<SaverRun> setup_;
};

TEST_F(SetupOnTheDesktop, IsAnXWindowOfItsOwnWithTheHeadlessPixelsAndNoImitationDesktop) {
    start();
    if (IsSkipped())
        return;
    // Another client in the corner, there to show later that the dialog leaves the rest of the
    // desktop alone.
    std::unique_ptr<ChildProcess> xlogo =
        desktop_.start_client({"xlogo", "-geometry", "150x100+0+0"});
    ASSERT_NE(desktop_.wait_for_client("xlogo", patience), 0u);
    Window w = open_setup();
    ASSERT_NE(w, 0u);

    // xdotool prints one id per line, so equality with a single id and a newline rules out a
    // second window. The instance name is searched here and the class name next, and both have to
    // give the same one.
    std::string found = output_of(desktop_, {"xdotool", "search", "--classname", "zorvane"});
    EXPECT_EQ(found, std::to_string(w) + "\n") << "one X window, the dialog's";
    EXPECT_EQ(output_of(desktop_, {"xdotool", "search", "--class", "Quivera"}), found);
    EXPECT_EQ(desktop_.window_class(w),
              (std::pair<std::string, std::string>{"zorvane", "Quivera"}));
    // The desktop entry names that class, so that a desktop shows the window as the entry's.
    std::string entry = read_file(std::string(ZORVANE_SOURCE_DIR) + "/res/zorvane.desktop");
    EXPECT_NE(entry.find("\nStartupWMClass=" + desktop_.window_class(w).second + "\n"),
              std::string::npos)
        << entry;
    EXPECT_EQ(output_of(desktop_, {"xdotool", "getwindowname", std::to_string(w)}),
              "Quivera Setup\n");
    Display* x = desktop_.x();
    EXPECT_EQ(cardinals(x, w, "_NET_WM_PID", XA_CARDINAL),
              std::vector<long>{setup_->process().pid()});
    EXPECT_TRUE(has_atom(x, w, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG"));
    EXPECT_FALSE(has_atom(x, w, "_NET_WM_STATE", "_NET_WM_STATE_MODAL")) << "it has no owner";
    std::vector<long> icon = cardinals(x, w, "_NET_WM_ICON", XA_CARDINAL);
    // An icon is its width, its height and then one item per pixel, 2 + 1024 = 1026 in all. The
    // exact size leaves no room for a second image, and it is fatal because the items are indexed
    // next.
    ASSERT_EQ(icon.size(), 2u + 32 * 32);
    EXPECT_EQ(icon[0], 32);
    EXPECT_EQ(icon[1], 32);

    // The window manager's ping comes back to the root.
    Display* mine = XOpenDisplay(desktop_.display().c_str());
    ASSERT_NE(mine, nullptr);
    // A client answers the ping by sending it on to the root, where this mask picks it up. It is
    // selected before the ping goes out, so a quick answer is not missed.
    XSelectInput(mine, DefaultRootWindow(mine), SubstructureNotifyMask);
    XEvent ping{};
    ping.xclient.type = ClientMessage;
    ping.xclient.window = w;
    ping.xclient.message_type = XInternAtom(mine, "WM_PROTOCOLS", False);
    ping.xclient.format = 32;
    ping.xclient.data.l[0] = static_cast<long>(XInternAtom(mine, "_NET_WM_PING", False));
    // The timestamp's place in the message. The client returns it unchanged, so this value tells
    // the test's own ping from others that pass through the root.
    ping.xclient.data.l[1] = 4242;
    ping.xclient.data.l[2] = static_cast<long>(w);
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever that client has selected.
    XSendEvent(mine, w, False, NoEventMask, &ping);
    XFlush(mine);
    bool answered = wait_until(
        [&] {
            // XNextEvent blocks on an empty queue, so it is called only while XPending reports
            // something. Other events from the root are read and dropped.
            while (XPending(mine)) {
                XEvent e;
                XNextEvent(mine, &e);
                // In the answer the window field holds the root instead of the dialog; both that
                // and the number have to match.
                if (e.type == ClientMessage && e.xclient.data.l[1] == 4242 &&
                    e.xclient.window == DefaultRootWindow(mine))
                    return true;
            }
            return false;
        },
        patience);
    // Closed before the result is checked, so the connection goes away on either outcome.
    XCloseDisplay(mine);
    EXPECT_TRUE(answered) << "no answer to _NET_WM_PING";

    // No frame of the window manager's: its frame window is the dialog's size.
    XRect rect = desktop_.window_rect(w);
    // The window manager may still wrap the dialog in a window of its own. An equal rectangle
    // means that wrapper adds no border or title bar.
    EXPECT_EQ(desktop_.window_rect(desktop_.top_level_of(w)), rect);
    EXPECT_EQ(cardinals(x, w, "_NET_FRAME_EXTENTS", XA_CARDINAL), (std::vector<long>{0, 0, 0, 0}));
    // Centred on the monitor, as a desktop's dialogs open.
    XRect screen = desktop_.screen();
    // Halving rounds down, so an exactly centred dialog can be off by one: 301 wide on a 1024
    // screen it sits at x 361, with its middle at 511 against 512.
    EXPECT_LE(std::abs(rect.x + rect.width / 2 - screen.width / 2), 1) << to_string(rect);
    EXPECT_LE(std::abs(rect.y + rect.height / 2 - screen.height / 2), 1) << to_string(rect);

    std::string difference;
    // The window can be on the screen before its contents are, hence the polling. The last
    // mismatch is kept for the failure message.
    EXPECT_TRUE(wait_until(
        [&] {
            difference = differs_from_headless(desktop_.image(rect), 1);
            return difference.empty();
        },
        patience, milliseconds(50)))
        << difference;
    // Around it the desktop as it was: the root's colour and the other client.
    Pixels all = desktop_.image();
    XRect logo = desktop_.window_rect(
        desktop_.top_level_of(desktop_.wait_for_client("xlogo", patience))); // with its frame
    // Counts the whole screen and takes off the dialog and xlogo, which leaves the stray pixels.
    // The two must not overlap, or the shared pixels would be taken off twice.
    int other = all.count([](uint32_t rgb) { return rgb != background; }, screen) -
                all.count([](uint32_t rgb) { return rgb != background; }, rect) -
                all.count([](uint32_t rgb) { return rgb != background; }, logo);
    EXPECT_EQ(other, 0) << "pixels outside the dialog and xlogo that are not the desktop's";

    // With --window the key is sent to that window directly, so this does not depend on which
    // window has the focus.
    desktop_.run({"xdotool", "key", "--window", std::to_string(w), "Escape"});
    EXPECT_EQ(setup_->process().wait_exit(patience), 1) << setup_->report();
}

TEST_F(SetupOnTheDesktop, OpensCentredOnTheMonitorThatHoldsThePointer) {
    start({.width = 2048, .height = 768, .monitors = 2});
    if (IsSkipped())
        return;
    // Done before the dialog opens, because the pointer's place at that moment is what decides the
    // monitor.
    std::optional<XRect> right = point_at_the_right_monitor();
    ASSERT_TRUE(right);
    const XRect second = *right;
    Window w = open_setup();
    ASSERT_NE(w, 0u);
    XRect rect = desktop_.window_rect(w);
    // Centres are compared in desktop coordinates, so the monitor's own offset counts: one at x
    // 1024 and 1024 wide has its middle at 1536.
    EXPECT_LE(std::abs(rect.x + rect.width / 2 - (second.x + second.width / 2)), 1)
        << to_string(rect) << " on " << to_string(second);
    EXPECT_LE(std::abs(rect.y + rect.height / 2 - (second.y + second.height / 2)), 1)
        << to_string(rect) << " on " << to_string(second);
}

TEST_F(SetupOnTheDesktop, HelpOpensBesideTheDialogOnItsMonitor) {
    start({.width = 3200, .height = 900, .monitors = 2});
    if (IsSkipped())
        return;
    std::optional<XRect> right = point_at_the_right_monitor();
    ASSERT_TRUE(right);
    const XRect second = *right;
    Window setup = open_setup();
    ASSERT_NE(setup, 0u);
    // A key sent without a window goes to whatever has the focus, so F1 has to wait until the
    // dialog is active.
    ASSERT_TRUE(wait_active(setup));
    desktop_.run({"xdotool", "key", "F1"});
    Window help = desktop_.wait_for_client("Quivera Help", patience);
    ASSERT_NE(help, 0u) << setup_->report();
    ASSERT_TRUE(wait_active(help));
    XRect help_rect = desktop_.window_rect(help);
    XRect setup_rect = desktop_.window_rect(setup);
    EXPECT_TRUE(second.contains(help_rect)) << to_string(help_rect) << " on " << to_string(second);
    EXPECT_FALSE(help_rect.intersects(setup_rect))
        << to_string(help_rect) << " over " << to_string(setup_rect);
    // Keeps a help window squeezed into a narrow strip from passing as beside the dialog: on a
    // monitor 1600 wide it needs at least 533 pixels.
    EXPECT_GE(help_rect.width, second.width / 3) << to_string(help_rect);
}

TEST_F(SetupOnTheDesktop, FollowsTheWindowManagersMovesAndClicksStillLand) {
    start();
    if (IsSkipped())
        return;
    Window w = open_setup();
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(wait_active(w));
    desktop_.run({"xdotool", "windowmove", std::to_string(w), "37", "41"});
    // The move goes through the window manager and takes effect later, so the position is awaited
    // before it is read as the start of the drag.
    ASSERT_TRUE(wait_until([&] { return desktop_.window_rect(w).x == 37; }, patience));
    XRect rect = desktop_.window_rect(w);
    EXPECT_EQ(rect.y, 41);

    // A drag on the caption moves it through the window manager.
    Point caption{rect.x + rect.width / 2, rect.y + 8};
    desktop_.run({"xdotool", "mousemove", std::to_string(caption.x), std::to_string(caption.y),
                  "mousedown", "1"});
    // Gives the press time to turn into a drag before the pointer moves away from the caption.
    std::this_thread::sleep_for(milliseconds(300));
    // Four steps of 25 by 20 make 100 by 80 in all. Starting at 37,41, the window should end at
    // 137,121.
    for (int step = 1; step <= 4; ++step) {
        desktop_.run({"xdotool", "mousemove", std::to_string(caption.x + step * 25),
                      std::to_string(caption.y + step * 20)});
        std::this_thread::sleep_for(milliseconds(100));
    }
    desktop_.run({"xdotool", "mouseup", "1"});
    EXPECT_TRUE(wait_until([&] { return desktop_.window_rect(w).x == rect.x + 100; }, patience))
        << "after the drag at " << to_string(desktop_.window_rect(w));
    rect = desktop_.window_rect(w);
    EXPECT_EQ(rect.y, 41 + 80);

    // The window system follows: a click on Sound where it now is checks it.
    Point sound = in_setup(sound_du_x, sound_du_y);
    click(rect.x + sound.x, rect.y + sound.y);
    // Return accepts the dialog, which writes the settings. Sound=1 in the file then proves that
    // the click reached the check box at the window's new place.
    desktop_.run({"xdotool", "key", "Return"});
    ASSERT_EQ(setup_->process().wait_exit(patience), 1) << setup_->report();
    EXPECT_NE(settings().find("Sound=1"), std::string::npos) << settings();
}

TEST_F(SetupOnTheDesktop, ChangePasswordIsASecondModalWindowAndTheFocusComesBack) {
    start();
    if (IsSkipped())
        return;
    Window setup = open_setup();
    ASSERT_NE(setup, 0u);
    ASSERT_TRUE(wait_active(setup));
    // alt+p switches password protection on, and alt+s opens the password dialog. The first change
    // is checked in the settings at the end.
    desktop_.run({"xdotool", "key", "alt+p", "alt+s"});
    Window password = desktop_.wait_for_client("Change Password", patience);
    ASSERT_NE(password, 0u);
    Display* x = desktop_.x();
    EXPECT_NE(password, setup);
    EXPECT_EQ(transient_for(x, password), setup);
    EXPECT_TRUE(has_atom(x, password, "_NET_WM_STATE", "_NET_WM_STATE_MODAL"));
    EXPECT_TRUE(has_atom(x, password, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG"));
    EXPECT_TRUE(wait_active(password));
    // The owner's hint is turned off while the modal window is up, which tells the window manager
    // not to give it the focus.
    EXPECT_TRUE(wait_until([&] { return !takes_input(x, setup); }, patience))
        << "the setup window still asks for the focus";

    // The setup dialog takes no click while it waits: Sound stays off.
    XRect rect = desktop_.window_rect(setup);
    Point sound = in_setup(sound_du_x, sound_du_y);
    click(rect.x + sound.x, rect.y + sound.y);
    EXPECT_TRUE(wait_active(password)) << "the disabled owner took the focus";

    desktop_.run({"xdotool", "key", "Escape"});
    // Escape has to close the password window and leave the setup dialog running, as the steps
    // after it still use that one.
    EXPECT_TRUE(wait_until([&] { return !desktop_.viewable(password); }, patience));
    EXPECT_TRUE(wait_active(setup)) << "the focus did not come back to the setup dialog";
    EXPECT_TRUE(takes_input(x, setup));
    desktop_.run({"xdotool", "key", "Return"});
    ASSERT_EQ(setup_->process().wait_exit(patience), 1) << setup_->report();
    // The protection switched on before the password dialog is saved even though that dialog was
    // cancelled, while Sound=0 shows that the click on the waiting owner did nothing.
    EXPECT_NE(settings().find("PWProtected=1"), std::string::npos) << settings();
    EXPECT_NE(settings().find("Sound=0"), std::string::npos) << settings();
}

TEST_F(SetupOnTheDesktop, TheSystemMenuOpensAWindowOfItsOwnAndItsCloseIsCancel) {
    start();
    if (IsSkipped())
        return;
    Window w = open_setup();
    ASSERT_NE(w, 0u);
    std::string before = settings();
    ASSERT_TRUE(wait_active(w));
    // Taken before the click, so the menu can be told from windows that were already there.
    std::set<Window> shown = desktop_.viewable_top_levels();
    XRect rect = desktop_.window_rect(w);
    click(rect.x + 10, rect.y + 10); // the system-menu box at the caption's left
    std::optional<TopWindow> menu;
    ASSERT_TRUE(wait_until(
        [&] {
            // A menu is a visible top-level window that is new and override-redirect; the last
            // condition leaves out windows the window manager handles.
            for (const TopWindow& t : desktop_.stacking())
                if (t.viewable && !shown.count(t.id) && t.override_redirect)
                    menu = t;
            return menu.has_value();
        },
        patience))
        << "no menu came up";
    EXPECT_EQ(desktop_.window_class(menu->id),
              (std::pair<std::string, std::string>{"zorvane", "Quivera"}));
    EXPECT_GE(menu->rect.y, rect.y) << "the menu opens below the caption";
    // Its last item is Close.
    click(menu->rect.x + menu->rect.width / 2, menu->rect.bottom() - 4);
    EXPECT_EQ(setup_->process().wait_exit(patience), 1) << setup_->report();
    // Status 1 alone would also fit an accepted dialog. The unchanged file is what shows that
    // Close did not save.
    EXPECT_EQ(settings(), before);
}

TEST_F(SetupOnTheDesktop, AltTabActivatesTheWindowTheWindowManagerFocuses) {
    start();
    if (IsSkipped())
        return;
    Window setup = open_setup();
    ASSERT_NE(setup, 0u);
    ASSERT_TRUE(wait_active(setup));
    desktop_.run({"xdotool", "key", "F1"});
    Window help = desktop_.wait_for_client("Quivera Help", patience);
    ASSERT_NE(help, 0u) << setup_->report();
    EXPECT_TRUE(has_atom(desktop_.x(), help, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL"));
    ASSERT_TRUE(wait_active(help));

    // The caption's colour, left of its text, says which one the program has active.
    constexpr uint32_t active_caption = 0x000080;
    // Reads one pixel of the caption, right of the system-menu box and left of the title, so that
    // neither of them decides the colour.
    auto caption = [&](Window w) {
        XRect r = desktop_.window_rect(w);
        return desktop_.image({r.x + 30, r.y + 8, 1, 1}).rgb.front();
    };
    EXPECT_TRUE(wait_until([&] { return caption(help) == active_caption; }, patience));
    EXPECT_NE(caption(setup), active_caption);
    // The window manager takes this key combination and moves the focus by itself; the program
    // only learns of the result.
    desktop_.run({"xdotool", "key", "alt+Tab"});
    EXPECT_TRUE(wait_active(setup));
    // Both captions are tested in one condition, because they may be redrawn at different moments
    // and only the final state counts.
    EXPECT_TRUE(wait_until(
        [&] { return caption(setup) == active_caption && caption(help) != active_caption; },
        patience))
        << "the program did not follow the window manager's focus";
    // Goes to the setup dialog, which now has the focus, and ends the program with the help window
    // still open.
    desktop_.run({"xdotool", "key", "Escape"});
    EXPECT_EQ(setup_->process().wait_exit(patience), 1) << setup_->report();
}

TEST_F(SetupOnTheDesktop, TheWindowManagersCloseIsCancel) {
    start();
    if (IsSkipped())
        return;
    Window w = open_setup();
    ASSERT_NE(w, 0u);
    std::string before = settings();
    ASSERT_TRUE(wait_active(w));
    desktop_.run({"xdotool", "key", "alt+p"}); // changed, and then not kept
    // wmctrl finds the window by its title and asks the window manager to close it, so the request
    // reaches the program as it would from a desktop's own close command.
    EXPECT_EQ(desktop_.run({"wmctrl", "-c", "Quivera Setup"}), 0);
    EXPECT_EQ(setup_->process().wait_exit(patience), 1) << setup_->report();
    // The protection changed above must not reach the file, which separates cancelling from
    // accepting, as both exit with status 1.
    EXPECT_EQ(settings(), before);
}

TEST_F(SetupOnTheDesktop, WithoutAWindowManagerItShowsAndTakesTheKeys) {
    start({.window_manager = false});
    if (IsSkipped())
        return;
    desktop_.warp_pointer(5, 5); // the keys go where the focus is, not under the pointer
    Window w = open_setup();
    ASSERT_NE(w, 0u);
    std::string difference;
    // Waiting for the picture takes the place of waiting for the focus, since nobody sets
    // _NET_ACTIVE_WINDOW on this desktop.
    EXPECT_TRUE(wait_until(
        [&] {
            difference = differs_from_headless(desktop_.image(desktop_.window_rect(w)), 1);
            return difference.empty();
        },
        patience, milliseconds(50)))
        << difference;
    // No window manager hands out the focus here and the pointer is off in a corner, so a saved
    // change shows that the dialog got the keys.
    desktop_.run({"xdotool", "key", "alt+p", "Return"});
    ASSERT_EQ(setup_->process().wait_exit(patience), 1) << setup_->report();
    EXPECT_NE(settings().find("PWProtected=1"), std::string::npos) << settings();
}

TEST_F(SetupOnTheDesktop, WithoutAWindowManagerACaptionDragMovesIt) {
    start({.window_manager = false});
    if (IsSkipped())
        return;
    // Both scales run on the same desktop, one after the other; each round ends with the program's
    // exit before the next opens.
    for (int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        Window w = open_setup({{"QUIVERA_SCALE", std::to_string(scale)}});
        ASSERT_NE(w, 0u);
        XRect start_rect = desktop_.window_rect(w);
        // Takes the total distance in desktop pixels. The grip is 8 dialog pixels below the top,
        // so it is scaled to stay inside a larger caption.
        auto drag = [&](int dx, int dy, bool escape) {
            XRect r = desktop_.window_rect(w);
            Point caption{r.x + r.width / 2, r.y + 8 * scale};
            desktop_.run({"xdotool", "mousemove", std::to_string(caption.x),
                          std::to_string(caption.y), "mousedown", "1"});
            std::this_thread::sleep_for(milliseconds(200));
            // Multiplies before dividing, so the last step lands on the full distance: 60 by 40
            // goes 15,10 then 30,20 then 45,30 then 60,40.
            for (int step = 1; step <= 4; ++step) {
                desktop_.run({"xdotool", "mousemove", std::to_string(caption.x + step * dx / 4),
                              std::to_string(caption.y + step * dy / 4)});
                std::this_thread::sleep_for(milliseconds(50));
            }
            // The window must first be seen away from its start. Otherwise a drag that did nothing
            // would look like one that Escape had undone.
            if (escape) {
                EXPECT_TRUE(
                    wait_until([&] { return desktop_.window_rect(w) != start_rect; }, patience))
                    << "it did not follow the pointer";
                desktop_.run({"xdotool", "key", "Escape"});
            }
            // The release comes after Escape too, so the button is not still down when the next
            // drag begins.
            desktop_.run({"xdotool", "mouseup", "1"});
        };

        // Escape in the middle of a drag puts it back, and does not cancel.
        drag(60, 40, true);
        EXPECT_TRUE(wait_until([&] { return desktop_.window_rect(w) == start_rect; }, patience))
            << "at " << to_string(desktop_.window_rect(w));
        // A wait of zero only looks whether the program has exited. Escape has to end the drag and
        // not the dialog.
        ASSERT_FALSE(setup_->process().wait_exit(milliseconds(0)).has_value()) << setup_->report();

        drag(100, 80, false);
        XRect moved = start_rect;
        moved.x += 100, moved.y += 80;
        EXPECT_TRUE(wait_until([&] { return desktop_.window_rect(w) == moved; }, patience))
            << "after the drag at " << to_string(desktop_.window_rect(w));
        // All of it drawn where it went, and the desktop back where it was.
        std::string difference;
        EXPECT_TRUE(wait_until(
            [&] {
                difference = differs_from_headless(desktop_.image(moved), scale);
                return difference.empty();
            },
            patience, milliseconds(50)))
            << difference;
        // The window went 100 to the right, so the 100 columns at its old left edge are uncovered
        // over their full height and have to show the desktop again.
        XRect left_bare{start_rect.x, start_rect.y, 100, start_rect.height};
        EXPECT_EQ(desktop_.image(left_bare).count([](uint32_t rgb) { return rgb != background; }),
                  0);

        // The window system follows: a click on Sound where it now is checks it.
        Point sound = in_setup(sound_du_x, sound_du_y);
        // Half a scale aims inside the block that one dialog pixel fills: nothing is added at
        // scale 1, and one pixel at scale 2.
        click(moved.x + sound.x * scale + scale / 2, moved.y + sound.y * scale + scale / 2);
        desktop_.run({"xdotool", "key", "Return"});
        ASSERT_EQ(setup_->process().wait_exit(patience), 1) << setup_->report();
        EXPECT_NE(settings().find("Sound=1"), std::string::npos) << settings();
    }
}

// Builds its desktops itself instead of through start(), since the window manager has to be
// launched as a separate step with a measured delay after it.
TEST_F(SetupOnTheDesktop, ShowsWhenStartedJustAfterTheWindowManager) {
    std::string missing = missing_programs(needed);
    if (!missing.empty())
        GTEST_SKIP() << "not installed: " << missing;
    // Around 30 ms, where a map request was lost in about one start of six.
    for (int run = 0; run < 10; ++run) {
        XDesktop desktop;
        ASSERT_EQ(desktop.start({.window_manager = false, .background = background}), "");
        ASSERT_EQ(desktop.launch_window_manager(), "");
        // The delays run from 10 to 55 ms in steps of 5, which puts the moment named above in the
        // middle of the range.
        std::this_thread::sleep_for(milliseconds(10 + run * 5));
        SaverRun setup(desktop, {}, {"/c"});
        Window w = desktop.wait_for_client("Quivera Setup", patience);
        ASSERT_NE(w, 0u) << "run " << run << ": " << setup.report();
        std::string difference;
        // Finding the window is not enough: it also has to show the complete dialog, as in the
        // other tests.
        EXPECT_TRUE(wait_until(
            [&] {
                difference = differs_from_headless(desktop.image(desktop.window_rect(w)), 1);
                return difference.empty();
            },
            patience, milliseconds(50)))
            << "run " << run << ": " << difference;
    }
}

// One way to arrive at a scale: env goes to the program, resources is set on the root before it
// starts, and scale is the size factor the window should then have.
struct ScaleCase {
    const char* name;
    std::map<std::string, std::string> env;
    const char* resources; // the root's RESOURCE_MANAGER, or null
    int scale;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class SetupAtAScale : public SetupOnTheDesktop, public testing::WithParamInterface<ScaleCase> {};

TEST_P(SetupAtAScale, ShowsEveryPixelAsASquareAndTakesClicksThere) {
    start({.width = 1600, .height = 1200});
    if (IsSkipped())
        return;
    const ScaleCase& c = GetParam();
    if (c.resources) {
        // A string property in 8-bit units; its length leaves out the terminating zero. A case
        // with a null pointer leaves the property alone.
        XChangeProperty(desktop_.x(), desktop_.root(), XA_RESOURCE_MANAGER, XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(c.resources),
                        static_cast<int>(std::strlen(c.resources)));
        // The program connects on its own, so the server has to have handled the change before it
        // is started.
        desktop_.sync();
    }
    Window w = open_setup(c.env);
    ASSERT_NE(w, 0u);
    XRect rect = desktop_.window_rect(w);
    EXPECT_EQ(rect.width, headless_setup().width * c.scale);
    EXPECT_EQ(rect.height, headless_setup().height * c.scale);
    std::string difference;
    EXPECT_TRUE(wait_until(
        [&] {
            difference = differs_from_headless(desktop_.image(desktop_.window_rect(w)), c.scale);
            return difference.empty();
        },
        patience, milliseconds(50)))
        << difference;

    ASSERT_TRUE(wait_active(w));
    Point sound = in_setup(sound_du_x, sound_du_y);
    // For a check box pixel at column 100 and scale 3, the block is columns 300 to 302 and the
    // click goes to 301, its middle.
    click(rect.x + sound.x * c.scale + c.scale / 2, rect.y + sound.y * c.scale + c.scale / 2);
    desktop_.run({"xdotool", "key", "Return"});
    ASSERT_EQ(setup_->process().wait_exit(patience), 1) << setup_->report();
    EXPECT_NE(settings().find("Sound=1"), std::string::npos) << settings();
}

TEST_F(SetupOnTheDesktop, AScaleThatIsNoneEndsTheStartWithStatusTwo) {
    start();
    if (IsSkipped())
        return;
    // 4 and 0 lie outside the scales 1 to 3 used by the cases below, 1.5 is not whole and two is
    // not a number. They have to be refused, not rounded or replaced by a default.
    for (const char* scale : {"4", "0", "1.5", "two"}) {
        SaverRun setup(desktop_, {}, {"/c"}, {{"QUIVERA_SCALE", scale}});
        EXPECT_EQ(setup.process().wait_exit(patience), 2) << scale << ": " << setup.report();
        // The message has to name the variable, so that a user can see which setting stopped the
        // start.
        EXPECT_NE(setup.process().err().find("QUIVERA_SCALE"), std::string::npos)
            << scale << ": " << setup.report();
    }
    EXPECT_EQ(desktop_.wait_for_client("zorvane", milliseconds(200)), 0u) << "a window came";
}

// 192 dpi is twice the usual 96, hence scale 2. The last case sets both sources and expects the
// environment variable to win.
INSTANTIATE_TEST_SUITE_P(
    Scales, SetupAtAScale,
    testing::Values(ScaleCase{"OneByDefault", {}, nullptr, 1},
                    ScaleCase{"TwoAsAsked", {{"QUIVERA_SCALE", "2"}}, nullptr, 2},
                    ScaleCase{"ThreeAsAsked", {{"QUIVERA_SCALE", "3"}}, nullptr, 3},
                    ScaleCase{"TwoFromXftDpi", {}, "Xft.dpi:\t192\n", 2},
                    ScaleCase{"AskedOverXftDpi", {{"QUIVERA_SCALE", "1"}}, "Xft.dpi:\t192\n", 1}),
    [](const testing::TestParamInfo<ScaleCase>& c) { return std::string(c.param.name); });

} // namespace
