/*
 * Copies the X root window over a connection of its own and samples it, one source pixel for each
 * result pixel. Control runs straight down: open, check for TrueColor, fetch the image with errors
 * trapped, then scale. A failure on the way gives nullopt, and the owning pointers release what
 * was taken, the image before the display.
 */
#include "host/x11_desktop.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <memory>

namespace win16 {
namespace {

// Xlib reports a failed request through a process-wide handler whose
// default ends the process; while one of these lives, failures are only
// noted.
class ErrorTrap {
  public:
    explicit ErrorTrap(Display* display) : display_(display) {
        failed_ = false;
        previous_ = XSetErrorHandler(&ErrorTrap::note);
    }
    // The sync brings in the errors of requests still under way while note() is in place; later
    // they would reach the previous handler, which may end the process.
    ~ErrorTrap() {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    bool failed() {
        XSync(display_, False);
        return failed_;
    }

  private:
    static int note(Display*, XErrorEvent*) {
        failed_ = true;
        return 0;
    }

    // Static because the Xlib callback carries no user data, so one trap at a time can keep a true
    // result.
    static inline bool failed_ = false;
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*);
};

struct CloseDisplay {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
struct DestroyImage {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

// One channel of a pixel, by the visual's mask, as 8 bits.
uint32_t channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0)
        return 0;
    // A 5-bit mask 0xF800 gives values 0 to 31: 16 becomes 16 * 255 / 31 = 131 and 31 becomes 255.
    // Ten bits lose the lowest two: 1023 >> 2 = 255.
    unsigned long value = (pixel & mask) >> std::countr_zero(mask);
    int bits = std::popcount(mask);
    return static_cast<uint32_t>(bits >= 8 ? value >> (bits - 8)
                                           : value * 255 / ((1ul << bits) - 1));
}

} // namespace

std::optional<std::vector<uint32_t>> capture_x11_desktop(Size size) {
    std::unique_ptr<Display, CloseDisplay> display(XOpenDisplay(nullptr));
    if (!display)
        return std::nullopt;
    Window root = DefaultRootWindow(display.get());
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display.get(), root, &attributes) ||
        attributes.visual->c_class != TrueColor)
        return std::nullopt;

    std::unique_ptr<XImage, DestroyImage> image;
    {
        ErrorTrap trap(display.get());
        image.reset(XGetImage(display.get(), root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap));
        if (trap.failed() || !image)
            return std::nullopt;
    }

    const Visual& visual = *attributes.visual;
    std::vector<uint32_t> pixels(static_cast<size_t>(size.width) * size.height);
    for (int y = 0; y < size.height; ++y) {
        // Rounds down, so the source row stays below the root's height: of 1080 rows shown in 480,
        // row 479 reads 1077. The product is taken in long long to keep it from overflowing.
        int source_y =
            static_cast<int>(static_cast<long long>(y) * attributes.height / size.height);
        for (int x = 0; x < size.width; ++x) {
            int source_x =
                static_cast<int>(static_cast<long long>(x) * attributes.width / size.width);
            unsigned long p = XGetPixel(image.get(), source_x, source_y);
            pixels[static_cast<size_t>(y) * size.width + x] = channel(p, visual.red_mask) << 16 |
                                                              channel(p, visual.green_mask) << 8 |
                                                              channel(p, visual.blue_mask);
        }
    }
    return pixels;
}

} // namespace win16
