// A top-level window's own device holds its pixels once: no picture of a
// desktop beside them, since nothing of the desktop shows inside the window.
// Every operator new of the process is counted, in bytes.
#include "gdi/surface_device.h"
#include "gdi/window_device.h"

#include "support/counting_new.h"

#include <gtest/gtest.h>

namespace {

using win16::Rect;

size_t pixel_bytes(const Rect& r) {
    return static_cast<size_t>(r.width()) * static_cast<size_t>(r.height()) * sizeof(uint32_t);
}

// The pixels, and a little for the record of what changed: far from twice.
size_t at_most_once(const Rect& r) {
    return pixel_bytes(r) + pixel_bytes(r) / 8;
}

TEST(WindowDeviceMemory, HoldsOneCopyOfItsPixels) {
    // The help window's size, a dialog's, and a window made larger.
    const Rect places[] = {{40, 30, 680, 680}, {100, 80, 420, 300}};
    for (const Rect& place : places) {
        SCOPED_TRACE(place.width());
        size_t before = counting_new::counts().bytes;
        win16::gdi::WindowDevice device(place);
        size_t made = counting_new::counts().bytes - before;
        EXPECT_GE(made, pixel_bytes(place));
        EXPECT_LT(made, at_most_once(place));

        Rect larger{place.left, place.top, place.right + 200, place.bottom + 100};
        before = counting_new::counts().bytes;
        EXPECT_TRUE(device.fit(larger));
        made = counting_new::counts().bytes - before;
        EXPECT_LT(made, at_most_once(larger));

        // What the desktop would show there is black, and is shown as changed.
        device.fill(larger, 0xFFFFFF);
        device.surface_of_window().dirty().take();
        device.paint_desktop({larger.left + 5, larger.top + 5, larger.left + 9, larger.top + 7});
        EXPECT_EQ(device.pixel({larger.left + 5, larger.top + 5}), 0u);
        EXPECT_EQ(device.pixel({larger.left + 8, larger.top + 6}), 0u);
        EXPECT_EQ(device.pixel({larger.left + 9, larger.top + 6}), 0xFFFFFFu);
        EXPECT_TRUE(device.surface_of_window().dirty().any());
    }
}

TEST(WindowDeviceMemory, TheScreensDeviceKeepsTheDesktopsPicture) {
    win16::Surface screen(64, 48);
    win16::gdi::SurfaceDevice device(screen, [](win16::Surface& s) { s.fill(s.bounds(), 0x8080); });
    EXPECT_EQ(screen.pixel(10, 10), 0x8080u);
    device.fill({0, 0, 64, 48}, 0xFF);
    device.paint_desktop({8, 8, 12, 12});
    EXPECT_EQ(screen.pixel(8, 8), 0x8080u);
    EXPECT_EQ(screen.pixel(12, 12), 0xFFu);
}

} // namespace
