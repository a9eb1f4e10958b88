// The STATIC class: its messages, where its text goes, and icons.
#include "button_static_harness.h"

#include "gdi/colour.h"
#include "gdi/icons.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using controls_test::black;
using controls_test::Harness;
using controls_test::white;

namespace {

struct Step {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
};

// Statics never notify their parent.
void run_table(Harness& h, HWND control, const std::vector<Step>& steps, const char* name) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        EXPECT_EQ(SendMessage(control, s.message, s.wParam, s.lParam), s.result)
            << name << ", step " << i;
        h.pump();
        EXPECT_TRUE(h.take_notifications().empty()) << name << ", step " << i;
    }
}

bool is_ink(uint32_t p) {
    return p != white;
}

TEST(StaticMessages, FollowTheirTables) {
    Harness h;
    const HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    const HICON hand = LoadIcon(0, IDI_HAND);
    const HICON exclamation = LoadIcon(0, IDI_EXCLAMATION);
    HWND text = h.create("STATIC", "Line 1", SS_LEFT, 10, 10, 60, 20, 3);
    run_table(h, text,
              {
                  {WM_GETDLGCODE, 0, 0, DLGC_STATIC},
                  {WM_NCHITTEST, 0, MAKELPARAM(40, 25), HTTRANSPARENT},
                  {STM_SETICON, hand, 0, 0}, // not an icon control
                  {STM_GETICON, 0, 0, 0},
                  {WM_GETFONT, 0, 0, 0},
                  {WM_SETFONT, font, 1, 0},
                  {WM_GETFONT, 0, 0, font},
              },
              "text");
    RECT rc{};
    GetClientRect(text, &rc);
    EXPECT_EQ(rc.right, 60); // STM_SETICON left the text control's size alone

    HWND icon = h.create("STATIC", "", SS_ICON, 10, 40, 0, 0, 108);
    run_table(h, icon,
              {
                  {WM_GETDLGCODE, 0, 0, DLGC_STATIC},
                  {STM_GETICON, 0, 0, 0},
                  {STM_SETICON, exclamation, 0, 0},
                  {STM_GETICON, 0, 0, exclamation},
                  {STM_SETICON, hand, 0, exclamation},
                  {STM_GETICON, 0, 0, hand},
              },
              "icon");
}

// SS_LEFT, SS_CENTER and SS_RIGHT put one line at the left, in the middle and
// at the right of the control, all inside it.
TEST(StaticText, AlignsInsideItsRectangle) {
    Harness h;
    const int w = 120, hh = 20;
    HWND left = h.create("STATIC", "# Lines", SS_LEFT, 10, 10, w, hh, 1);
    HWND centre = h.create("STATIC", "# Lines", SS_CENTER, 10, 40, w, hh, 2);
    HWND right = h.create("STATIC", "# Lines", SS_RIGHT, 10, 70, w, hh, 3);
    win16::Rect ink[3];
    HWND controls[3] = {left, centre, right};
    for (int i = 0; i < 3; ++i) {
        win16::Rect r = h.screen_rect(controls[i]);
        // Look around the control too: nothing may be drawn outside it.
        ink[i] = h.ink_box({r.left - 5, r.top - 5, r.right + 5, r.bottom + 5}, is_ink);
        ASSERT_FALSE(ink[i].empty()) << i;
        EXPECT_GE(ink[i].left, r.left) << i;
        EXPECT_LE(ink[i].right, r.right) << i;
        EXPECT_GE(ink[i].top, r.top) << i;
        EXPECT_LE(ink[i].bottom, r.bottom) << i;
        ink[i] = ink[i].offset(-r.left, -r.top);
    }
    const int text_width = ink[0].width();
    EXPECT_LT(text_width, w / 2);
    EXPECT_LE(ink[0].left, 2);
    EXPECT_LE(std::abs(ink[1].left - (w - ink[1].right)), 2);
    EXPECT_GE(ink[2].right, w - 2);
    EXPECT_EQ(ink[1].width(), text_width);
    EXPECT_EQ(ink[2].width(), text_width);
}

// Long texts wrap at word breaks within the width, "\n\n" leaves an empty
// line, and no line passes the control's edges.
TEST(StaticText, WrapsLongTextAndKeepsLineBreaks) {
    Harness h;
    const int w = 200, hh = 90;
    HWND s =
        h.create("STATIC", "Incorrect password;\n\nCheck your screen saver password and try again.",
                 SS_LEFT | WS_GROUP, 10, 10, w, hh, 0xFFFF);
    win16::Rect r = h.screen_rect(s);
    win16::Rect ink = h.ink_box({r.left - 5, r.top - 5, r.right + 5, r.bottom + 5}, is_ink);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.left, r.left);
    EXPECT_LE(ink.right, r.right);
    EXPECT_LE(ink.bottom, r.bottom);

    // Rows with ink come in bands, one per line of text.
    std::vector<std::pair<int, int>> bands;
    for (int y = r.top; y < r.bottom; ++y) {
        bool any = !h.ink_box({r.left, y, r.right, y + 1}, is_ink).empty();
        if (any && (bands.empty() || bands.back().second != y))
            bands.push_back({y, y + 1});
        else if (any)
            bands.back().second = y + 1;
    }
    ASSERT_GE(bands.size(), 3u); // the first line and at least two wrapped ones
    TEXTMETRIC tm{};
    HDC dc = GetDC(s);
    GetTextMetrics(dc, &tm);
    ReleaseDC(s, dc);
    // The empty line: a gap of more than a line between the first two bands.
    EXPECT_GT(bands[1].first - bands[0].second, tm.tmHeight - 4);
    EXPECT_LT(bands[2].first - bands[1].second, tm.tmHeight / 2);
}

// '&' underlines the next character (DrawText's prefix) unless SS_NOPREFIX.
TEST(StaticText, MnemonicIsUnderlined) {
    Harness h;
    HWND plain = h.create("STATIC", "Old Password:", SS_LEFT, 10, 10, 200, 20, 1);
    HWND mnemonic = h.create("STATIC", "&Old Password:", SS_LEFT, 10, 40, 200, 20, 2);
    HWND literal = h.create("STATIC", "&Old Password:", SS_LEFT | SS_NOPREFIX, 10, 70, 200, 20, 3);
    auto ink_of = [&](HWND hwnd) {
        win16::Rect r = h.screen_rect(hwnd);
        return h.ink_box(r, is_ink).offset(-r.left, -r.top);
    };
    win16::Rect a = ink_of(plain), b = ink_of(mnemonic), c = ink_of(literal);
    EXPECT_LE(b.left, a.left); // the line may take in the O's side bearing
    EXPECT_EQ(b.right, a.right);
    EXPECT_GT(b.bottom, a.bottom); // the line under the O
    // The line spans the O only.
    win16::Rect r = h.screen_rect(mnemonic);
    win16::Rect line = h.ink_box({r.left, r.top + b.bottom - 1, r.right, r.top + b.bottom}, is_ink);
    EXPECT_LT(line.width(), a.width() / 4);
    EXPECT_GT(line.width(), 3);
    EXPECT_GT(c.width(), a.width()); // the & is drawn
    EXPECT_EQ(c.bottom, a.bottom);
}

TEST(StaticText, DisabledIsGreyAndClicksGoThrough) {
    Harness h;
    HWND s = h.create("STATIC", "&Retype New Password:", SS_LEFT, 10, 10, 200, 20, 102);
    win16::Rect r = h.screen_rect(s);
    auto count = [&](uint32_t colour) {
        int n = 0;
        for (uint32_t p : h.pixels(r))
            n += p == colour;
        return n;
    };
    const uint32_t grey = win16::gdi::to_pixel(GetSysColor(COLOR_GRAYTEXT)) & 0xFFFFFF;
    const int long_text = count(black);
    EXPECT_GT(long_text, 20);
    EnableWindow(s, FALSE);
    h.pump();
    EXPECT_EQ(count(black), 0);
    EXPECT_GT(count(grey), 20);
    EnableWindow(s, TRUE);
    h.pump();
    EXPECT_GT(count(black), 20);

    h.click(s, 20, 10);
    EXPECT_EQ(Harness::parent_clicks(), 1);

    SetWindowText(s, "Changed"); // drawn again at once
    EXPECT_LT(count(black), long_text / 2);
    EXPECT_GT(count(black), 20);
}

TEST(StaticText, UsesTheParentsColours) {
    Harness h;
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    Harness::parent_brush() = yellow;
    HWND s = h.create("STATIC", "Colours", SS_LEFT, 10, 10, 100, 20, 1015);
    win16::Rect r = h.screen_rect(s);
    EXPECT_EQ(h.at(s, 99, 19), 0xFFFF00u);
    EXPECT_FALSE(h.ink_box(r, [](uint32_t p) { return p == 0x0000FF; }).empty());
    EXPECT_TRUE(h.ink_box(r, [](uint32_t p) { return p == black; }).empty());
    DestroyWindow(s);
    Harness::parent_brush() = 0;
    DeleteObject(yellow);
}

// The icon's picture at the control's top left: its opaque pixels as they
// are, the parent's background through the rest.
void expect_icon_drawn(Harness& h, HWND control, HICON icon) {
    const win16::resources::IconImage* image = win16::gdi::icon_pixels(icon);
    ASSERT_NE(image, nullptr);
    int opaque = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint32_t argb = image->argb[static_cast<size_t>(y * 32 + x)];
            uint32_t expected = argb >> 24 ? argb & 0xFFFFFF : white;
            opaque += argb >> 24 ? 1 : 0;
            ASSERT_EQ(h.at(control, x, y), expected) << x << "," << y;
        }
    EXPECT_GT(opaque, 100);
}

TEST(StaticIcon, TakesTheIconsSizeAndDrawsIt) {
    Harness h;
    // As the wrong-password notice's template has it: no size at all.
    HWND s = h.create("STATIC", "", SS_ICON, 10, 10, 0, 0, 108);
    HICON icon = LoadIcon(0, IDI_EXCLAMATION);
    EXPECT_EQ(SendMessage(s, STM_SETICON, icon, 0), 0);
    EXPECT_EQ(h.screen_rect(s), (win16::Rect{30, 20, 62, 52}));
    expect_icon_drawn(h, s, icon);

    // As the prompt's template has it: a size that the icon replaces.
    HWND t = h.create("STATIC", "", SS_ICON, 100, 10, 27, 33, 108);
    SendMessage(t, STM_SETICON, LoadIcon(0, IDI_HAND), 0);
    EXPECT_EQ(h.screen_rect(t).width(), 32);
    EXPECT_EQ(h.screen_rect(t).height(), 32);
    expect_icon_drawn(h, t, LoadIcon(0, IDI_HAND));
}

TEST(StaticIcon, TextNamesAnIconOfTheModule) {
    Harness h;
    HINSTANCE instance = testing_support::program_instance();
    HICON program = LoadIcon(instance, MAKEINTRESOURCE(100));
    ASSERT_NE(program, 0);
    HWND by_number = h.create("STATIC", MAKEINTRESOURCE(100), SS_ICON, 10, 10, 18, 20, 1, instance);
    HWND by_text = h.create("STATIC", "#100", SS_ICON, 60, 10, 0, 0, 2, instance);
    HWND missing = h.create("STATIC", "NOSUCHICON", SS_ICON, 110, 10, 18, 20, 3, instance);
    EXPECT_EQ(SendMessage(by_number, STM_GETICON, 0, 0), program);
    EXPECT_EQ(SendMessage(by_text, STM_GETICON, 0, 0), program);
    EXPECT_EQ(SendMessage(missing, STM_GETICON, 0, 0), 0);
    EXPECT_EQ(h.screen_rect(by_number).width(), 32);
    EXPECT_EQ(h.screen_rect(missing).width(), 18);
    expect_icon_drawn(h, by_text, program);
}

} // namespace
