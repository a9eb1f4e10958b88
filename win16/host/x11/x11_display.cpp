/*
 * Opens the connection, counts failed requests and converts colours for the X11 host. Xlib reports
 * errors late, so a trap waits for the server before it notes the process-wide count and again
 * before it compares, which leaves just the failures in between. This works only while an
 * ErrorHandler is installed.
 */
#include "host/x11/x11_display.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <bit>
#include <cstdlib>

// Last: it defines min and max as macros.
#include <X11/Xlibint.h>

namespace win16::x11 {

DisplayPtr open_display(std::string& error) {
    DisplayPtr display(XOpenDisplay(nullptr));
    if (!display) {
        const char* name = std::getenv("DISPLAY");
        error = std::string("cannot open the X display \"") + (name ? name : "") + "\"";
    }
    return display;
}

bool send_requests(Display* display) {
    LockDisplay(display);
    bool held = display->bufptr != display->buffer;
    // With null data, _XSend writes out just what the buffer holds.
    if (held)
        _XSend(display, nullptr, 0);
    UnlockDisplay(display);
    return held;
}

namespace {

unsigned long failure_count = 0;

int count_failure(Display*, XErrorEvent*) {
    // Returning lets the program go on. The count is not reset, so a trap compares two readings.
    ++failure_count;
    return 0;
}

// One channel of a pixel, by the visual's mask, as 8 bits.
uint32_t channel_of(unsigned long pixel, unsigned long mask) {
    if (mask == 0)
        return 0;
    unsigned long value = (pixel & mask) >> std::countr_zero(mask);
    // A narrow channel is stretched so that its largest value gives 255: in 5 bits, 25 becomes 25
    // * 255 / 31 = 205. A wider one loses its low bits.
    int bits = std::popcount(mask);
    return static_cast<uint32_t>(bits >= 8 ? value >> (bits - 8)
                                           : value * 255 / ((1ul << bits) - 1));
}

// 8 bits of a channel placed in the visual's mask.
unsigned long pixel_of(uint32_t value, unsigned long mask) {
    if (mask == 0)
        return 0;
    int bits = std::popcount(mask);
    // A narrow channel drops the low bits: 200 in 5 bits is 25, which reads back as 205.
    unsigned long scaled = bits >= 8 ? static_cast<unsigned long>(value) << (bits - 8)
                                     : static_cast<unsigned long>(value) >> (8 - bits);
    return (scaled << std::countr_zero(mask)) & mask;
}

} // namespace

ErrorTrap::ErrorTrap(Display* display) : display_(display) {
    XSync(display_, False);
    failures_before_ = ErrorHandler::failures();
}

ErrorTrap::~ErrorTrap() = default;

bool ErrorTrap::failed() {
    XSync(display_, False);
    return ErrorHandler::failures() != failures_before_;
}

ErrorHandler::ErrorHandler() : previous_(XSetErrorHandler(count_failure)) {}

ErrorHandler::~ErrorHandler() {
    XSetErrorHandler(previous_);
}

unsigned long ErrorHandler::failures() {
    return failure_count;
}

void name_window(Display* display, ::Window window, const char* title) {
    XStoreName(display, window, title);
    XClassHint hint{const_cast<char*>("zorvane"), const_cast<char*>("Quivera")};
    XSetClassHint(display, window, &hint);
    // Xlib takes format 32 data as an array of long, even where long has 64 bits.
    long pid = static_cast<long>(getpid());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
}

std::optional<PixelFormat> PixelFormat::of(const Visual* visual) {
    // In other visual classes a pixel goes through a colormap or has no colour, so the masks alone
    // would not give its RGB.
    if (!visual || visual->c_class != TrueColor)
        return std::nullopt;
    PixelFormat f;
    f.red_ = visual->red_mask;
    f.green_ = visual->green_mask;
    f.blue_ = visual->blue_mask;
    return f;
}

unsigned long PixelFormat::pixel(uint32_t rgb) const {
    return pixel_of(rgb >> 16 & 0xFF, red_) | pixel_of(rgb >> 8 & 0xFF, green_) |
           pixel_of(rgb & 0xFF, blue_);
}

uint32_t PixelFormat::rgb(unsigned long pixel) const {
    return channel_of(pixel, red_) << 16 | channel_of(pixel, green_) << 8 |
           channel_of(pixel, blue_);
}

} // namespace win16::x11
