// What the X11 host's parts share: the connection, a trap for failed
// requests, and the pixel format of a TrueColor visual.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace win16::x11 {

struct CloseDisplay {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, CloseDisplay>;

// The connection to DISPLAY; null, with the reason in error, without one.
DisplayPtr open_display(std::string& error);

// Sends the requests that Xlib holds; false when it held none. XFlush also
// reads whatever came in, a system call or two each time even when nothing
// did. The write may still take in what the server had sent (XCB reads
// while it writes), out of a poll's sight: read before waiting on a poll.
bool send_requests(Display* display);

// Xlib reports a failed request through a process-wide handler whose
// default ends the process. The host keeps one that only counts failures
// for as long as it lives; a trap tells whether requests failed while it
// was set.
class ErrorTrap {
  public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits for the server to answer everything sent so far.
    bool failed();

  private:
    Display* display_;
    unsigned long failures_before_;
};

// Installs the counting handler for the life of the X11 host.
class ErrorHandler {
  public:
    ErrorHandler();
    ~ErrorHandler();
    ErrorHandler(const ErrorHandler&) = delete;
    ErrorHandler& operator=(const ErrorHandler&) = delete;

    static unsigned long failures();

  private:
    int (*previous_)(Display*, XErrorEvent*);
};

// The title, class and process id that tell other clients whose window it is.
void name_window(Display* display, ::Window window, const char* title);

// 0x00RRGGBB to and from the pixels of a TrueColor visual.
class PixelFormat {
  public:
    // Nothing for a visual that is not TrueColor.
    static std::optional<PixelFormat> of(const Visual* visual);

    unsigned long pixel(uint32_t rgb) const;
    uint32_t rgb(unsigned long pixel) const;

  private:
    unsigned long red_ = 0, green_ = 0, blue_ = 0;
};

} // namespace win16::x11
