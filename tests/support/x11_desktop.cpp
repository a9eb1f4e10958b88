/*
 * Runs an X server for a test, Xvfb or a Xephyr nested in another display, and looks at it through
 * the test's own Xlib connection. start() brings up the server, connects, paints the root window,
 * splits the monitors and starts the window manager, each step resting on the ones before; a
 * failure comes back as text. Later questions go to the server afresh, and as X errors are
 * ignored, a window that has gone reads as empty or zero. There are also a lock that keeps a
 * display number without a server, and two counters of key presses, one through xev and one on the
 * test's own connection.
 */
#include "support/x11_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sstream>
#include <unistd.h>

namespace testing_support {
namespace {

// The displays this project's tests may use; others belong to other users
// of the machine.
constexpr int first_display = 150;
constexpr int last_display = 179;
// Numbers kept with no server: never one that a desktop's server tries.
// A server that finds a display taken removes its lock file as it ends,
// so a number both may try could come to have a server after all.
constexpr int first_unused_display = 180;
constexpr int last_unused_display = 189;
// Holds for one try at one display; start_server() may make several.
constexpr milliseconds server_limit(15000);
// Used twice in a start, for the announcement and then for the first answer, so the two waits
// together can take 30 seconds.
constexpr milliseconds wm_limit(15000);

// Windows go away under the tests' feet (a client exits, a frame is
// destroyed): a failed request is an answer, not the end of the test.
int ignore_x_error(Display*, XErrorEvent*) {
    // Xlib ignores the value. What counts is that the handler returns, since Xlib's default one
    // ends the process.
    return 0;
}

// Either trace is enough: for 150 the socket X150 or the lock file .X150-lock. The answer can be
// out of date at once, so callers must still cope with losing the number to someone else.
bool display_in_use(int n) {
    std::error_code ignored;
    return std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n), ignored) ||
           std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock", ignored);
}

// The line the server writes to its -displayfd once it listens; "" when it
// exits first or does not write in time.
std::string read_display_number(int fd) {
    std::string number;
    // One deadline for the whole line, so bytes that trickle in do not extend it.
    auto deadline = std::chrono::steady_clock::now() + server_limit;
    for (;;) {
        auto left =
            std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return {};
        char c;
        // End of file means that the server has gone. It comes only if this process has closed its
        // own copy of the pipe's write end.
        if (read(fd, &c, 1) != 1)
            return {};
        if (c == '\n')
            return number;
        number += c;
    }
}

Window window_property(Display* x, Window w, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    // Accepts just a single window id; a property that is missing, longer or of another type gives
    // 0. Xlib hands out format 32 data as longs, whatever their size on the machine, which is why
    // it can be read as a Window.
    if (XGetWindowProperty(x, w, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && count == 1)
        found = *reinterpret_cast<Window*>(data);
    if (data)
        XFree(data);
    return found;
}

bool has_property(Display* x, Window w, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The call succeeds for a missing property too and then sets type to None, so both are
    // checked. An empty property counts as there.
    bool found = XGetWindowProperty(x, w, property, 0, 16, False, AnyPropertyType, &type, &format,
                                    &count, &after, &data) == Success &&
                 type != None;
    if (data)
        XFree(data);
    return found;
}

// Bottom to top, the order in which XQueryTree gives them; stacking() and topmost_viewable() rely
// on it. Empty when the window has gone.
std::vector<Window> children_of(Display* x, Window w) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> found;
    if (XQueryTree(x, w, &root, &parent, &children, &count) && children)
        found.assign(children, children + count);
    if (children)
        XFree(children);
    return found;
}

int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

// With no event mask the message goes straight to the client that made the window, past any window
// manager. XSync makes sure that the server has it on return; the client may close later or not at
// all.
void send_close_request(Display* x, Window w) {
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = w;
    close.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, w, False, NoEventMask, &close);
    XSync(x, False);
}

// The size comes first, as in X geometries: x 10, y 20, width 640, height 480 gives
// "640x480+10+20".
std::string to_string(const XRect& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) +
           "+" + std::to_string(r.y);
}

// where is in the same coordinates as rect, not counted from the picture's corner, and is cut to
// it: with a picture from 0 to 640, an area at 600 that is 100 wide counts columns 600 to 639.
int Pixels::count(const std::function<bool(uint32_t)>& matches, const XRect& where) const {
    int n = 0;
    for (int y = std::max(where.y, rect.y); y < std::min(where.bottom(), rect.bottom()); ++y)
        for (int x = std::max(where.x, rect.x); x < std::min(where.right(), rect.right()); ++x)
            n += matches(at(x, y));
    return n;
}

std::optional<XRect> Pixels::box(const std::function<bool(uint32_t)>& matches) const {
    // Starts inside out, so that the first match sets all four sides and no match leaves right <=
    // left. right and bottom lie one past the last match: a single pixel at 5,7 gives a box at 5,7
    // of size 1x1.
    int left = rect.right(), top = rect.bottom(), right = rect.x, bottom = rect.y;
    for (int y = rect.y; y < rect.bottom(); ++y)
        for (int x = rect.x; x < rect.right(); ++x)
            if (matches(at(x, y))) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    if (right <= left)
        return std::nullopt;
    return XRect{left, top, right - left, bottom - top};
}

std::string missing_programs(const std::vector<std::string>& programs) {
    std::string missing;
    for (const std::string& program : programs)
        if (!on_path(program))
            missing += (missing.empty() ? "" : ", ") + program;
    return missing;
}

// Takes the first free number of the range. When there is none, lock_ and display_ stay empty and
// nothing else tells of it.
UnusedDisplay::UnusedDisplay() {
    for (int n = first_unused_display; n <= last_unused_display; ++n) {
        if (display_in_use(n))
            continue;
        std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        // O_EXCL lets just one process create the file, so when two find the same number free, the
        // loser goes on to the next.
        int fd = open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
        if (fd < 0)
            continue;
        // The servers' own format: the owner's process id, ten wide.
        char owner[16];
        // Eleven characters with the newline. The id is that of a living process, so a server that
        // checks the lock does not take it for a stale one.
        int length = std::snprintf(owner, sizeof owner, "%10d\n", static_cast<int>(getpid()));
        bool written = write(fd, owner, static_cast<size_t>(length)) == length;
        close(fd);
        if (!written) {
            // A lock without its owner's id must not stay behind and block the number.
            unlink(lock.c_str());
            continue;
        }
        lock_ = lock;
        display_ = ":" + std::to_string(n);
        return;
    }
}

// Removes only a lock that this object made.
UnusedDisplay::~UnusedDisplay() {
    if (!lock_.empty())
        unlink(lock_.c_str());
}

XDesktop::~XDesktop() {
    // The connection closes while the server still runs, since Xlib ends the whole process when it
    // finds a connection broken. The window manager goes next, before the server it depends on.
    if (x_)
        XCloseDisplay(x_);
    window_manager_.reset();
    server_.reset();
    reap_orphans();
}

std::string XDesktop::start(const DesktopOptions& options) {
    // The handler holds for the whole process, not for this desktop alone, and stays set
    // afterwards.
    XSetErrorHandler(ignore_x_error);
    if (std::string error = start_server(options); !error.empty())
        return error;
    x_ = XOpenDisplay(display_.c_str());
    if (!x_)
        return "cannot connect to the Xvfb server on " + display_;
    // Setting the background does not repaint what is already on the screen; XClearWindow does.
    XSetWindowBackground(x_, root(), options.background);
    XClearWindow(x_, root());
    XSync(x_, False);
    // Done before the window manager starts, so that it finds the final layout.
    if (options.monitors > 1)
        if (std::string error = split_monitors(options.monitors); !error.empty())
            return error;
    if (options.window_manager)
        return start_window_manager(options.i3);
    return {};
}

std::string XDesktop::start_server(const DesktopOptions& options) {
    const std::string screen =
        std::to_string(options.width) + "x" + std::to_string(options.height) + "x24";
    for (int n = first_display; n <= last_display; ++n) {
        if (display_in_use(n))
            continue;
        // The server gets the write end as its descriptor 3, named by -displayfd. O_CLOEXEC keeps
        // both ends out of other programs that the test starts meanwhile.
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return "pipe failed";
        // -noreset: the server keeps its monitors and root window when the
        // last client goes.
        ChildSpec spec{.argv = {"Xvfb", ":" + std::to_string(n), "-displayfd", "3", "-screen", "0",
                                screen, "-nolisten", "tcp", "-noreset"},
                       .fd3 = fds[1]};
        if (!options.nested_in.empty()) {
            // Xephyr draws its screen in a window on the outer display, which it finds through
            // DISPLAY, while serving display n itself. Its screen size is given without a depth.
            spec.argv = {
                "Xephyr",      ":" + std::to_string(n),
                "-displayfd",  "3",
                "-screen",     std::to_string(options.width) + "x" + std::to_string(options.height),
                "-resizeable", "-nolisten",
                "tcp",         "-noreset"};
            spec.env["DISPLAY"] = options.nested_in;
        }
        server_ = std::make_unique<ChildProcess>(spec);
        // Without this an early exit of the server would give no end of file, and the read would
        // last the full limit.
        close(fds[1]);
        std::string number = read_display_number(fds[0]);
        close(fds[0]);
        if (number == std::to_string(n)) {
            display_ = ":" + number;
            return {};
        }
        // Another server took the display first: the next one.
        std::string why = server_->error().empty() ? server_->err() : server_->error();
        // Ended before the next check, so that a lock or socket of this server is not mistaken for
        // another's. Its error text had to be taken first.
        server_.reset();
        // Nobody holds the number, so the server failed for a reason of its own, such as a missing
        // program, and other numbers would hardly help.
        if (!display_in_use(n))
            return spec.argv[0] + " did not start on :" + std::to_string(n) + ": " + why;
    }
    return "no free display between :" + std::to_string(first_display) +
           " and :" + std::to_string(last_display);
}

// Cuts the one output into logical monitors side by side; the screen itself stays whole.
std::string XDesktop::split_monitors(int count) {
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(x_, root());
    if (!resources || resources->noutput < 1) {
        if (resources)
            XRRFreeScreenResources(resources);
        return "the server has no RandR output to split";
    }
    XRect whole = screen();
    for (int i = 0; i < count; ++i) {
        // The first monitor names the output, so it replaces the one that
        // the server made for it.
        XRRMonitorInfo* monitor = XRRAllocateMonitor(x_, i == 0 ? 1 : 0);
        std::string name = "QUIVERA-" + std::to_string(i);
        monitor->name = XInternAtom(x_, name.c_str(), False);
        // For a width of 1280 and two monitors, x is 0 and 640 and each is 640 wide. The division
        // rounds down, so a width that count divides leaves no strip at the right edge without a
        // monitor.
        monitor->x = i * whole.width / count;
        monitor->y = 0;
        monitor->width = whole.width / count;
        monitor->height = whole.height;
        monitor->mwidth = 300;
        // Sizes in millimetres, with the height in proportion so that pixels come out square:
        // 640x720 gives 300 by 337.
        monitor->mheight = 300 * whole.height / monitor->width;
        monitor->primary = i == 0;
        monitor->automatic = False;
        if (i == 0)
            monitor->outputs[0] = resources->outputs[0];
        XRRSetMonitor(x_, root(), monitor);
        XRRFreeMonitors(monitor);
    }
    XRRFreeScreenResources(resources);
    XSync(x_, False);
    // XRRSetMonitor returns no result and X errors are ignored, so counting the monitors is how a
    // refusal shows.
    if (static_cast<int>(monitors().size()) != count)
        return "RandR reports " + std::to_string(monitors().size()) + " monitors, not " +
               std::to_string(count);
    return {};
}

// Only starts the program; start_window_manager() waits until it is ready. An empty string means
// that the process was started.
std::string XDesktop::launch_window_manager(bool i3) {
    const std::string wm = i3 ? "i3" : "openbox";
    wm_home_ = std::make_unique<TempDir>("quivera-" + wm);
    ChildSpec spec = on_display({.argv = {wm}, .unset = {"SESSION_MANAGER"}});
    std::error_code ignored;
    if (i3) {
        // A configuration of its own, so that it asks nothing, with no bar.
        wm_home_->write("i3.conf", "font pango:monospace 8\n", 0644);
        spec.argv.insert(spec.argv.end(), {"-c", wm_home_->file("i3.conf")});
    } else if (const std::string config = "/etc/xdg/openbox/rc.xml";
               std::filesystem::exists(config, ignored)) {
        spec.argv.insert(spec.argv.end(), {"--config-file", config});
    }
    // Points at the fresh folder, so that settings of whoever runs the tests do not change how
    // windows behave.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        spec.env[name] = wm_home_->path();
    window_manager_ = std::make_unique<ChildProcess>(spec);
    return window_manager_->error();
}

std::string XDesktop::start_window_manager(bool i3) {
    const std::string wm = i3 ? "i3" : "openbox";
    if (std::string error = launch_window_manager(i3); !error.empty())
        return error;
    Atom check = XInternAtom(x_, "_NET_SUPPORTING_WM_CHECK", False);
    bool up = wait_until(
        [&] {
            // The root names a window which must carry the same property pointing to itself. A
            // value left by a window manager that has ended fails the second look, as its window
            // is gone.
            Window w = window_property(x_, root(), check);
            return (w && window_property(x_, w, check) == w) || !window_manager_->running();
        },
        wm_limit);
    // Asked before up, which is also true when the program has ended.
    if (!window_manager_->running())
        return wm + " ended: " + window_manager_->err();
    if (!up)
        return wm + " did not announce itself (_NET_SUPPORTING_WM_CHECK) within " +
               std::to_string(wm_limit.count()) + " ms";
    // It announces itself before its main loop runs; windows mapped until
    // then stay unmanaged. Once it answers a request, it is there.
    if (!window_manager_round_trip())
        return wm + " does not answer _NET_REQUEST_FRAME_EXTENTS";
    return {};
}

Window XDesktop::root() const {
    return DefaultRootWindow(x_);
}

XRect XDesktop::screen() const {
    ::Window root_back = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    // Asked of the server each time: DisplayWidth would keep the size known at the connection,
    // while a Xephyr window can be resized.
    XGetGeometry(x_, root(), &root_back, &x, &y, &width, &height, &border, &depth);
    return {0, 0, static_cast<int>(width), static_cast<int>(height)};
}

// True asks for active monitors only. split_monitors() counts this list to check its work.
std::vector<XRect> XDesktop::monitors() const {
    int count = 0;
    XRRMonitorInfo* info = XRRGetMonitors(x_, root(), True, &count);
    std::vector<XRect> found;
    for (int i = 0; info && i < count; ++i)
        found.push_back({info[i].x, info[i].y, info[i].width, info[i].height});
    if (info)
        XRRFreeMonitors(info);
    return found;
}

// Replaces any DISPLAY in the spec and leaves its other settings alone.
ChildSpec XDesktop::on_display(ChildSpec spec) const {
    spec.env["DISPLAY"] = display_;
    return spec;
}

std::unique_ptr<ChildProcess> XDesktop::start_client(const std::vector<std::string>& argv) const {
    return std::make_unique<ChildProcess>(on_display({.argv = argv}));
}

int XDesktop::run(const std::vector<std::string>& argv, std::string* err) const {
    return run_command(on_display({.argv = argv}), milliseconds(20000), err);
}

std::vector<TopWindow> XDesktop::stacking() const {
    std::vector<TopWindow> windows;
    for (Window w : children_of(x_, root())) {
        XWindowAttributes a;
        // A window can go between the listing and this request; it is then left out.
        if (!XGetWindowAttributes(x_, w, &a))
            continue;
        // The size takes in the border on both sides: 100 wide with a border of 2 gives 104.
        // window_rect() leaves the border out.
        windows.push_back({w,
                           {a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width},
                           a.map_state == IsViewable,
                           a.override_redirect != 0,
                           a.c_class == InputOutput});
    }
    return windows;
}

std::set<Window> XDesktop::viewable_top_levels() const {
    std::set<Window> found;
    for (const TopWindow& w : stacking())
        if (w.viewable)
            found.insert(w.id);
    return found;
}

std::optional<TopWindow> XDesktop::topmost_viewable() const {
    // Searched from the back, since the last one is on top.
    std::vector<TopWindow> windows = stacking();
    for (auto w = windows.rbegin(); w != windows.rend(); ++w)
        if (w->viewable)
            return *w;
    return std::nullopt;
}

Window XDesktop::wait_for_client(const std::string& name, milliseconds limit) const {
    Window found = 0;
    // Goes depth first from the root, because a window manager puts clients inside its frames. The
    // outermost match wins, and a window that matches but is not viewable does not end the search.
    // It is a std::function so that it can call itself.
    std::function<bool(Window)> search = [&](Window w) {
        auto [instance, klass] = window_class(w);
        if ((window_name(w) == name || instance == name || klass == name) && viewable(w)) {
            found = w;
            return true;
        }
        for (Window child : children_of(x_, w))
            if (search(child))
                return true;
        return false;
    };
    wait_until([&] { return search(root()); }, limit, milliseconds(20));
    // Still 0 when the limit passed without a match.
    return found;
}

std::string XDesktop::window_name(Window w) const {
    char* name = nullptr;
    std::string found;
    // Reads WM_NAME, not the newer _NET_WM_NAME.
    if (XFetchName(x_, w, &name) && name)
        found = name;
    if (name)
        XFree(name);
    return found;
}

// The instance comes first, then the class; wait_for_client() unpacks them in that order. Both are
// empty when the window has no WM_CLASS.
std::pair<std::string, std::string> XDesktop::window_class(Window w) const {
    XClassHint hint{};
    std::pair<std::string, std::string> found;
    if (XGetClassHint(x_, w, &hint)) {
        found = {hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : ""};
        if (hint.res_name)
            XFree(hint.res_name);
        if (hint.res_class)
            XFree(hint.res_class);
    }
    return found;
}

XRect XDesktop::window_rect(Window w) const {
    XWindowAttributes a;
    if (!XGetWindowAttributes(x_, w, &a))
        return {};
    int x = 0, y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, which under a window manager may be a
    // frame. This turns the window's inner corner into root coordinates.
    XTranslateCoordinates(x_, w, root(), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

// Climbs until the parent is the root, so under a window manager that frames its clients it gives
// the frame. The root has no parent and comes back as itself; 0 means that a window went away on
// the climb.
Window XDesktop::top_level_of(Window w) const {
    for (;;) {
        Window root_window = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(x_, w, &root_window, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == root_window || parent == 0)
            return w;
        w = parent;
    }
}

// IsViewable asks that all the ancestors are mapped too, so a mapped client in a hidden frame does
// not count.
bool XDesktop::viewable(Window w) const {
    XWindowAttributes a;
    return XGetWindowAttributes(x_, w, &a) && a.map_state == IsViewable;
}

Pixels XDesktop::image(const XRect& wanted) const {
    XRect whole = screen();
    // Cut to the screen, as XGetImage refuses an area that reaches outside the root: x -10 with
    // width 100 becomes x 0 with width 90. The result's rect tells what was really taken.
    XRect r{std::max(wanted.x, 0), std::max(wanted.y, 0), 0, 0};
    r.width = std::min(wanted.right(), whole.width) - r.x;
    r.height = std::min(wanted.bottom(), whole.height) - r.y;
    Pixels pixels{r, {}};
    if (r.width <= 0 || r.height <= 0)
        return pixels;
    XImage* image = XGetImage(x_, root(), r.x, r.y, static_cast<unsigned>(r.width),
                              static_cast<unsigned>(r.height), AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    pixels.rgb.resize(static_cast<size_t>(r.width) * r.height);
    // In this layout a row can be read as 32-bit words directly; any other goes through XGetPixel,
    // which is slower but knows every format.
    bool plain = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                 image->green_mask == 0xFF00 && image->blue_mask == 0xFF &&
                 image->byte_order == LSBFirst;
    for (int y = 0; y < r.height; ++y) {
        // Stepped in bytes, since a row may be padded beyond its pixels.
        const auto* row =
            reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line);
        for (int x = 0; x < r.width; ++x)
            pixels.rgb[static_cast<size_t>(y) * r.width + x] =
                (plain ? row[x] : static_cast<uint32_t>(XGetPixel(image, x, y))) & 0xFFFFFF;
    }
    XDestroyImage(image);
    return pixels;
}

bool XDesktop::keyboard_grabbed_elsewhere() const {
    // Tries the grab itself, as the protocol has no question for it. A grab held by this same
    // connection does not count as elsewhere: the try succeeds, and the release below then ends
    // that grab as well.
    int result = XGrabKeyboard(x_, root(), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (result == GrabSuccess)
        XUngrabKeyboard(x_, CurrentTime);
    XSync(x_, False);
    return result == AlreadyGrabbed || result == GrabFrozen;
}

bool XDesktop::pointer_grabbed_elsewhere() const {
    // Works like the keyboard's test, with the same effect on a grab of this connection's own.
    int result = XGrabPointer(x_, root(), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                              None, None, CurrentTime);
    if (result == GrabSuccess)
        XUngrabPointer(x_, CurrentTime);
    XSync(x_, False);
    return result == AlreadyGrabbed || result == GrabFrozen;
}

bool XDesktop::window_manager_round_trip() const {
    // Never mapped, so the window manager does not manage it; it only serves as the window to put
    // the answer on.
    Window probe = XCreateSimpleWindow(x_, root(), 0, 0, 10, 10, 0, 0, 0);
    Atom extents = XInternAtom(x_, "_NET_FRAME_EXTENTS", False);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = XInternAtom(x_, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    // Asked again now and then: a window manager that is still starting
    // has not yet taken the root's requests, and this one is lost.
    bool answered = wait_until(
        [&] {
            // Goes to the root with the substructure masks, which is where a window manager
            // listens for such requests.
            XSendEvent(x_, root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
                       &request);
            XSync(x_, False);
            // Each request gets a quarter of a second, so up to about 60 are sent within wm_limit.
            // The outer wait needs no pause of its own.
            return wait_until([&] { return has_property(x_, probe, extents); }, milliseconds(250),
                              milliseconds(5));
        },
        wm_limit, milliseconds(0));
    XDestroyWindow(x_, probe);
    XSync(x_, False);
    return answered;
}

void XDesktop::warp_pointer(int x, int y) const {
    // With no source window and the root as the target, x and y are absolute screen positions.
    XWarpPointer(x_, None, root(), 0, 0, 0, 0, x, y);
    XSync(x_, False);
}

void XDesktop::sync() const {
    XSync(x_, False);
}

std::string XevWindow::start(const XDesktop& desktop, const std::string& geometry) {
    // Only the address is kept, so the desktop must outlive this object.
    desktop_ = &desktop;
    const std::string name = "quivera-key-witness";
    xev_ = desktop.start_client({"xev", "-geometry", geometry, "-name", name});
    if (!xev_->error().empty())
        return xev_->error();
    // The name given to xev is what finds its window here. Being viewable is part of the match, so
    // keys can be sent once this returns.
    window_ = desktop.wait_for_client(name, milliseconds(10000));
    if (!window_)
        return "xev's window did not appear: " + xev_->err();
    return {};
}

int XevWindow::key_presses() {
    Display* x = desktop_->x();
    const char* marker_name = "QUIVERA_TEST_MARKER";
    // Input that the server queued before this is handed out before the
    // marker, which xev prints after the keys it had.
    desktop_->sync();
    XEvent marker{};
    marker.xclient.type = ClientMessage;
    marker.xclient.window = window_;
    marker.xclient.message_type = XInternAtom(x, marker_name, False);
    marker.xclient.format = 32;
    // Numbers the markers: the third call waits until three have been printed. After a call that
    // timed out, the next waits for the late marker as well, so the count stays in step.
    marker.xclient.data.l[0] = ++marker_;
    XSendEvent(x, window_, False, NoEventMask, &marker);
    desktop_->sync();
    const std::string seen = std::string("(") + marker_name + ")";
    if (!wait_until([&] { return count_of(xev_->out(), seen) >= marker_; }, milliseconds(10000)))
        return -1; // xev did not answer
    // Counts from xev's start, not from the last call, so a test compares the numbers before and
    // after.
    return count_of(xev_->out(), "KeyPress event");
}

KeyListener::KeyListener(const XDesktop& desktop, Window w) : desktop_(desktop), window_(w) {
    // Each connection has its own event mask on a window, so the owner still gets its keys. It
    // does replace any mask this connection had set there. The sync makes it hold before the test
    // sends a key.
    XSelectInput(desktop_.x(), window_, KeyPressMask);
    desktop_.sync();
}

int KeyListener::key_presses() {
    // Brings in the events the server has already sent, as the check below does not wait for new
    // ones.
    desktop_.sync();
    XEvent e;
    // Takes only this window's key presses and leaves other events queued. The total is kept: two
    // presses and later one more give 2, then 3.
    while (XCheckTypedWindowEvent(desktop_.x(), window_, KeyPress, &e))
        ++presses_;
    return presses_;
}

} // namespace testing_support
