// System metrics and colours, and registered window messages.
#include "window_fixture.h"

#include "core/faults.h"

namespace window_test {
namespace {

// These tests query system metrics, default colours and registered message numbers on a 640 by 480
// host. The size differs from the screen other tests use, so a metric that ignored the host would
// show.
class MetricsTest : public WindowTest {
  protected:
    MetricsTest() : WindowTest(640, 480) {}
};

TEST_F(MetricsTest, ScreenSizeComesFromTheHostTheRestIsVga) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
    EXPECT_EQ(GetSystemMetrics(SM_PENWINDOWS), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 20);
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CXDLGFRAME), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
    EXPECT_EQ(GetSystemMetrics(SM_MOUSEPRESENT), 1);
    session.reset();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 0); // no screen without a host
}

TEST_F(MetricsTest, SystemColoursAreTheWindowsDefaults) {
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(0, 0, 128));
    EXPECT_EQ(GetSysColor(COLOR_CAPTIONTEXT), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
}

TEST_F(MetricsTest, RegisteredMessagesMatchWithoutRegardToCase) {
    UINT id = RegisterWindowMessage("ScreenSaver.Quivera");
    // Registered messages are numbered from 0xC000 up, clear of the WM_USER range that programs
    // number themselves.
    EXPECT_GE(id, 0xC000);
    EXPECT_EQ(RegisterWindowMessage("SCREENSAVER.QUIVERA"), id);
    EXPECT_EQ(RegisterWindowMessage("screensaver.quivera"), id);
    EXPECT_NE(RegisterWindowMessage("ScreenSaver.Other"), id);
    // Zero is the failure result; an empty name gets no number.
    EXPECT_EQ(RegisterWindowMessage(""), 0);
    // Class names and messages are numbered from the same table.
    EXPECT_EQ(register_class("screensaver.QUIVERA", 0, 0), id);

    // The named call fails while the fault is set, even for a name that is already registered. The
    // failure leaves the table alone, so the same number comes back once the fault is lifted.
    win16::faults::set("RegisterWindowMessage");
    EXPECT_EQ(RegisterWindowMessage("ScreenSaver.Quivera"), 0);
    win16::faults::set("");
    EXPECT_EQ(RegisterWindowMessage("ScreenSaver.Quivera"), id);
}

} // namespace
} // namespace window_test
