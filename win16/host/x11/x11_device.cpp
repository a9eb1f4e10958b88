/*
 * Draws by turning each GDI request into Xlib calls on one target window, with the GCs kept
 * between calls. Lines get their clip through the GC, while fills, ink and single pixels go out
 * unclipped, so callers must clip those first. Saved bits and the desktop's picture are copied
 * between pixmaps and the target inside the server. Reading a pixel is the one drawing call that
 * waits for an answer.
 */
#include "host/x11/x11_device.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace win16::x11 {
namespace {

constexpr size_t kept_gcs = 8;
// The part of the plane that X's 16-bit coordinates reach, with room for
// the screen's largest side.
constexpr int coordinate_limit = 30000;

// Owns the pixmap and frees it when destroyed, so it must go while the connection is still open.
// rect_ keeps where the bits came from, for restore to find a part in them.
class SavedPixmap final : public gdi::SavedPixels {
  public:
    SavedPixmap(Display* display, Pixmap pixmap, const Rect& r)
        : display_(display), pixmap_(pixmap), rect_(r) {}
    ~SavedPixmap() override { XFreePixmap(display_, pixmap_); }
    SavedPixmap(const SavedPixmap&) = delete;
    SavedPixmap& operator=(const SavedPixmap&) = delete;

    Rect rect() const override { return rect_; }
    Pixmap pixmap() const { return pixmap_; }

  private:
    Display* display_;
    Pixmap pixmap_;
    Rect rect_;
};

XRectangle to_x(const Rect& r) {
    return {static_cast<short>(r.left), static_cast<short>(r.top),
            static_cast<unsigned short>(r.width()), static_cast<unsigned short>(r.height())};
}

bool in_range(Point p) {
    return std::abs(p.x) <= coordinate_limit && std::abs(p.y) <= coordinate_limit;
}

// The part of the segment inside the range X can carry; the same segment
// always gives the same part, so a draw and its erase agree.
std::optional<std::pair<Point, Point>> within_range(Point from, Point to) {
    // t runs from 0 at from to 1 at to; each edge of the range raises t0 or lowers t1. For (0,0)
    // to (60000,0) the left edge gives -0.5, which leaves t0 at 0, and the right edge gives 0.5,
    // so the part ends at (30000,0).
    double t0 = 0, t1 = 1;
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {from.x + static_cast<double>(coordinate_limit),
                         coordinate_limit - static_cast<double>(from.x),
                         from.y + static_cast<double>(coordinate_limit),
                         coordinate_limit - static_cast<double>(from.y)};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: there is no crossing to divide for, only a side to be on.
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1)
        return std::nullopt;
    auto at = [&](double t) {
        return Point{static_cast<int>(std::lround(from.x + t * dx)),
                     static_cast<int>(std::lround(from.y + t * dy))};
    };
    return std::pair{at(t0), at(t1)};
}

} // namespace

// The initialisers rely on the order of declaration: bounds() reads size_, and make_gc reads
// display_ and target_. desktop_rect_ keeps this first size through later resizes, as the picture
// does not grow.
X11Device::X11Device(Display* display, ::Window target, int depth, PixelFormat format, Size size,
                     Pixmap desktop)
    : display_(display), target_(target), depth_(depth), format_(format), size_(size),
      desktop_(desktop), desktop_rect_(bounds()), xor_gc_(make_gc(GXxor)),
      copy_gc_(make_gc(GXcopy)) {
    if (desktop_ != None)
        paint_desktop(bounds());
}

// The GCs made for the old window stay in use, which X allows only if the new one has the same
// root and depth.
void X11Device::set_target(::Window target) {
    target_ = target;
    paint_desktop(bounds());
}

void X11Device::resize(Size size) {
    // Taken before size_ changes, since bounds() follows it. From 800x600 to 1024x768 the right
    // strip is (800,0) to (1024,768) and the bottom one (0,600) to (800,768), so the corner is
    // painted once.
    Rect before = bounds();
    size_ = size;
    // The new strips at the right and at the bottom: black where the
    // picture, as large as the screen at the start, holds nothing.
    for (const Rect& strip : {Rect{before.right, 0, size.width, size.height},
                              Rect{0, before.bottom, before.right, size.height}}) {
        Rect part = strip.intersect(bounds());
        if (part.empty())
            continue;
        fill(part, 0);
        if (Rect shown = part.intersect(desktop_rect_); desktop_ != None && !shown.empty())
            paint_desktop(shown);
    }
}

X11Device::~X11Device() {
    for (auto* set : {&line_gcs_, &fill_gcs_})
        for (const PenGc& p : *set)
            XFreeGC(display_, p.gc);
    XFreeGC(display_, xor_gc_);
    XFreeGC(display_, copy_gc_);
    if (desktop_ != None)
        XFreePixmap(display_, desktop_);
    XFlush(display_);
}

GC X11Device::make_gc(int function) {
    XGCValues values{};
    values.function = function;
    values.line_width = 0;
    // LineTo leaves the end point out.
    values.cap_style = CapNotLast;
    // Otherwise each XCopyArea with this GC would send back GraphicsExpose or NoExpose events.
    values.graphics_exposures = False;
    return XCreateGC(display_, target_, GCFunction | GCLineWidth | GCCapStyle | GCGraphicsExposures,
                     &values);
}

// Sends the server only what differs: a foreground for a colour new to the set, a clip when it is
// not the GC's last. An empty clip means unclipped, not that nothing shows.
GC X11Device::pen(std::vector<PenGc>& set, uint32_t colour, std::span<const Rect> clip) {
    // The window clips to itself: a clip of all of it is no clip.
    if (clip.size() == 1 && clip.front() == bounds())
        clip = {};
    auto it =
        std::find_if(set.begin(), set.end(), [&](const PenGc& p) { return p.colour == colour; });
    if (it == set.end()) {
        if (set.size() < kept_gcs) {
            set.push_back({colour, make_gc(GXcopy), {}, 0});
            it = set.end() - 1;
        } else {
            // The GC used longest ago takes the new colour. Its recorded clip stays, because the
            // server's GC still has that clip and the comparison below must see it.
            it = std::min_element(set.begin(), set.end(),
                                  [](const PenGc& a, const PenGc& b) { return a.used < b.used; });
            it->colour = colour;
        }
        XSetForeground(display_, it->gc, format_.pixel(colour));
    }
    it->used = ++uses_;
    if (!std::equal(clip.begin(), clip.end(), it->clip.begin(), it->clip.end())) {
        if (clip.empty()) {
            XSetClipMask(display_, it->gc, None);
        } else {
            std::vector<XRectangle> rects;
            rects.reserve(clip.size());
            for (const Rect& r : clip)
                rects.push_back(to_x(r));
            XSetClipRectangles(display_, it->gc, 0, 0, rects.data(), static_cast<int>(rects.size()),
                               Unsorted);
        }
        it->clip.assign(clip.begin(), clip.end());
    }
    return it->gc;
}

void X11Device::fill(const Rect& r, uint32_t colour) {
    XFillRectangle(display_, target_, pen(fill_gcs_, colour, {}), r.left, r.top,
                   static_cast<unsigned>(r.width()), static_cast<unsigned>(r.height()));
}

void X11Device::xor_rect(const Rect& r, uint32_t mask) {
    XSetForeground(display_, xor_gc_, format_.pixel(mask));
    XFillRectangle(display_, target_, xor_gc_, r.left, r.top, static_cast<unsigned>(r.width()),
                   static_cast<unsigned>(r.height()));
}

// Takes the points where x + y + phase is even, counted from the screen's origin, so neighbouring
// rectangles continue one pattern and repeating a call undoes it. With left 3, y 2 and phase 0 the
// sum is odd, so the row starts at x 4.
void X11Device::xor_checkered(const Rect& r, int phase, uint32_t mask) {
    std::vector<XPoint> points;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left + ((r.left + y + phase) & 1); x < r.right; x += 2)
            points.push_back({static_cast<short>(x), static_cast<short>(y)});
    XSetForeground(display_, xor_gc_, format_.pixel(mask));
    XDrawPoints(display_, target_, xor_gc_, points.data(), static_cast<int>(points.size()),
                CoordModeOrigin);
}

void X11Device::draw_line(std::span<const Rect> clip, Point from, Point to, uint32_t colour) {
    if (from == to)
        return;
    if (!in_range(from) || !in_range(to)) {
        auto part = within_range(from, to);
        if (!part)
            return;
        std::tie(from, to) = *part;
        // Cutting and rounding can leave a single point, which has no pixels once the end is left
        // out.
        if (from == to)
            return;
    }
    XDrawLine(display_, target_, pen(line_gcs_, colour, clip), from.x, from.y, to.x, to.y);
}

// The mask has one byte per pixel, its top left corner at at; part is in screen coordinates and
// must lie within the mask placed there. With at.x 10 and a row of 0 1 1 0, the run goes from 11
// to 13, a rectangle two wide.
void X11Device::draw_ink(const gdi::InkMask& mask, Point at, const Rect& part, uint32_t colour) {
    // Each run of ink along a row is a rectangle one pixel high.
    std::vector<XRectangle> runs;
    for (int y = part.top; y < part.bottom; ++y) {
        const uint8_t* ink = mask.ink.data() + static_cast<size_t>((y - at.y) * mask.width);
        for (int x = part.left; x < part.right;) {
            if (!ink[x - at.x]) {
                ++x;
                continue;
            }
            int start = x;
            while (x < part.right && ink[x - at.x])
                ++x;
            runs.push_back(to_x({start, y, x, y + 1}));
        }
    }
    if (!runs.empty())
        XFillRectangles(display_, target_, pen(fill_gcs_, colour, {}), runs.data(),
                        static_cast<int>(runs.size()));
}

void X11Device::set_pixel(Point p, uint32_t colour) {
    XDrawPoint(display_, target_, pen(fill_gcs_, colour, {}), p.x, p.y);
}

// The server carries out the drawing sent before, then answers. A failed read gives 0, the same as
// black.
uint32_t X11Device::pixel(Point p) {
    XImage* image = XGetImage(display_, target_, p.x, p.y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    uint32_t rgb = format_.rgb(XGetPixel(image, 0, 0));
    XDestroyImage(image);
    return rgb;
}

// r must not be empty, since X refuses a pixmap without area. The pixmap takes the target's depth
// because XCopyArea needs both sides alike.
std::unique_ptr<gdi::SavedPixels> X11Device::save(const Rect& r) {
    Pixmap pixmap = XCreatePixmap(display_, target_, static_cast<unsigned>(r.width()),
                                  static_cast<unsigned>(r.height()), static_cast<unsigned>(depth_));
    XCopyArea(display_, target_, pixmap, copy_gc_, r.left, r.top, static_cast<unsigned>(r.width()),
              static_cast<unsigned>(r.height()), 0, 0);
    return std::make_unique<SavedPixmap>(display_, pixmap, r);
}

void X11Device::restore(const gdi::SavedPixels& saved, const Rect& part) {
    // The cast holds only for bits that this class's save made.
    const auto& copy = static_cast<const SavedPixmap&>(saved);
    // part is in screen coordinates but the pixmap starts at 0: for bits saved from left 100, a
    // part at 120 is read from 20.
    XCopyArea(display_, copy.pixmap(), target_, copy_gc_, part.left - copy.rect().left,
              part.top - copy.rect().top, static_cast<unsigned>(part.width()),
              static_cast<unsigned>(part.height()), part.left, part.top);
}

void X11Device::paint_desktop(const Rect& r) {
    if (desktop_ == None) {
        XClearArea(display_, target_, r.left, r.top, static_cast<unsigned>(r.width()),
                   static_cast<unsigned>(r.height()), False);
        return;
    }
    XCopyArea(display_, desktop_, target_, copy_gc_, r.left, r.top,
              static_cast<unsigned>(r.width()), static_cast<unsigned>(r.height()), r.left, r.top);
}

} // namespace win16::x11
