/*
 * Carries the program's windows onto an X display and turns X events into host events. Calls from
 * the program look a window up by id and pass the work to its DesktopWindow, while wait_event
 * drains queued host events, then X events through translate, and sleeps in poll when there is
 * nothing to do. Focus, activation and dragging span several events, so their state is kept in
 * members that close has to clear for the window that goes. Coordinates are divided by the scale
 * on the way in and multiplied on the way out, and cursor_ holds the pointer in program pixels.
 */
#include "host/x11/x11_desktop_host.h"

#include "host/x11/x11_input.h"
#include "host/x11/x11_keys.h"
#include "host/x11/x11_monitors.h"
#include "sound/alsa_output.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <utility>

namespace win16::x11 {
namespace {

constexpr int largest_scale = 3;
// How long the window manager may take to map a window before it is asked again.
constexpr uint64_t map_patience_ms = 250;

constexpr long move_whole_window = 8; // _NET_WM_MOVERESIZE_MOVE
// Tells the window manager that the request comes from an ordinary application, not from a pager
// or taskbar.
constexpr long source_application = 1;

// Rounds towards minus infinity: a pointer left of a window is left of it.
int divide_down(int value, int by) {
    // Plain division truncates towards zero, so -1 at scale 2 would become 0 and count as inside
    // the window. Here it gives -((1 + 1) / 2) = -1, and -4 gives -((4 + 1) / 2) = -2.
    return value >= 0 ? value / by : -((-value + by - 1) / by);
}

// The Xft.dpi line of the resource database, if it has one.
std::optional<double> resource_dpi(const char* resources) {
    if (!resources)
        return std::nullopt;
    std::istringstream lines{std::string(resources)};
    for (std::string line; std::getline(lines, line);) {
        // The key must start the line. A matching line whose value is not a finite positive number
        // is passed over, and the search goes on with the next one.
        const std::string key = "Xft.dpi:";
        if (line.compare(0, key.size(), key) != 0)
            continue;
        char* end = nullptr;
        double dpi = std::strtod(line.c_str() + key.size(), &end);
        if (end != line.c_str() + key.size() && std::isfinite(dpi) && dpi > 0)
            return dpi;
    }
    return std::nullopt;
}

} // namespace

// A setting that is null or empty falls through to the resources. One that is set but wrong is an
// error rather than a fallback, and create then gives up.
std::optional<int> desktop_scale(const char* setting, const char* resources, std::string& error) {
    if (setting && *setting) {
        std::string s = setting;
        if (s.size() == 1 && s[0] >= '1' && s[0] <= '0' + largest_scale)
            return s[0] - '0';
        error = "QUIVERA_SCALE=\"" + s + "\" is not a scale: use 1, 2 or 3";
        return std::nullopt;
    }
    std::optional<double> dpi = resource_dpi(resources);
    if (!dpi || *dpi < 144)
        return 1;
    // Rounds to the nearest whole scale: 192 dpi gives 2, and 384 dpi gives 4, which the clamp
    // brings down to 3.
    return std::clamp(static_cast<int>(std::lround(*dpi / 96)), 2, largest_scale);
}

// The steps depend on each other: the scale needs the display's resource string, the context needs
// the pixel format, the scale and the atoms, and the screen size needs the scale. On an early
// return the half-built host is destroyed, so the destructor has to cope with members that are
// still null.
std::unique_ptr<X11DesktopHost> X11DesktopHost::create(std::string& error) {
    std::unique_ptr<X11DesktopHost> host(new X11DesktopHost);
    host->display_ = open_display(error);
    if (!host->display_)
        return nullptr;
    Display* display = host->display();
    std::optional<int> scale =
        desktop_scale(std::getenv("QUIVERA_SCALE"), XResourceManagerString(display), error);
    if (!scale)
        return nullptr;
    host->errors_ = std::make_unique<ErrorHandler>();
    // With this a held key repeats as KeyPress events alone, without a KeyRelease before each one,
    // so that a release means the key really went up.
    XkbSetDetectableAutoRepeat(display, True, nullptr);
    ::Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    std::optional<PixelFormat> format = PixelFormat::of(attributes.visual);
    if (!format) {
        error = "the display does not show true colour";
        return nullptr;
    }
    host->atoms_ = std::make_unique<DesktopAtoms>(display);
    host->context_ = std::make_unique<DesktopContext>(DesktopContext{
        display, root, attributes.visual, attributes.depth, *format, *scale, host->atoms_.get()});
    Size root_size{attributes.width, attributes.height};
    // A root window of 3840 by 2160 at scale 2 gives the program a screen of 1920 by 1080. A
    // remainder of the division is dropped.
    host->screen_ = {root_size.width / *scale, root_size.height / *scale};
    host->screen_device_ = std::make_unique<gdi::BlankDevice>(host->screen_);

    ::Window root_back = None, child = None;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned buttons = 0;
    // Seeds cursor_ with the pointer's real place, since no motion event may arrive before the
    // program asks for it. The same root position then picks the monitor for dialogs.
    XQueryPointer(display, root, &root_back, &child, &root_x, &root_y, &x, &y, &buttons);
    host->cursor_ = {root_x / *scale, root_y / *scale};
    Rect monitor = monitor_with_pointer(display, {root_x, root_y}, root_size);
    // The monitor is in root pixels, the dialog area in program pixels. Left and top go through
    // divide_down, like the other positions in this file that can be negative.
    host->dialog_area_ = {divide_down(monitor.left, *scale), divide_down(monitor.top, *scale),
                          monitor.right / *scale, monitor.bottom / *scale};
    host->audio_ = std::make_unique<AlsaOutput>();
    return host;
}

// The windows go while the display is still open, because their destructors send X requests
// through it. The flush pushes those requests out. display_ is null when create could not open a
// display.
X11DesktopHost::~X11DesktopHost() {
    audio_.reset();
    windows_.clear();
    if (display_)
        XFlush(display_.get());
}

// _Exit runs no destructors and flushes no streams, so sound, windows, display and stdio are dealt
// with by hand. The windows must go before the display they draw on.
void X11DesktopHost::end(int status) {
    if (audio_)
        audio_->stop();
    audio_.reset();
    windows_.clear();
    display_.reset();
    std::fflush(nullptr);
    std::_Exit(status);
}

::Window X11DesktopHost::x_window(HostWindowId id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? None : it->second.window->window();
}

::Window X11DesktopHost::owner_of(const HostWindowAttributes& attributes) const {
    return attributes.owner ? x_window(attributes.owner) : None;
}

// Maps an X window back to the program's id by a search through the open windows. id is written
// only on a match, and an event for a window already closed finds nothing.
X11DesktopHost::Shown* X11DesktopHost::find(::Window window, HostWindowId& id) {
    for (auto& [key, shown] : windows_)
        if (shown.window->window() == window) {
            id = key;
            return &shown;
        }
    return nullptr;
}

void X11DesktopHost::open(HostWindowId id, const Rect& rect,
                          const HostWindowAttributes& attributes) {
    // The entry is created here if the id is new. The owner is looked up by id as well, so it must
    // be open already, or the window is made without one.
    Shown& shown = windows_[id];
    shown.window =
        std::make_unique<DesktopWindow>(*context_, rect, attributes, owner_of(attributes));
    shown.window->map();
    // Mapping is only a request: the window counts as mapped once translate sees its MapNotify.
    // Until then map_again repeats the request when this time has passed.
    shown.map_again_ms = now_ms() + map_patience_ms;
}

// An id that is not open is ignored, here as in change, present, activate and begin_move.
void X11DesktopHost::place(HostWindowId id, const Rect& rect) {
    if (auto it = windows_.find(id); it != windows_.end())
        it->second.window->place(rect);
}

void X11DesktopHost::change(HostWindowId id, const HostWindowAttributes& attributes) {
    if (auto it = windows_.find(id); it != windows_.end())
        it->second.window->change(attributes, owner_of(attributes));
}

// Besides destroying the window, this removes its id from the drag, focus and activation state, so
// that a later event does not act on a window that is gone. With focused_ at 0, wait_event also
// reports no FocusLost for it.
void X11DesktopHost::close(HostWindowId id) {
    auto it = windows_.find(id);
    // Undoes the pointer grab that translate takes when a popup is mapped.
    if (it != windows_.end() && it->second.window->popup())
        XUngrabPointer(display(), CurrentTime);
    windows_.erase(id);
    if (drag_ && drag_->id == id)
        drag_.reset();
    if (focused_ == id)
        focused_ = 0;
    if (activate_on_map_ == id)
        activate_on_map_ = 0;
    if (wanted_active_ == id)
        wanted_active_ = 0;
    XFlush(display());
}

void X11DesktopHost::present(HostWindowId id, const Surface& pixels,
                             std::span<const Rect> changed) {
    if (auto it = windows_.find(id); it != windows_.end())
        it->second.window->present(pixels, changed);
}

// Popups are left out: they take no focus. The wish is remembered in wanted_active_ even when it
// can be carried out at once, because a ReparentNotify may make it necessary to ask again.
void X11DesktopHost::activate(HostWindowId id) {
    auto it = windows_.find(id);
    if (it == windows_.end() || it->second.window->popup())
        return;
    wanted_active_ = id;
    // X refuses the focus to a window that is not viewable, so the request waits for the
    // MapNotify, where translate picks up activate_on_map_.
    if (!it->second.window->mapped()) {
        activate_on_map_ = id;
        return;
    }
    ask_to_activate(*it->second.window);
}

// The property can outlive the window manager that set it and name a window that no longer exists.
// Following it to that window and finding the same name there proves that the manager is alive.
bool X11DesktopHost::window_manager_runs() {
    // It names a window of its own on the root, which names itself.
    auto named = [&](::Window on) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        ::Window found = None;
        // Xlib returns items of format 32 as an array of longs, whatever the size of a long, which
        // is why the data can be read as a ::Window.
        if (XGetWindowProperty(display(), on, atoms_->wm_check, 0, 1, False, XA_WINDOW, &type,
                               &format, &count, &after, &data) == Success &&
            data && count == 1 && format == 32)
            found = *reinterpret_cast<::Window*>(data);
        if (data)
            XFree(data);
        return found;
    };
    ErrorTrap trap(display());
    ::Window check = named(context_->root);
    // The trap is asked last, after both lookups: reading a property from a vanished window raises
    // an X error, which here means that no window manager runs.
    return check != None && named(check) == check && !trap.failed();
}

void X11DesktopHost::ask_to_activate(const DesktopWindow& window) {
    if (!window_manager_runs()) {
        // Nobody else hands out the focus.
        XRaiseWindow(display(), window.window());
        XSetInputFocus(display(), window.window(), RevertToParent, CurrentTime);
        XFlush(display());
        return;
    }
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window.window();
    e.xclient.message_type = atoms_->active_window;
    e.xclient.format = 32;
    // The message carries the source, the time of the last input and the window that has the focus
    // now. A window manager can weigh the time against other input before it hands the focus over.
    e.xclient.data.l[0] = source_application;
    e.xclient.data.l[1] = static_cast<long>(last_time_);
    e.xclient.data.l[2] = static_cast<long>(x_window(focused_));
    // Sent to the root with the substructure masks because that is where a window manager listens
    // for requests. The move request and the ping reply go the same way.
    XSendEvent(display(), context_->root, False, SubstructureRedirectMask | SubstructureNotifyMask,
               &e);
    XFlush(display());
}

// The list of supported features can also be left behind on the root, so it counts only while a
// window manager is found running.
bool X11DesktopHost::window_manager_moves() {
    if (!window_manager_runs())
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool listed = false;
    ErrorTrap trap(display());
    // The length is counted in 32-bit units and is large enough to fetch the whole list in one
    // call.
    if (XGetWindowProperty(display(), context_->root, atoms_->supported, 0, LONG_MAX / 4, False,
                           XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        auto* atoms = reinterpret_cast<Atom*>(data);
        listed = std::find(atoms, atoms + count, atoms_->move_resize) != atoms + count;
    }
    if (data)
        XFree(data);
    return listed && !trap.failed();
}

// Ends in one of three ways: the button is up already and only a ButtonUp is queued, this host
// starts a drag of its own, or the window manager is asked to move the window. The server is asked
// for the buttons as they are now, since the release may still be waiting in the event queue.
void X11DesktopHost::begin_move(HostWindowId id) {
    auto it = windows_.find(id);
    if (it == windows_.end())
        return;
    ::Window root_back = None, child = None;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned buttons = 0;
    XQueryPointer(display(), it->second.window->window(), &root_back, &child, &root_x, &root_y, &x,
                  &y, &buttons);
    const int s = context_->scale;
    // Made up for the two cases in which the program must be told that the button is up without
    // waiting for a real release. In a drag of our own it is not queued, because translate
    // delivers the real one.
    HostEvent up;
    up.kind = HostEvent::Kind::ButtonUp;
    up.window = id;
    up.button = HostEvent::Left;
    up.x = divide_down(x, s);
    up.y = divide_down(y, s);
    if (!(buttons & Button1Mask)) {
        pending_.push_back(up); // let go already: there is no drag to hand over
        return;
    }
    if (!window_manager_moves()) {
        // Nobody else moves windows: the press's own grab brings the
        // pointer's moves here, and the window follows them.
        drag_ =
            Drag{id, {divide_down(root_x, s), divide_down(root_y, s)}, it->second.window->rect()};
        return;
    }
    // The window manager takes the press that is still held, and its release.
    pending_.push_back(up);
    // The press still holds the pointer for this client, and the window manager cannot grab it for
    // the move until that is released.
    XUngrabPointer(display(), last_time_);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = it->second.window->window();
    e.xclient.message_type = atoms_->move_resize;
    e.xclient.format = 32;
    // These stay in root pixels: the window manager knows nothing of the program's scale.
    e.xclient.data.l[0] = root_x;
    e.xclient.data.l[1] = root_y;
    e.xclient.data.l[2] = move_whole_window;
    e.xclient.data.l[3] = Button1;
    e.xclient.data.l[4] = source_application;
    XSendEvent(display(), context_->root, False, SubstructureRedirectMask | SubstructureNotifyMask,
               &e);
    XFlush(display());
}

// Called only while drag_ is set. It works out where the window belongs, moves it there and
// reports Moved. DesktopWindow::place records the new position at once, so the ConfigureNotify
// that follows finds no difference and reports no second move.
std::optional<HostEvent> X11DesktopHost::dragged(XEvent& event) {
    auto it = windows_.find(drag_->id);
    if (it == windows_.end()) {
        drag_.reset();
        return std::nullopt;
    }
    DesktopWindow& window = *it->second.window;
    // Copied before the switch, since Escape resets drag_ and still needs the origin to go back
    // to.
    Point to{drag_->origin.left, drag_->origin.top};
    switch (event.type) {
    case MotionNotify: {
        last_time_ = event.xmotion.time;
        int s = context_->scale;
        cursor_ = {divide_down(event.xmotion.x_root, s), divide_down(event.xmotion.y_root, s)};
        // Measured from the start of the drag and not from the last event, so lost or merged
        // motion events add up to no error. With the origin at 100, the start at 150 and the
        // pointer at 170, the window goes to 120.
        to = {to.x + cursor_.x - drag_->start.x, to.y + cursor_.y - drag_->start.y};
        break;
    }
    case KeyPress:
        last_time_ = event.xkey.time;
        // Escape puts it back where it was; other keys wait for the drop.
        if (XLookupKeysym(&event.xkey, 0) != XK_Escape)
            return std::nullopt;
        drag_.reset();
        break;
    default: return std::nullopt;
    }
    if (to.x == window.rect().left && to.y == window.rect().top)
        return std::nullopt;
    window.place(window.rect().offset(to.x - window.rect().left, to.y - window.rect().top));
    HostEvent e;
    e.kind = HostEvent::Kind::Moved;
    e.window = it->first;
    e.x = to.x;
    e.y = to.y;
    return e;
}

// cursor_ is set before the warp, so the motion event that the warp causes falls on the same
// program pixel and pointer_event drops it.
void X11DesktopHost::set_cursor_pos(Point p) {
    cursor_ = {std::clamp(p.x, 0, screen_.width - 1), std::clamp(p.y, 0, screen_.height - 1)};
    int s = context_->scale;
    // Aims at the middle of the program pixel: at scale 3, pixel 10 covers 30 to 32 and the
    // pointer goes to 31.
    XWarpPointer(display(), None, context_->root, 0, 0, 0, 0, cursor_.x * s + s / 2,
                 cursor_.y * s + s / 2);
}

void X11DesktopHost::map_again() {
    uint64_t now = now_ms();
    for (auto& [id, shown] : windows_) {
        if (shown.window->mapped() || now < shown.map_again_ms)
            continue;
        shown.window->map();
        shown.map_again_ms = now + map_patience_ms;
    }
}

// Returns the next event, or nothing once the deadline has passed. Events that are already waiting
// come first, even when the deadline is over.
std::optional<HostEvent> X11DesktopHost::wait_event(uint64_t deadline_ms) {
    Display* d = display();
    for (;;) {
        if (!pending_.empty()) {
            HostEvent e = pending_.front();
            pending_.pop_front();
            return e;
        }
        // Xlib's own queue must be empty before the poll below: events it has already read no
        // longer make the socket readable, and poll would sleep over them.
        while (XPending(d)) {
            XEvent event;
            XNextEvent(d, &event);
            if (std::optional<HostEvent> e = translate(event))
                return e;
        }
        // The focus left for another program: no window of ours took it.
        if (std::exchange(focus_left_, false)) {
            HostEvent e;
            e.kind = HostEvent::Kind::FocusLost;
            e.window = std::exchange(focused_, 0);
            if (e.window && windows_.count(e.window))
                return e;
        }
        if (std::optional<int> s = signals_.received())
            end(128 + *s);
        map_again();
        // Requests still in Xlib's buffer would otherwise stay there while poll sleeps.
        XFlush(d);
        int timeout = clock_.poll_timeout(deadline_ms);
        // Shortens the sleep to the earliest repeat of a map request. A negative timeout means no
        // limit, so it is replaced: with 1000 ms left and a repeat due in 120 ms, poll waits 120
        // ms.
        for (const auto& [id, shown] : windows_)
            if (!shown.window->mapped()) {
                uint64_t now = now_ms();
                int wait =
                    shown.map_again_ms > now ? static_cast<int>(shown.map_again_ms - now) : 0;
                timeout = timeout < 0 ? wait : std::min(timeout, wait);
            }
        if (timeout == 0 && now_ms() >= deadline_ms)
            return std::nullopt;
        pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {signals_.fd(), POLLIN, 0}};
        // Waking for a map request is not the deadline, so the time is checked again and the loop
        // goes on. A signal or an X event also leads back to the top, where it is handled.
        if (::poll(fds, signals_.fd() >= 0 ? 2 : 1, timeout) == 0 && now_ms() >= deadline_ms)
            return std::nullopt;
    }
}

// Sorts one X event to its handler and returns a host event if the program needs to know. Events
// for windows not in windows_ are dropped.
std::optional<HostEvent> X11DesktopHost::translate(XEvent& event) {
    HostWindowId id = 0;
    Shown* shown = find(event.xany.window, id);
    if (!shown)
        return std::nullopt;
    DesktopWindow& window = *shown->window;
    if (drag_ && (event.type == MotionNotify || event.type == KeyPress))
        return dragged(event);
    // Only the drag ends here. The release goes on to pointer_event below, so that the program
    // gets its ButtonUp.
    if (drag_ && event.type == ButtonRelease && event.xbutton.button == Button1)
        drag_.reset(); // dropped where it is
    switch (event.type) {
    case KeyPress:
    case KeyRelease: last_time_ = event.xkey.time; return key_event(event.xkey, id);
    case ButtonPress:
    case ButtonRelease: last_time_ = event.xbutton.time; return pointer_event(event, id);
    case MotionNotify: last_time_ = event.xmotion.time; return pointer_event(event, id);
    case Expose:
        window.expose(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
        return std::nullopt;
    case MapNotify:
        // From here on map_again leaves the window alone. The grab and the activation below had to
        // wait for this event, since both need a viewable window.
        window.set_mapped();
        // A menu or a list that is open takes the pointer wherever it goes,
        // so that a press outside the program's windows closes it too.
        if (window.popup())
            XGrabPointer(display(), window.window(), True,
                         ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                         GrabModeAsync, None, None, CurrentTime);
        if (activate_on_map_ == id) {
            activate_on_map_ = 0;
            ask_to_activate(window);
        }
        return configured(id, *shown);
    case ConfigureNotify: return configured(id, *shown);
    case ReparentNotify:
        // A window manager that starts after the window took the focus
        // unmaps it to adopt it, and the focus goes; ask for it again.
        if (wanted_active_ == id && event.xreparent.parent != context_->root)
            activate_on_map_ = id;
        return std::nullopt;
    case FocusIn:
    case FocusOut: {
        const XFocusChangeEvent& f = event.xfocus;
        // Focus changes caused by a keyboard grab or its end are passing, and those about a child
        // window or the pointer's place do not move the focus of this window.
        if ((f.mode != NotifyNormal && f.mode != NotifyWhileGrabbed) ||
            f.detail == NotifyInferior || f.detail == NotifyPointer)
            return std::nullopt;
        if (event.type == FocusOut) {
            // Only noted: focused_ keeps its value until a FocusIn replaces it or wait_event
            // reports the loss.
            focus_left_ = focused_ == id;
            return std::nullopt;
        }
        focus_left_ = false;
        focused_ = id;
        HostEvent e;
        e.kind = HostEvent::Kind::FocusGained;
        e.window = id;
        e.x = cursor_.x, e.y = cursor_.y;
        return e;
    }
    case ClientMessage: {
        const XClientMessageEvent& m = event.xclient;
        if (m.message_type != atoms_->protocols || m.format != 32)
            return std::nullopt;
        auto protocol = static_cast<Atom>(m.data.l[0]);
        if (protocol == atoms_->ping) {
            answer_ping(m);
            return std::nullopt;
        }
        if (protocol != atoms_->delete_window)
            return std::nullopt;
        // The window stays open. The program decides, and closes it through close if it agrees.
        HostEvent e;
        e.kind = HostEvent::Kind::CloseRequest;
        e.window = id;
        e.x = cursor_.x, e.y = cursor_.y;
        return e;
    }
    default: return std::nullopt;
    }
}

// The same message goes back with only the window changed to the root. A window manager that gets
// no answer may take the program for hung.
void X11DesktopHost::answer_ping(const XClientMessageEvent& message) {
    XEvent reply{};
    reply.xclient = message;
    reply.xclient.window = context_->root;
    XSendEvent(display(), context_->root, False, SubstructureRedirectMask | SubstructureNotifyMask,
               &reply);
    XFlush(display());
}

std::optional<HostEvent> X11DesktopHost::configured(HostWindowId id, Shown& shown) {
    // Where the window manager put it, frame or not.
    ::Window child = None;
    int x = 0, y = 0;
    // The position in a ConfigureNotify can be relative to a frame the window manager put around
    // the window, so the server is asked for the place on the root.
    XTranslateCoordinates(display(), shown.window->window(), context_->root, 0, 0, &x, &y, &child);
    if (!shown.window->moved_to({x, y}))
        return std::nullopt;
    HostEvent e;
    e.kind = HostEvent::Kind::Moved;
    e.window = id;
    e.x = shown.window->rect().left;
    e.y = shown.window->rect().top;
    return e;
}

// Fills in a move or a button event. Its x and y are relative to the window, while cursor_ takes
// the position on the screen.
std::optional<HostEvent> X11DesktopHost::pointer_event(const XEvent& event, HostWindowId id) {
    int s = context_->scale;
    HostEvent e;
    e.window = id;
    int x = 0, y = 0, root_x = 0, root_y = 0;
    if (event.type == MotionNotify) {
        const XMotionEvent& m = event.xmotion;
        x = m.x, y = m.y, root_x = m.x_root, root_y = m.y_root;
        e.kind = HostEvent::Kind::MouseMove;
        e.modifiers = x11_keys::modifiers_from_state(m.state);
    } else {
        const XButtonEvent& b = event.xbutton;
        std::optional<int> button = host_button(b.button);
        // Buttons for which host_button has no counterpart are dropped before cursor_ is touched.
        if (!button)
            return std::nullopt;
        x = b.x, y = b.y, root_x = b.x_root, root_y = b.y_root;
        e.kind =
            event.type == ButtonPress ? HostEvent::Kind::ButtonDown : HostEvent::Kind::ButtonUp;
        e.button = *button;
        e.modifiers = x11_keys::modifiers_from_state(b.state);
    }
    Point screen{divide_down(root_x, s), divide_down(root_y, s)};
    // At scale 2, root positions 100 and 101 are both program pixel 50, so the second one is no
    // move. Presses and releases are passed on even when the pointer has not moved.
    if (e.kind == HostEvent::Kind::MouseMove && screen == cursor_)
        return std::nullopt; // within the same program pixel
    cursor_ = screen;
    e.x = divide_down(x, s);
    e.y = divide_down(y, s);
    return e;
}

// keys_down_ lives in the host and is handed over for each key, so the set carries over from one
// event to the next and from one window to another.
std::optional<HostEvent> X11DesktopHost::key_event(XKeyEvent& key, HostWindowId id) {
    std::optional<HostEvent> e = x11::key_event(key, keys_down_);
    if (e) {
        e->window = id;
        e->x = cursor_.x, e->y = cursor_.y;
    }
    return e;
}

} // namespace win16::x11
