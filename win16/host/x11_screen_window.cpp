/*
 * Opens the X window for the program's screen in one of three kinds, and a picture to lie under
 * the program. A cover grabs the input, copies the root and leaves its window to a CoverKeeper; a
 * desktop is a window of fixed size with a drawn sample picture; a given window is copied and
 * listened to. Each way of opening sets size_, depth_ and visual_ before it makes the picture,
 * which needs them. Later, watch and take_changes report changes, and take_desktop gives the
 * picture away once. The destructor frees what is still held.
 */
#include "host/x11_screen_window.h"

#include "gdi/surface.h"
#include "host/desktop_picture.h"
#include "host/screen_size.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

namespace win16::x11 {
namespace {

// The usual size of a desktop window, and the least that the fallback shrinks to on a small X
// screen.
constexpr Size desktop_window{800, 600};
constexpr Size smallest_desktop{640, 480};
// How long a covering saver waits for another program to let go of the
// keyboard or pointer.
constexpr auto grab_patience = std::chrono::seconds(5);
// A failed try is repeated at this interval, so a grab let go by another program is noticed within
// about a tenth of a second.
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

// Both source and mask are the same 1x1 bitmap of zeros, and a zero mask bit is transparent. The
// pixmap may be freed right away, as the cursor does not depend on it; the cursor itself is the
// caller's to free.
Cursor make_blank_cursor(Display* display, ::Window window) {
    char bits[1] = {0};
    Pixmap empty = XCreateBitmapFromData(display, window, bits, 1, 1);
    XColor black{};
    Cursor cursor = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
    XFreePixmap(display, empty);
    return cursor;
}

// The sample desktop, drawn here and sent to a pixmap of the server's.
Pixmap sample_desktop(Display* display, ::Window window, Visual* visual, int depth, Size size) {
    // A visual that PixelFormat does not handle gives None instead of a picture, and open_desktop
    // goes on without one.
    std::optional<PixelFormat> format = PixelFormat::of(visual);
    if (!format)
        return None;
    Surface picture(size.width, size.height);
    draw_sample_desktop(picture);
    XImage* image =
        XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                     static_cast<unsigned>(size.width), static_cast<unsigned>(size.height), 32, 0);
    if (!image)
        return None;
    // From malloc, because XDestroyImage frees the pixels along with the image. Xlib worked out
    // bytes_per_line from the width and the 32-bit padding: at 32 bits a pixel, 800 across makes
    // 3200 bytes a row and 1,920,000 for 600 rows.
    image->data = static_cast<char*>(
        std::malloc(static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(size.height)));
    if (!image->data) {
        XDestroyImage(image);
        return None;
    }
    // XPutPixel sees to the image's byte order and bits per pixel, so only the colour needs
    // converting here.
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            XPutPixel(image, x, y, format->pixel(picture.pixel(x, y)));
    Pixmap pixmap = XCreatePixmap(display, window, static_cast<unsigned>(size.width),
                                  static_cast<unsigned>(size.height), static_cast<unsigned>(depth));
    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(size.width),
              static_cast<unsigned>(size.height));
    XFreeGC(display, gc);
    // XPutImage has already copied the pixels out, so image and data can go; the pixmap passes to
    // the caller.
    XDestroyImage(image);
    return pixmap;
}

} // namespace

std::unique_ptr<ScreenWindow> ScreenWindow::open(Display* display, HostMode mode,
                                                 const HostTarget& target, std::string& error) {
    // A target other than Own settles the kind before the mode is looked at, so a given window is
    // never covered or replaced by one of the host's own.
    Kind kind = target.kind != HostTarget::Kind::Own ? Kind::Given
                : mode == HostMode::Fullscreen       ? Kind::Cover
                                                     : Kind::Desktop;
    std::unique_ptr<ScreenWindow> w(new ScreenWindow(display, kind));
    w->root_ = DefaultRootWindow(display);
    bool opened = kind == Kind::Cover     ? w->open_cover(error)
                  : kind == Kind::Desktop ? w->open_desktop(error)
                                          : w->open_given(target, error);
    // The half-opened object is destroyed on this return, and its destructor releases the grabs,
    // window or picture it got as far as having.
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
    // True just for the window that open_desktop created. A given window or the root belongs to
    // someone else and must outlive this object.
    if (own_window_)
        XDestroyWindow(display_, window_);
    if (blank_ != None)
        XFreeCursor(display_, blank_);
    if (desktop_ != None)
        XFreePixmap(display_, desktop_);
    XFlush(display_);
}

// The field is left None, so the destructor does not free a picture that the caller now owns, and
// a second call gets None.
Pixmap ScreenWindow::take_desktop() {
    return std::exchange(desktop_, None);
}

// Copies the top left size_ of the window into a new pixmap. depth_ must be that of the source,
// since XCopyArea refuses drawables of different depths.
void ScreenWindow::capture_desktop(::Window from) {
    desktop_ = XCreatePixmap(display_, root_, static_cast<unsigned>(size_.width),
                             static_cast<unsigned>(size_.height), static_cast<unsigned>(depth_));
    XGCValues values{};
    // Without this the copy would leave out the areas covered by child windows, which on the root
    // means every program's window.
    values.subwindow_mode = IncludeInferiors;
    // Otherwise each copy would put a NoExpose or GraphicsExpose event in the queue.
    values.graphics_exposures = False;
    values.foreground = BlackPixel(display_, DefaultScreen(display_));
    GC gc = XCreateGC(display_, desktop_, GCSubwindowMode | GCGraphicsExposures | GCForeground,
                      &values);
    // Black where the source shows nothing (a window not yet on the screen).
    XFillRectangle(display_, desktop_, gc, 0, 0, static_cast<unsigned>(size_.width),
                   static_cast<unsigned>(size_.height));
    XCopyArea(display_, from, desktop_, gc, 0, 0, static_cast<unsigned>(size_.width),
              static_cast<unsigned>(size_.height), 0, 0);
    XFreeGC(display_, gc);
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
    // Copied before the cover exists, or the picture would show the cover instead of the desktop
    // beneath.
    capture_desktop(root_);
    cover_ = CoverKeeper::open(display_, visual_, depth_, error);
    return cover_ != nullptr;
}

// Tries for keyboard and pointer together until both are held or the patience runs out. The root
// is the grab window because it is always viewable, while the cover has yet to be made.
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
                // Set only with both grabs held; the destructor and show_cursor rely on it.
                grabbed_ = true;
                return true;
            }
            // The pointer was refused, so the keyboard is given back for the pause, and the next
            // try starts afresh.
            XUngrabKeyboard(display_, CurrentTime);
        }
        if (std::chrono::steady_clock::now() >= give_up)
            break;
        std::this_thread::sleep_for(grab_retry);
    }
    // Sends the last ungrab now, as no further request may follow for a while.
    XFlush(display_);
    error = keyboard != GrabSuccess
                ? std::string("cannot grab the keyboard: ") + grab_failure(keyboard)
                : std::string("cannot grab the pointer: ") + grab_failure(pointer);
    return false;
}

bool ScreenWindow::open_desktop(std::string& error) {
    XWindowAttributes root{};
    XGetWindowAttributes(display_, root_, &root);
    // The usual size, cut to the root but not below the least: a 1920x1080 root gives 800x600,
    // 720x576 gives 720x576, and 320x240 gives 640x480, larger than the root itself. A configured
    // size may take its place.
    Size fallback{std::max(smallest_desktop.width, std::min(desktop_window.width, root.width)),
                  std::max(smallest_desktop.height, std::min(desktop_window.height, root.height))};
    std::optional<Size> size = configured_screen_size(fallback, error);
    if (!size)
        return false;
    size_ = *size;
    depth_ = root.depth;
    visual_ = root.visual;

    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display_, DefaultScreen(display_));
    // StructureNotifyMask has to be among these from the start, since wait_until_mapped blocks for
    // the MapNotify that it brings.
    attributes.event_mask = StructureNotifyMask | ExposureMask | FocusChangeMask | KeyPressMask |
                            KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask;
    window_ = XCreateWindow(display_, root_, 0, 0, static_cast<unsigned>(size_.width),
                            static_cast<unsigned>(size_.height), 0, depth_, InputOutput, visual_,
                            CWBackPixel | CWEventMask, &attributes);
    own_window_ = true;
    name_window(display_, window_, "Quivera");
    // The screen has one size for the program's life.
    XSizeHints* hints = XAllocSizeHints();
    // Equal least and greatest sizes ask the window manager not to let the user resize the window.
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = size_.width;
    hints->min_height = hints->max_height = size_.height;
    XSetWMNormalHints(display_, window_, hints);
    XFree(hints);
    // With this protocol set, closing the window sends the program a message; without it, a window
    // manager would typically cut the connection.
    Atom delete_window = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display_, window_, &delete_window, 1);
    desktop_ = sample_desktop(display_, window_, visual_, depth_, size_);
    XMapRaised(display_, window_);
    wait_until_mapped();
    return true;
}

bool ScreenWindow::open_given(const HostTarget& target, std::string& error) {
    window_ = target.kind == HostTarget::Kind::Root ? root_ : target.window;
    XWindowAttributes attributes{};
    {
        // The id comes from outside and may name no window. The trap catches the server's error,
        // so that open can fail with a message.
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
    // Whatever the window shows at this moment becomes the picture under the program.
    capture_desktop(window_);
    return true;
}

// Mapping goes through the window manager and takes its time. Other structure events that come
// before MapNotify are taken off the queue and dropped, while Expose and input events stay in it.
void ScreenWindow::wait_until_mapped() {
    XEvent event;
    do
        XWindowEvent(display_, window_, StructureNotifyMask, &event);
    while (event.type != MapNotify);
    ::Window child = None;
    // Finds where the window's corner lies on the root, also when the window manager has put it
    // inside a frame: a corner at 100,50 gives origin_ 100,50.
    XTranslateCoordinates(display_, window_, root_, 0, 0, &origin_.x, &origin_.y, &child);
}

// A desktop window's events come back false, since its size is fixed and there is nothing to
// follow.
bool ScreenWindow::watch(const XEvent& event) {
    if (cover_)
        return cover_->watch(event);
    // A given window (the root too) that changes size: the screen follows.
    if (kind_ != Kind::Given || event.type != ConfigureNotify || event.xconfigure.window != window_)
        return false;
    Size now{event.xconfigure.width, event.xconfigure.height};
    // The same event tells of moves, which are consumed without marking a resize.
    if (now != size_) {
        size_ = now;
        resized_ = true;
    }
    return true;
}

void ScreenWindow::check() {
    if (cover_)
        cover_->check();
}

// Each change is told once. Without a cover the window is never replaced, so that part is false.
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
    // For a window, None means its parent's cursor. The blank one is made at the first hiding and
    // kept for the next.
    Cursor cursor = shown ? None : blank_;
    if (cover_)
        cover_->define_cursor(cursor);
    else
        XDefineCursor(display_, window_, cursor);
    // While the grab lasts the pointer shows the grab's cursor, not the window's. The mask must be
    // given again in full, or the grab would stop reporting the events left out.
    if (grabbed_)
        XChangeActivePointerGrab(display_, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                 cursor, CurrentTime);
}

} // namespace win16::x11
