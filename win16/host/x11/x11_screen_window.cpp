/*
 * Opens and keeps the X window that the program's screen is drawn in. A cover first grabs keyboard
 * and pointer on the root and then leaves its window to a CoverKeeper; a given window is just
 * looked up and listened to. Afterwards events go through watch, which notes changes of size, and
 * take_changes hands those on once. While cover_ is set it answers for window, size and changes,
 * and the fields here serve the given window.
 */
#include "host/x11/x11_screen_window.h"

#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

namespace win16::x11 {
namespace {

// How long a covering saver waits for another program to let go of the
// keyboard or pointer.
constexpr auto grab_patience = std::chrono::seconds(5);
// With five seconds of patience this makes about 50 tries at most.
constexpr auto grab_retry = std::chrono::milliseconds(100);

const char* grab_failure(int status) {
    switch (status) {
    case AlreadyGrabbed: return "another program holds it";
    case GrabFrozen: return "another program has frozen it";
    case GrabNotViewable: return "the screen is not viewable";
    case GrabInvalidTime: return "the request came too late";
    default: return "the X server refused";
    }
}

// A mask of all zero bits leaves every pixel of the cursor transparent, so its colour never shows.
// The server lets the pixmap go once the cursor is made from it, so it can be freed at once.
Cursor make_blank_cursor(Display* display, ::Window window) {
    char bits[1] = {0};
    Pixmap empty = XCreateBitmapFromData(display, window, bits, 1, 1);
    XColor black{};
    Cursor cursor = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
    XFreePixmap(display, empty);
    return cursor;
}

} // namespace

std::unique_ptr<ScreenWindow> ScreenWindow::open(Display* display, HostMode mode,
                                                 const HostTarget& target, std::string& error) {
    // Any target but Own is drawn into as given, whatever the mode. Own is accepted for Fullscreen
    // alone.
    Kind kind = target.kind != HostTarget::Kind::Own ? Kind::Given : Kind::Cover;
    if (kind == Kind::Cover && mode != HostMode::Fullscreen) {
        error = "the windows of setup are X windows of their own, not one screen";
        return nullptr;
    }
    std::unique_ptr<ScreenWindow> w(new ScreenWindow(display, kind));
    w->root_ = DefaultRootWindow(display);
    bool opened = kind == Kind::Cover ? w->open_cover(error) : w->open_given(target, error);
    // Dropping w runs the destructor, which undoes what was done so far, such as grabs held when
    // the cover could not be opened.
    if (!opened)
        return nullptr;
    return w;
}

ScreenWindow::~ScreenWindow() {
    if (grabbed_) {
        XUngrabPointer(display_, CurrentTime);
        XUngrabKeyboard(display_, CurrentTime);
    }
    cover_.reset();
    if (blank_ != None)
        XFreeCursor(display_, blank_);
    if (desktop_ != None)
        XFreePixmap(display_, desktop_);
    // The display stays open after this object, so the requests above might otherwise wait in
    // Xlib's buffer.
    XFlush(display_);
}

Pixmap ScreenWindow::take_desktop() {
    return std::exchange(desktop_, None);
}

bool ScreenWindow::open_cover(std::string& error) {
    XWindowAttributes root{};
    XGetWindowAttributes(display_, root_, &root);
    size_ = {root.width, root.height};
    depth_ = root.depth;
    visual_ = root.visual;
    // Before the window exists: a saver that cannot hold the input leaves
    // the desktop as it was.
    if (!grab_input(error))
        return false;
    cover_ = CoverKeeper::open(display_, visual_, depth_, error);
    return cover_ != nullptr;
}

// Holds both grabs or neither. They are taken on the root, since the cover does not exist yet. At
// least one try is made, and the time is checked after each failure.
bool ScreenWindow::grab_input(std::string& error) {
    const auto give_up = std::chrono::steady_clock::now() + grab_patience;
    int keyboard = GrabSuccess, pointer = GrabSuccess;
    for (;;) {
        keyboard = XGrabKeyboard(display_, root_, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        if (keyboard == GrabSuccess) {
            pointer = XGrabPointer(display_, root_, False,
                                   ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                   GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
            if (pointer == GrabSuccess) {
                grabbed_ = true;
                return true;
            }
            // Let go before sleeping, so that the keyboard is not held from others while the
            // pointer is waited for.
            XUngrabKeyboard(display_, CurrentTime);
        }
        if (std::chrono::steady_clock::now() >= give_up)
            break;
        std::this_thread::sleep_for(grab_retry);
    }
    XFlush(display_);
    // A failed keyboard grab leaves pointer at an older result, so the keyboard is asked about
    // first.
    error = keyboard != GrabSuccess
                ? std::string("cannot grab the keyboard: ") + grab_failure(keyboard)
                : std::string("cannot grab the pointer: ") + grab_failure(pointer);
    return false;
}

bool ScreenWindow::open_given(const HostTarget& target, std::string& error) {
    window_ = target.kind == HostTarget::Kind::Root ? root_ : target.window;
    XWindowAttributes attributes{};
    {
        // An unknown window id makes the server send an error, which by Xlib's default ends the
        // program; the trap turns it into a failed open.
        ErrorTrap trap(display_);
        Status got = XGetWindowAttributes(display_, window_, &attributes);
        if (trap.failed() || !got) {
            char id[32];
            std::snprintf(id, sizeof id, "0x%lx", window_);
            error = std::string("there is no window ") + id + " to draw in";
            return false;
        }
    }
    size_ = {attributes.width, attributes.height};
    depth_ = attributes.depth;
    visual_ = attributes.visual;
    // Only what tells where the window's pixels were lost, or that it went.
    XSelectInput(display_, window_,
                 attributes.your_event_mask | ExposureMask | StructureNotifyMask);
    return true;
}

bool ScreenWindow::watch(const XEvent& event) {
    if (cover_)
        return cover_->watch(event);
    // A given window (the root too) that changes size: the screen follows.
    if (event.type != ConfigureNotify || event.xconfigure.window != window_)
        return false;
    Size now{event.xconfigure.width, event.xconfigure.height};
    // A move sends ConfigureNotify too: the event is consumed, but with the size unchanged nothing
    // is flagged.
    if (now != size_) {
        size_ = now;
        resized_ = true;
    }
    return true;
}

bool ScreenWindow::check() {
    return cover_ && cover_->check();
}

// Reading clears the flags, so several resizes between two calls are told as one, and size() has
// the latest.
ScreenWindow::Changes ScreenWindow::take_changes() {
    if (cover_)
        return {cover_->take_replaced(), cover_->take_resized()};
    return {false, std::exchange(resized_, false)};
}

void ScreenWindow::show_cursor(bool shown) {
    if (kind_ == Kind::Given)
        return;
    if (!shown && blank_ == None)
        blank_ = make_blank_cursor(display_, root_);
    Cursor cursor = shown ? None : blank_;
    if (cover_)
        cover_->define_cursor(cursor);
    else
        XDefineCursor(display_, window_, cursor);
    // An active grab has a cursor of its own that overrides the window's, so it is changed as
    // well. The call replaces the event mask too, hence the same mask as in grab_input.
    if (grabbed_)
        XChangeActivePointerGrab(display_, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                 cursor, CurrentTime);
}

} // namespace win16::x11
