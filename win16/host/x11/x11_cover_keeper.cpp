/*
 * Keeps one override-redirect window over the whole X root and puts it back whenever another
 * client disturbs it. The work comes in two ways: watch answers each event with the matching
 * repair, and check compares the server's own account of the window with what it should be. Both
 * use the same small repairs, which compare against size_ and window_. A window_ of None means
 * there is no cover at present, and the next due check tries to make one. Callers learn of a new
 * window or size through the replaced_ and resized_ flags.
 */
#include "host/x11/x11_cover_keeper.h"

#include "host/x11/x11_display.h"

#include <X11/Xlib-xcb.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>
#include <xcb/xproto.h>

#include <algorithm>
#include <cstdlib>

namespace win16::x11 {
namespace {

// What an attack shows is gone again within this, whatever the events said.
constexpr auto check_interval = std::chrono::milliseconds(500);
// A server that will not make windows is asked again at the next check.
constexpr int make_attempts = 3;

// XCB hands out replies allocated with malloc, so they are released with free, not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

} // namespace

CoverKeeper::CoverKeeper(Display* display, Visual* visual, int depth)
    : display_(display), root_(DefaultRootWindow(display)), visual_(visual), depth_(depth) {}

// The Shape event number is found before the window is made, since make_window uses it to select
// shape events. The root's events are selected first too, so changes to its children are reported
// from the cover's first moment. XSelectInput replaces whatever mask this client had on the root.
std::unique_ptr<CoverKeeper> CoverKeeper::open(Display* display, Visual* visual, int depth,
                                               std::string& error) {
    std::unique_ptr<CoverKeeper> keeper(new CoverKeeper(display, visual, depth));
    XWindowAttributes root{};
    XGetWindowAttributes(display, keeper->root_, &root);
    keeper->size_ = {root.width, root.height};
    int event_base = 0, error_base = 0;
    if (XShapeQueryExtension(display, &event_base, &error_base))
        keeper->shape_event_ = event_base + ShapeNotify;
    // The root's own size (RandR), and whatever happens to its children.
    XSelectInput(display, keeper->root_, StructureNotifyMask | SubstructureNotifyMask);
    if (!keeper->make_window(true)) {
        error = "cannot cover the screen: the X server made no window";
        return nullptr;
    }
    keeper->next_check_ = std::chrono::steady_clock::now() + check_interval;
    return keeper;
}

CoverKeeper::~CoverKeeper() {
    if (window_ != None)
        XDestroyWindow(display_, window_);
    // Xlib buffers requests, so the destroy is pushed out here; the display itself is left open.
    XFlush(display_);
}

// Makes, maps and focuses a cover of size_, and returns only once it is mapped or known to have
// failed. On false, window_ is None in either case: when the server refused the window, or when it
// was destroyed before it showed.
bool CoverKeeper::make_window(bool first) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    // The first cover shows what was there until drawn over; a new one,
    // over a desktop that may have shown meanwhile, is black at once.
    attributes.background_pixmap = None;
    attributes.background_pixel = BlackPixel(display_, DefaultScreen(display_));
    attributes.event_mask =
        StructureNotifyMask | VisibilityChangeMask | FocusChangeMask | ExposureMask;
    attributes.cursor = cursor_;
    // Both background values are filled in above, but the mask passes on only one of them. With a
    // pixmap of None the server leaves the old pixels in place.
    unsigned long mask =
        CWOverrideRedirect | CWEventMask | CWCursor | (first ? CWBackPixmap : CWBackPixel);
    ErrorTrap trap(display_);
    ::Window made = XCreateWindow(display_, root_, 0, 0, static_cast<unsigned>(size_.width),
                                  static_cast<unsigned>(size_.height), 0, depth_, InputOutput,
                                  visual_, mask, &attributes);
    if (trap.failed()) {
        window_ = None;
        return false;
    }
    window_ = made;
    name_window(display_, window_, "Quivera");
    if (shape_event_ >= 0)
        XShapeSelectInput(display_, window_, ShapeNotifyMask);
    XMapRaised(display_, window_);
    wait_until_mapped();
    if (window_ == None)
        return false;
    // The server refuses focus to a window that is not viewable, which is why the map is waited
    // for first.
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    return true;
}

// Blocks on the cover's own structure events. XWindowEvent takes only events reported to this
// window, so the copies reported to the root stay queued for watch. Other structure events met on
// the way are dropped, and check finds any change they told of.
void CoverKeeper::wait_until_mapped() {
    XEvent event;
    for (;;) {
        XWindowEvent(display_, window_, StructureNotifyMask, &event);
        if (event.type == MapNotify)
            return;
        if (event.type == DestroyNotify) {
            window_ = None; // gone before it showed
            return;
        }
    }
}

// The old id is dropped before anything else, so if every attempt fails window_ is None and check
// calls here again. The flag is raised even then, as the old pixels are lost either way.
void CoverKeeper::replace() {
    replaced_ = true;
    window_ = None;
    for (int i = 0; i < make_attempts; ++i)
        if (make_window(false))
            return;
}

void CoverKeeper::raise() {
    XRaiseWindow(display_, window_);
}

// Mapped again past the window manager: override-redirect first, which
// another client may have cleared so that the map would go to it.
void CoverKeeper::remap() {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes(display_, window_, CWOverrideRedirect, &attributes);
    XMapRaised(display_, window_);
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
}

// Back on the root, where the server maps it again as it was; it is not to
// go through the window manager on the way.
void CoverKeeper::reparent_back() {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes(display_, window_, CWOverrideRedirect, &attributes);
    XReparentWindow(display_, window_, root_, 0, 0);
    remap();
}

// Sends requests only for what differs, which keeps events from feeding themselves. If a 1920 by
// 1080 cover is moved to x 40, it is put back at 0,0; the event that follows reports the right
// values and nothing more is sent.
void CoverKeeper::fix_geometry(int x, int y, int width, int height, int border) {
    if (border != 0)
        XSetWindowBorderWidth(display_, window_, 0);
    if (x != 0 || y != 0 || width != size_.width || height != size_.height)
        XMoveResizeWindow(display_, window_, 0, 0, static_cast<unsigned>(size_.width),
                          static_cast<unsigned>(size_.height));
}

void CoverKeeper::fix_shape() {
    if (shape_event_ < 0)
        return;
    Bool bounding = False, clip = False;
    int x = 0, y = 0;
    unsigned w = 0, h = 0;
    // Only the two flags matter here; the extents are written to the same variables twice and not
    // read.
    XShapeQueryExtents(display_, window_, &bounding, &x, &y, &w, &h, &clip, &x, &y, &w, &h);
    if (bounding)
        XShapeCombineMask(display_, window_, ShapeBounding, 0, 0, None, ShapeSet);
    if (clip)
        XShapeCombineMask(display_, window_, ShapeClip, 0, 0, None, ShapeSet);
    int count = 0, ordering = 0;
    // The extents say nothing of the input shape, so its rectangles are read and compared with a
    // single one the size of the cover.
    if (XRectangle* input = XShapeGetRectangles(display_, window_, ShapeInput, &count, &ordering)) {
        bool whole = count == 1 && input[0].x == 0 && input[0].y == 0 &&
                     input[0].width == size_.width && input[0].height == size_.height;
        XFree(input);
        if (!whole)
            XShapeCombineMask(display_, window_, ShapeInput, 0, 0, None, ShapeSet);
    }
}

// A repeated report of the same size returns early, so resized_ is raised only for a real change.
void CoverKeeper::root_resized(int width, int height) {
    if (width == size_.width && height == size_.height)
        return;
    size_ = {width, height};
    resized_ = true;
    XMoveResizeWindow(display_, window_, 0, 0, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    raise();
}

void CoverKeeper::define_cursor(Cursor cursor) {
    cursor_ = cursor;
    XDefineCursor(display_, window_, cursor);
}

// Repairs are chosen by whose event it is: the root's, the cover's or another window's. Raising
// the cover reports a ConfigureNotify for the cover itself, which leads to fix_geometry and not to
// another raise. Handled types return true even when nothing needed doing; other types are left to
// the caller.
bool CoverKeeper::watch(const XEvent& event) {
    if (event.type == shape_event_) {
        const auto& shape = reinterpret_cast<const XShapeEvent&>(event);
        // Setting a mask of None removes the shape. The event this causes has shaped false, so it
        // ends there.
        if (shape.window == window_ && shape.shaped)
            XShapeCombineMask(display_, window_, shape.kind, 0, 0, None, ShapeSet);
        return true;
    }
    switch (event.type) {
    case ConfigureNotify: {
        const XConfigureEvent& c = event.xconfigure;
        if (c.window == root_) {
            // Xlib keeps its own copy of the screen size, and RandR asks clients to pass root
            // changes on to it.
            XRRUpdateConfiguration(const_cast<XEvent*>(&event));
            root_resized(c.width, c.height);
        } else if (c.window == window_) {
            fix_geometry(c.x, c.y, c.width, c.height, c.border_width);
        } else {
            raise(); // something else moved in the stack
        }
        return true;
    }
    case MapNotify:
        if (event.xmap.window != window_)
            raise();
        return true;
    case CirculateNotify: raise(); return true;
    case UnmapNotify:
        if (event.xunmap.window == window_)
            remap();
        return true;
    case ReparentNotify:
        if (event.xreparent.window == window_ && event.xreparent.parent != root_)
            reparent_back();
        return true;
    case DestroyNotify:
        // A destruction is reported twice, to the cover and to the root. By the second report
        // window_ has changed, so one loss makes one replacement.
        if (event.xdestroywindow.window == window_)
            replace();
        return true;
    case VisibilityNotify:
        if (event.xvisibility.state != VisibilityUnobscured)
            raise();
        return true;
    case FocusOut:
        // The keyboard is grabbed: no other client gets keys, but none may
        // think it has the focus either.
        if (event.xfocus.mode == NotifyNormal || event.xfocus.mode == NotifyWhileGrabbed)
            XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        return true;
    case FocusIn:
    case CreateNotify:
    case GravityNotify: return true;
    default: return false;
    }
}

// Rounded up, so 0.4 ms left gives 1 and the caller does not wake too early and spin. An overdue
// check gives 0. With 350 ms left, a limit of 200 gives 200 and a limit of -1 gives 350.
int CoverKeeper::wait_within(int limit_ms) const {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(next_check_ -
                                                             std::chrono::steady_clock::now());
    int due = static_cast<int>(std::max<long long>(left.count(), 0));
    return limit_ms < 0 ? due : std::min(limit_ms, due);
}

bool CoverKeeper::check() {
    auto now = std::chrono::steady_clock::now();
    if (now < next_check_)
        return false;
    // Counted from now and not from the missed time, so a long stall is followed by one check, not
    // a burst.
    next_check_ = now + check_interval;
    if (window_ == None) {
        replace();
        return true;
    }
    // One round trip: the root's children, in stacking order (is the cover
    // still the root's, and on top?), and the cover's attributes and
    // geometry, asked together; a shape has its own event.
    xcb_connection_t* c = XGetXCBConnection(display_);
    // All three requests are sent before any reply is read, which is what makes it a single round
    // trip.
    xcb_query_tree_cookie_t tree_asked = xcb_query_tree(c, static_cast<xcb_window_t>(root_));
    xcb_get_window_attributes_cookie_t attributes_asked =
        xcb_get_window_attributes(c, static_cast<xcb_window_t>(window_));
    xcb_get_geometry_cookie_t geometry_asked =
        xcb_get_geometry(c, static_cast<xcb_window_t>(window_));
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, tree_asked, nullptr));
    xcb_generic_error_t* failed = nullptr;
    // For a window that no longer exists the reply is null and the error lands in failed, which
    // must be freed; freeing null does nothing.
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, attributes_asked, &failed));
    std::free(failed);
    failed = nullptr;
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, geometry_asked, &failed));
    std::free(failed);

    bool on_root = false;
    bool on_top = false;
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        int count = xcb_query_tree_children_length(tree.get());
        on_root = std::find(children, children + count, window_) != children + count;
        // The server lists children from bottom to top, so the last one is the topmost.
        on_top = count > 0 && children[count - 1] == window_;
    }
    // A missing tree reply also leaves on_root false, so check_whole then asks about the window
    // directly.
    if (!on_root)
        check_whole();
    else if (!attributes || !geometry)
        replace(); // gone, whatever the events said
    else {
        if (!attributes->override_redirect || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            remap();
        else if (!on_top)
            raise();
        fix_geometry(geometry->x, geometry->y, geometry->width, geometry->height,
                     geometry->border_width);
    }
    return true;
}

// The cover is no child of the root: reparented, or destroyed.
void CoverKeeper::check_whole() {
    XWindowAttributes a{};
    ::Window root = None, parent = None;
    ::Window* children = nullptr;
    unsigned count = 0;
    {
        // The window may be destroyed by another client between the two queries, so an error from
        // either is caught and counts as destroyed. Of the tree, only the parent is used.
        ErrorTrap trap(display_);
        Status got = XGetWindowAttributes(display_, window_, &a) &&
                     XQueryTree(display_, window_, &root, &parent, &children, &count);
        if (children)
            XFree(children);
        if (trap.failed() || !got) {
            replace();
            return;
        }
    }
    // The parent can be the root after all, if the tree reply was missing or the cover came back
    // in between; a remap is then enough.
    if (parent != root_)
        reparent_back();
    else
        remap();
    // These values were read before the repair above. fix_shape comes here too, because shape
    // changes are otherwise handled only by their events.
    fix_geometry(a.x, a.y, a.width, a.height, a.border_width);
    fix_shape();
}

} // namespace win16::x11
