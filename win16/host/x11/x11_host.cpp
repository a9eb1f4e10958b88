#include "host/x11/x11_host.h"

#include "host/x11/x11_input.h"
#include "host/x11/x11_keys.h"
#include "host/x11/x11_monitors.h"
#include "sound/alsa_output.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace win16::x11 {

std::unique_ptr<X11Host> X11Host::create(HostMode mode, const HostTarget& target,
                                         std::string& error) {
    std::unique_ptr<X11Host> host(new X11Host);
    host->display_ = open_display(error);
    if (!host->display_)
        return nullptr;
    Display* display = host->display();
    host->errors_ = std::make_unique<ErrorHandler>();
    // Held keys repeat as presses alone, so a repeat is told from a new press.
    XkbSetDetectableAutoRepeat(display, True, nullptr);

    host->window_ = ScreenWindow::open(display, mode, target, error);
    if (!host->window_)
        return nullptr;
    std::optional<PixelFormat> format = PixelFormat::of(host->window_->visual());
    if (!format) {
        error = "the display does not show true colour";
        return nullptr;
    }
    host->device_ =
        std::make_unique<X11Device>(display, host->window_->window(), host->window_->depth(),
                                    *format, host->window_->size(), host->window_->take_desktop());
    host->delete_window_ = XInternAtom(display, "WM_DELETE_WINDOW", False);
    // What the window's mapping exposed is drawn from here on anyway: once
    // more would be a second fill of the whole screen.
    XSync(display, False);
    for (XEvent exposed; XCheckTypedWindowEvent(display, host->window(), Expose, &exposed);) {
    }

    ::Window root_back = None, child = None;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned buttons = 0;
    XQueryPointer(display, host->window(), &root_back, &child, &root_x, &root_y, &x, &y, &buttons);
    Size size = host->window_->size();
    host->cursor_ = {std::clamp(x, 0, size.width - 1), std::clamp(y, 0, size.height - 1)};
    host->dialog_area_ = monitor_with_pointer(display, {root_x, root_y}, size);
    host->audio_ = std::make_unique<AlsaOutput>();
    XFlush(display);
    return host;
}

X11Host::~X11Host() {
    audio_.reset();
    device_.reset();
    window_.reset();
    // What failed on the way out (a window another client destroyed) is
    // answered while failures are only counted.
    if (display_)
        XSync(display_.get(), False);
}

void X11Host::end(int status) {
    // No sound goes on, nothing is left on the screen.
    if (audio_)
        audio_->stop();
    audio_.reset();
    device_.reset();
    window_.reset();
    display_.reset();
    std::fflush(nullptr);
    std::_Exit(status);
}

std::optional<HostEvent> X11Host::wait_event(uint64_t deadline_ms) {
    Display* display = display_.get();
    // A poll just after a wait that slept to its deadline would look at a
    // connection that was quiet a moment ago: what came since wakes the next
    // wait at once. The poll after it looks, so a loop of polls sees input.
    bool look = !slept_ || clock_.poll_timeout(deadline_ms) != 0;
    slept_ = false;
    for (;;) {
        if (std::optional<HostEvent> e = next_queued())
            return e;
        if (window_->check())
            unread_ = true;
        if (std::optional<HostEvent> e = screen_changed())
            return e;
        if (unread() || XEventsQueued(display, QueuedAlready) > 0)
            continue;
        if (std::optional<int> s = signals_.received())
            end(128 + *s); // as a shell tells a program ended by a signal
        // Sends what was drawn, then waits once: until the deadline, or
        // until a sound has played out and its device is to be closed, or
        // until the cover's keeper is due.
        if (send_requests(display)) {
            unread_ = true;
            continue;
        }
        if (!look)
            return std::nullopt;
        int timeout = clock_.poll_timeout(deadline_ms);
        if (int sound = audio_ ? audio_->settle() : -1; sound >= 0 && timeout != 0)
            timeout = timeout < 0 ? sound : std::min(timeout, sound);
        timeout = window_->wait_within(timeout);
        pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {signals_.fd(), POLLIN, 0}};
        int ready = ::poll(fds, signals_.fd() >= 0 ? 2 : 1, timeout);
        if (ready == 0 && now_ms() >= deadline_ms) {
            slept_ = timeout != 0;
            return std::nullopt;
        }
        unread_ = ready > 0 && fds[0].revents != 0;
    }
}

// Reads the connection only when a poll found it readable, when requests
// were sent, or when replies came since it was last read: what came before
// a reply, or while requests were written, was read with them, and waits
// where no poll sees it.
std::optional<HostEvent> X11Host::next_queued() {
    Display* display = display_.get();
    if (unread()) {
        XEventsQueued(display, QueuedAfterReading);
        unread_ = false;
        read_up_to_ = LastKnownRequestProcessed(display);
    }
    while (XEventsQueued(display, QueuedAlready) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (std::optional<HostEvent> e = translate(event))
            return e;
    }
    return std::nullopt;
}

void X11Host::set_cursor_pos(Point p) {
    Size size = window_->size();
    cursor_ = {std::clamp(p.x, 0, size.width - 1), std::clamp(p.y, 0, size.height - 1)};
    // The pointer of a given window is its owner's.
    if (window_->kind() != ScreenWindow::Kind::Given)
        XWarpPointer(display(), None, window(), 0, 0, 0, 0, cursor_.x, cursor_.y);
}

Point X11Host::to_screen(const XEvent& event, int x, int y, int x_root, int y_root) const {
    Size size = window_->size();
    // Grabbed input comes on the root, where the cover lies at the origin.
    Point p = event.xany.window == window() ? Point{x, y} : Point{x_root, y_root};
    return {std::clamp(p.x, 0, size.width - 1), std::clamp(p.y, 0, size.height - 1)};
}

std::optional<HostEvent> X11Host::screen_changed() {
    ScreenWindow::Changes changes = window_->take_changes();
    if (changes.replaced)
        device_->set_target(window_->window());
    if (changes.resized) {
        Size size = window_->size();
        device_->resize(size);
        cursor_ = {std::clamp(cursor_.x, 0, size.width - 1),
                   std::clamp(cursor_.y, 0, size.height - 1)};
        dialog_area_ = monitor_with_pointer(display(), cursor_, size);
    }
    if (!changes.replaced && !changes.resized)
        return std::nullopt;
    HostEvent e;
    e.kind = changes.resized ? HostEvent::Kind::ScreenResized : HostEvent::Kind::Exposed;
    e.area = device_->bounds();
    e.x = cursor_.x, e.y = cursor_.y;
    return e;
}

std::optional<HostEvent> X11Host::translate(XEvent& event) {
    if (window_->watch(event))
        return screen_changed();
    // A given window takes no input of ours: its owner has it. A cover
    // takes only what the server saw typed, not what another client sent.
    bool forged = window_->kind() == ScreenWindow::Kind::Cover && event.xany.send_event;
    bool input = window_->kind() != ScreenWindow::Kind::Given && !forged;
    switch (event.type) {
    case KeyPress:
    case KeyRelease:
        if (!input)
            return std::nullopt;
        return key_event(event.xkey);
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
        if (!input)
            return std::nullopt;
        return pointer_event(event.type, event);
    case Expose:
        if (event.xexpose.window != window())
            return std::nullopt;
        return exposed(event.xexpose);
    case FocusIn:
    case FocusOut: {
        if (forged || event.xfocus.mode != NotifyNormal || event.xfocus.detail == NotifyInferior)
            return std::nullopt;
        HostEvent e;
        e.kind = event.type == FocusIn ? HostEvent::Kind::FocusGained : HostEvent::Kind::FocusLost;
        e.x = cursor_.x, e.y = cursor_.y;
        return e;
    }
    case ClientMessage:
        if (event.xclient.format == 32 &&
            static_cast<Atom>(event.xclient.data.l[0]) == delete_window_) {
            HostEvent e;
            e.kind = HostEvent::Kind::CloseRequest;
            e.x = cursor_.x, e.y = cursor_.y;
            return e;
        }
        return std::nullopt;
    case DestroyNotify:
        // The window given to draw in is gone: so is the program's screen.
        if (event.xdestroywindow.window == window())
            end(0);
        return std::nullopt;
    default: return std::nullopt;
    }
}

std::optional<HostEvent> X11Host::exposed(const XExposeEvent& expose) {
    Rect r{expose.x, expose.y, expose.x + expose.width, expose.y + expose.height};
    exposed_ = exposed_.empty()
                   ? r
                   : Rect{std::min(exposed_.left, r.left), std::min(exposed_.top, r.top),
                          std::max(exposed_.right, r.right), std::max(exposed_.bottom, r.bottom)};
    if (expose.count > 0)
        return std::nullopt;
    HostEvent e;
    e.kind = HostEvent::Kind::Exposed;
    e.area = std::exchange(exposed_, Rect{});
    e.x = cursor_.x, e.y = cursor_.y;
    return e;
}

std::optional<HostEvent> X11Host::pointer_event(int type, const XEvent& event) {
    HostEvent e;
    if (type == MotionNotify) {
        const XMotionEvent& m = event.xmotion;
        Point p = to_screen(event, m.x, m.y, m.x_root, m.y_root);
        // A warp of ours comes back as motion to where the cursor already is.
        if (p == cursor_)
            return std::nullopt;
        cursor_ = p;
        e.kind = HostEvent::Kind::MouseMove;
        e.modifiers = x11_keys::modifiers_from_state(m.state);
    } else {
        const XButtonEvent& b = event.xbutton;
        std::optional<int> button = host_button(b.button);
        if (!button)
            return std::nullopt;
        cursor_ = to_screen(event, b.x, b.y, b.x_root, b.y_root);
        e.kind = type == ButtonPress ? HostEvent::Kind::ButtonDown : HostEvent::Kind::ButtonUp;
        e.button = *button;
        e.modifiers = x11_keys::modifiers_from_state(b.state);
    }
    e.x = cursor_.x;
    e.y = cursor_.y;
    return e;
}

std::optional<HostEvent> X11Host::key_event(XKeyEvent& key) {
    std::optional<HostEvent> e = x11::key_event(key, keys_down_);
    if (e)
        e->x = cursor_.x, e->y = cursor_.y;
    return e;
}

} // namespace win16::x11
