/*
 * Keeps one top-level X window and a backing pixmap of the same scaled size. The constructor sets
 * the properties a window manager reads before the window is mapped, and change later updates
 * those that differ. Pixels from present go into the pixmap first and from there to the window, so
 * expose can repaint without the program. rect_ is in program pixels and is the position last
 * asked for or reported; place and moved_to both update it, which lets moved_to tell a real move
 * from the echo of our own.
 */
#include "host/x11/x11_desktop_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace win16::x11 {
namespace {

// Rounds towards minus infinity, so that a window left of the screen maps back.
int divide_down(int value, int by) {
    // At scale 3 a window at program position -2 stands at -6 on the root, and -((6 + 2) / 3) = -2
    // brings it back. Root position -4 lies within program pixel -2 too.
    return value >= 0 ? value / by : -((-value + by - 1) / by);
}

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr long motif_decorations_flag = 2;

// The action in a _NET_WM_STATE message: take the state away or add it.
constexpr long state_remove = 0;
constexpr long state_add = 1;
constexpr long source_application = 1;

} // namespace

DesktopAtoms::DesktopAtoms(Display* display) {
    // Names and members are paired by position, so a new atom goes at the same place in both
    // lists. The static_assert catches a difference in length but not in order.
    const char* names[] = {"WM_PROTOCOLS",
                           "WM_DELETE_WINDOW",
                           "_NET_WM_PING",
                           "_NET_WM_NAME",
                           "UTF8_STRING",
                           "_NET_WM_PID",
                           "_NET_WM_ICON",
                           "_NET_WM_WINDOW_TYPE",
                           "_NET_WM_WINDOW_TYPE_DIALOG",
                           "_NET_WM_WINDOW_TYPE_NORMAL",
                           "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                           "_NET_WM_STATE",
                           "_NET_WM_STATE_MODAL",
                           "_MOTIF_WM_HINTS",
                           "_NET_WM_MOVERESIZE",
                           "_NET_ACTIVE_WINDOW",
                           "_NET_SUPPORTING_WM_CHECK",
                           "_NET_SUPPORTED"};
    Atom* atoms[] = {&protocols,     &delete_window, &ping,        &name,        &utf8,
                     &pid,           &icon,          &type,        &type_dialog, &type_normal,
                     &type_popup,    &state,         &state_modal, &motif_hints, &move_resize,
                     &active_window, &wm_check,      &supported};
    static_assert(std::size(names) == std::size(atoms));
    constexpr int count = static_cast<int>(std::size(names));
    Atom got[count];
    // Fetches the atoms in one call instead of one round trip each. False creates those the server
    // does not know yet.
    XInternAtoms(display, const_cast<char**>(names), count, False, got);
    for (int i = 0; i < count; ++i)
        *atoms[i] = got[i];
}

// rect_ and attributes_ are set in the initializer list because the setters called below read
// them. The window is not mapped here; the host calls map once it is complete.
DesktopWindow::DesktopWindow(const DesktopContext& context, const Rect& rect,
                             const HostWindowAttributes& attributes, ::Window owner)
    : context_(context), display_(context.display), rect_(rect), attributes_(attributes) {
    const DesktopAtoms& atoms = *context.atoms;
    Rect place = scaled(rect);
    XSetWindowAttributes a{};
    a.background_pixmap = None; // the backing pixmap draws it all
    a.event_mask = ExposureMask | StructureNotifyMask | FocusChangeMask | KeyPressMask |
                   KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    // A menu or a drop-down list is the program's alone, as on Windows.
    a.override_redirect = popup();
    // Asks the server to keep what a popup covers, which can spare the windows below a repaint
    // when it closes.
    a.save_under = popup();
    // X refuses a window without width or height, so an empty rectangle still gets one pixel each
    // way. make_backing, place and set_size_hints use the same lower limit and so agree on the
    // size.
    window_ = XCreateWindow(display_, context.root, place.left, place.top,
                            static_cast<unsigned>(std::max(1, place.width())),
                            static_cast<unsigned>(std::max(1, place.height())), 0, context.depth,
                            InputOutput, context.visual,
                            CWBackPixmap | CWEventMask | CWOverrideRedirect | CWSaveUnder, &a);

    XClassHint hint{const_cast<char*>("zorvane"), const_cast<char*>("Quivera")};
    XSetClassHint(display_, window_, &hint);
    // The array is zeroed and one byte is held back from gethostname, so the name ends in a null
    // even if it is cut short.
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        char* list[] = {host};
        XTextProperty machine{};
        if (XStringListToTextProperty(list, 1, &machine)) {
            XSetWMClientMachine(display_, window_, &machine);
            XFree(machine.value);
        }
    }
    // A long and not a pid_t, because Xlib reads format 32 data as longs. The process id means
    // something only together with the machine name set above.
    long pid = static_cast<long>(getpid());
    XChangeProperty(display_, window_, atoms.pid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    Atom protocols[] = {atoms.delete_window, atoms.ping};
    XSetWMProtocols(display_, window_, protocols, 2);
    // The flag says that the decorations field counts, and the 0 in that field asks for no frame
    // or title bar.
    long motif[5] = {motif_decorations_flag, 0, 0, 0, 0};
    XChangeProperty(display_, window_, atoms.motif_hints, atoms.motif_hints, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(motif), 5);
    // A popup is a popup whatever its role; the role matters only for the other windows.
    Atom type = popup()                                                 ? atoms.type_popup
                : attributes.role == HostWindowAttributes::Role::Dialog ? atoms.type_dialog
                                                                        : atoms.type_normal;
    XChangeProperty(display_, window_, atoms.type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
    set_icon(attributes.icon);
    set_title(attributes.title);
    set_owner(owner);
    set_input_hints();
    set_size_hints();
    set_modal_state(attributes.modal);

    XGCValues values{};
    // Otherwise each XCopyArea from the pixmap would bring back a NoExpose or GraphicsExpose
    // event, which the host has no use for.
    values.graphics_exposures = False;
    gc_ = XCreateGC(display_, window_, GCGraphicsExposures, &values);
    // Comes after the GC, which it uses to fill the new pixmap.
    make_backing();
}

// Needs the display still open, so the host destroys its windows before it closes the connection.
DesktopWindow::~DesktopWindow() {
    XFreeGC(display_, gc_);
    if (backing_ != None)
        XFreePixmap(display_, backing_);
    XDestroyWindow(display_, window_);
}

// Scales the edges, not position and size apart, so rectangles that touch still touch: 10 to 20
// and 20 to 25 become 20 to 40 and 40 to 50 at scale 2.
Rect DesktopWindow::scaled(const Rect& r) const {
    int s = context_.scale;
    return {r.left * s, r.top * s, r.right * s, r.bottom * s};
}

// Replaces the pixmap with a black one of the present size. The old picture is not carried over,
// so after a change of size the program has to present its pixels again.
void DesktopWindow::make_backing() {
    if (backing_ != None)
        XFreePixmap(display_, backing_);
    Rect place = scaled(rect_);
    unsigned width = static_cast<unsigned>(std::max(1, place.width()));
    unsigned height = static_cast<unsigned>(std::max(1, place.height()));
    // The depth must be that of the window, or XCopyArea between the two fails.
    backing_ =
        XCreatePixmap(display_, window_, width, height, static_cast<unsigned>(context_.depth));
    XSetForeground(display_, gc_, BlackPixel(display_, DefaultScreen(display_)));
    XFillRectangle(display_, backing_, gc_, 0, 0, width, height);
}

// No window manager stacks a popup, so it is raised here. The host may call this again for a
// window that has not been mapped yet.
void DesktopWindow::map() {
    if (popup())
        XMapRaised(display_, window_);
    else
        XMapWindow(display_, window_);
}

void DesktopWindow::set_title(const std::string& title) {
    const DesktopAtoms& atoms = *context_.atoms;
    // The UTF-8 bytes go out as they are, with their length and without a closing null.
    XChangeProperty(display_, window_, atoms.name, atoms.utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    // WM_NAME for the older readers, in what they can read.
    char* list[] = {const_cast<char*>(title.c_str())};
    XTextProperty text{};
    // This style gives a plain Latin-1 string where the title fits one, and compound text where it
    // does not.
    if (Xutf8TextListToTextProperty(display_, list, 1, XStdICCTextStyle, &text) == Success) {
        XSetWMName(display_, window_, &text);
        XSetWMIconName(display_, window_, &text);
        XFree(text.value);
    }
}

void DesktopWindow::set_icon(const std::vector<uint32_t>& argb) {
    const DesktopAtoms& atoms = *context_.atoms;
    constexpr int side = HostWindowAttributes::icon_size;
    // An icon of another size, the empty one included, removes the property, so an icon set
    // earlier does not linger.
    if (argb.size() != static_cast<size_t>(side * side)) {
        XDeleteProperty(display_, window_, atoms.icon);
        return;
    }
    // Width, height, then the pixels, each in a long, as Xlib hands format 32.
    std::vector<unsigned long> data{side, side};
    // Widens each 32-bit pixel to a long. Handing over argb's own storage would make Xlib read two
    // pixels as one item where a long has 64 bits.
    data.insert(data.end(), argb.begin(), argb.end());
    XChangeProperty(display_, window_, atoms.icon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()),
                    static_cast<int>(data.size()));
}

// Without an owner the hint is deleted, so that change can also detach a window from its former
// owner.
void DesktopWindow::set_owner(::Window owner) {
    if (owner != None)
        XSetTransientForHint(display_, window_, owner);
    else
        XDeleteProperty(display_, window_, XA_WM_TRANSIENT_FOR);
}

// Reads enabled from attributes_, not from an argument, so change has to store the new attributes
// before it calls this.
void DesktopWindow::set_input_hints() {
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    // A window that waits for its dialog takes no focus.
    hints.input = attributes_.enabled && !popup();
    hints.initial_state = NormalState;
    XSetWMHints(display_, window_, &hints);
}

void DesktopWindow::set_size_hints() {
    Rect place = scaled(rect_);
    XSizeHints* hints = XAllocSizeHints();
    // Where the program put it, at the size it has: the program sizes it.
    hints->flags = USPosition | PPosition | PMinSize | PMaxSize;
    hints->x = place.left;
    hints->y = place.top;
    // Equal minimum and maximum keep the user from resizing the window. The hints must therefore
    // follow each change of size that the program makes.
    hints->min_width = hints->max_width = std::max(1, place.width());
    hints->min_height = hints->max_height = std::max(1, place.height());
    XSetWMNormalHints(display_, window_, hints);
    XFree(hints);
}

// Before mapping, the property is written directly. Afterwards the state belongs to the window
// manager, which is asked by message to change it.
void DesktopWindow::set_modal_state(bool modal) {
    const DesktopAtoms& atoms = *context_.atoms;
    if (!mapped_) {
        // Read by the window manager when the window is mapped.
        if (modal)
            XChangeProperty(display_, window_, atoms.state, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&atoms.state_modal), 1);
        else
            XDeleteProperty(display_, window_, atoms.state);
        return;
    }
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window_;
    e.xclient.message_type = atoms.state;
    e.xclient.format = 32;
    // The third word stays 0, which says that the message changes no second state.
    e.xclient.data.l[0] = modal ? state_add : state_remove;
    e.xclient.data.l[1] = static_cast<long>(atoms.state_modal);
    e.xclient.data.l[3] = source_application;
    XSendEvent(display_, context_.root, False, SubstructureRedirectMask | SubstructureNotifyMask,
               &e);
}

void DesktopWindow::place(const Rect& rect) {
    // Compared before rect_ is overwritten. A mere move keeps the backing pixmap and with it the
    // picture.
    bool sized = rect.width() != rect_.width() || rect.height() != rect_.height();
    rect_ = rect;
    Rect place = scaled(rect);
    // Comes before the resize: with the old minimum and maximum still in force, a window manager
    // could hold the window to its former size.
    set_size_hints();
    if (sized) {
        XMoveResizeWindow(display_, window_, place.left, place.top,
                          static_cast<unsigned>(std::max(1, place.width())),
                          static_cast<unsigned>(std::max(1, place.height())));
        make_backing();
    } else {
        XMoveWindow(display_, window_, place.left, place.top);
    }
}

void DesktopWindow::change(const HostWindowAttributes& attributes, ::Window owner) {
    // The old attributes are kept for the comparisons, and the new ones stored first because
    // set_input_hints reads them. Only the properties that differ are sent.
    HostWindowAttributes before = attributes_;
    attributes_ = attributes;
    if (attributes.title != before.title)
        set_title(attributes.title);
    // Compares the owners' ids, while owner is the X window that the host has looked up for the
    // new one.
    if (attributes.owner != before.owner)
        set_owner(owner);
    if (attributes.icon != before.icon)
        set_icon(attributes.icon);
    if (attributes.enabled != before.enabled)
        set_input_hints();
    if (attributes.modal != before.modal)
        set_modal_state(attributes.modal);
}

// Draws each changed rectangle, enlarged by the scale, into the backing pixmap and copies it to
// the window. Parts outside the surface are cut off, and a rectangle with nothing left is skipped.
void DesktopWindow::present(const Surface& pixels, std::span<const Rect> changed) {
    const int s = context_.scale;
    const PixelFormat& format = context_.format;
    for (const Rect& part : changed) {
        Rect r = part.intersect(pixels.bounds());
        if (r.empty())
            continue;
        int width = r.width() * s, height = r.height() * s;
        // Made without data; Xlib works out bytes_per_line from the width and the padding to 32
        // bits, and the buffer below is sized from that.
        XImage* image = XCreateImage(
            display_, context_.visual, static_cast<unsigned>(context_.depth), ZPixmap, 0, nullptr,
            static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
        if (!image)
            continue;
        // One element more per row than bytes_per_line / 4 rounds up a remainder: a row of 60
        // pixels at 32 bits has 240 bytes and gets 61 elements.
        scratch_.assign(
            static_cast<size_t>(image->bytes_per_line / 4 + 1) * static_cast<size_t>(height), 0);
        image->data = reinterpret_cast<char*>(scratch_.data());
        // With 32 bits a pixel the rows are filled by plain writes. Other layouts go through
        // XPutPixel, which is slower but knows how the image packs its pixels.
        bool direct = image->bits_per_pixel == 32;
        for (int y = 0; y < r.height(); ++y) {
            const uint32_t* from = pixels.row(r.top + y) + r.left;
            for (int dy = 0; dy < s; ++dy) {
                // At scale 3, source row 4 fills rows 12, 13 and 14 of the image, and the loop
                // over dx widens each pixel in the same way.
                int out_y = y * s + dy;
                if (direct) {
                    auto* out =
                        reinterpret_cast<uint32_t*>(image->data + out_y * image->bytes_per_line);
                    for (int x = 0; x < r.width(); ++x) {
                        auto pixel = static_cast<uint32_t>(format.pixel(from[x]));
                        for (int dx = 0; dx < s; ++dx)
                            *out++ = pixel;
                    }
                } else {
                    for (int x = 0; x < r.width(); ++x)
                        for (int dx = 0; dx < s; ++dx)
                            XPutPixel(image, x * s + dx, out_y, format.pixel(from[x]));
                }
            }
        }
        Rect at = scaled(r);
        // The request takes a copy of the pixels, so scratch_ can be used again for the next
        // rectangle.
        XPutImage(display_, backing_, gc_, image, 0, 0, at.left, at.top,
                  static_cast<unsigned>(width), static_cast<unsigned>(height));
        // XDestroyImage frees the data it finds, and this memory belongs to the vector.
        image->data = nullptr; // scratch_ holds the pixels
        XDestroyImage(image);
        XCopyArea(display_, backing_, window_, gc_, at.left, at.top, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), at.left, at.top);
    }
}

// The area comes from the X event and is in device pixels already, so it is not scaled. The pixmap
// and the window share one origin, which makes source and target the same.
void DesktopWindow::expose(int x, int y, int width, int height) {
    XCopyArea(display_, backing_, window_, gc_, x, y, static_cast<unsigned>(width),
              static_cast<unsigned>(height), x, y);
}

// Takes over a position found on the root and says whether it is news in program pixels. At scale
// 2 a window put at 101 is at 50, so a shift from 100 to 101 returns false. The size stays as it
// was.
bool DesktopWindow::moved_to(Point root_position) {
    Point p{divide_down(root_position.x, context_.scale),
            divide_down(root_position.y, context_.scale)};
    if (p.x == rect_.left && p.y == rect_.top)
        return false;
    rect_ = rect_.offset(p.x - rect_.left, p.y - rect_.top);
    return true;
}

} // namespace win16::x11
