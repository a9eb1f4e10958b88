// The BUTTON class: its messages and notifications, the mouse and Space
// through the host, and how each kind of button looks.
#include "button_static_harness.h"

#include "gdi/colour.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <vector>

using controls_test::black;
using controls_test::face;
using controls_test::Harness;
using controls_test::Notification;
using controls_test::shadow;
using controls_test::white;

namespace {

// One message to the button, what it answers and what the parent hears
// (BN_ codes with the button's check at that moment).
struct Step {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // What SendMessage itself must return, apart from anything the parent hears.
    LRESULT result;
    // An empty list is a check too: the parent must hear nothing in this step.
    std::vector<std::pair<WORD, LRESULT>> heard;
};

// Runs the steps in order on one button, whose state carries over from row to row, so moving or
// dropping a row changes what the later ones should expect. The notifications are drained after
// each step, which ties every one of them to the message that caused it.
void run_table(Harness& h, HWND button, WORD id, const std::vector<Step>& steps, const char* name) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        EXPECT_EQ(SendMessage(button, s.message, s.wParam, s.lParam), s.result)
            << name << ", step " << i;
        // Lets queued work finish first, so that a notification arriving late is still counted for
        // this step.
        h.pump();
        std::vector<Notification> expected;
        for (auto [code, check] : s.heard)
            expected.push_back({id, button, code, check});
        // Comparing whole lists makes an extra, missing or reordered notification fail, as well as
        // a wrong code.
        EXPECT_EQ(h.take_notifications(), expected) << name << ", step " << i;
    }
}

// A push button's dialog code says whether it is the default one, so the tables can see
// BM_SETSTYLE take effect without looking at pixels.
constexpr LRESULT push_code = DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
constexpr LRESULT default_code = DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
// The lParam of BM_SETSTYLE and WM_SETFONT that asks for a repaint at once.
constexpr LPARAM redraw = 1;

TEST(ButtonMessages, FollowTheirTables) {
    Harness h;
    const HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    // In BM_GETSTATE, 0x0004 is the pressed bit and 0x0008 the focus bit. Space presses on key
    // down and clicks on key up, and the repeated key down in between adds no second click. Return
    // does nothing here. Focus messages are sent straight to the button, so the rows test its
    // handling of them and not the real focus.
    const std::vector<Step> push = {
        {WM_GETDLGCODE, 0, 0, push_code, {}},
        {BM_SETCHECK, 1, 0, 0, {}},
        {BM_GETCHECK, 0, 0, 0, {}}, // push buttons have no check
        {BM_SETSTATE, 1, 0, 0, {}},
        {BM_GETSTATE, 0, 0, 0x0004, {}},
        {BM_SETSTATE, 0, 0, 0, {}},
        {BM_GETSTATE, 0, 0, 0, {}},
        {WM_KEYDOWN, VK_SPACE, 1, 0, {}},
        {BM_GETSTATE, 0, 0, 0x0004, {}},
        {WM_KEYDOWN, VK_SPACE, MAKELPARAM(1, KF_REPEAT), 0, {}},
        {WM_KEYUP, VK_SPACE, 1, 0, {{BN_CLICKED, 0}}},
        {BM_GETSTATE, 0, 0, 0, {}},
        {WM_KEYUP, VK_SPACE, 1, 0, {}}, // no press before it
        {WM_KEYDOWN, VK_RETURN, 1, 0, {}},
        {WM_KEYUP, VK_RETURN, 1, 0, {}},
        {BM_SETSTYLE, BS_DEFPUSHBUTTON, redraw, 0, {}},
        {WM_GETDLGCODE, 0, 0, default_code, {}},
        {BM_SETSTYLE, BS_PUSHBUTTON, redraw, 0, {}},
        {WM_GETDLGCODE, 0, 0, push_code, {}},
        {WM_SETFOCUS, 0, 0, 0, {}},
        {BM_GETSTATE, 0, 0, 0x0008, {}},
        {WM_KEYDOWN, VK_SPACE, 1, 0, {}},
        {WM_KILLFOCUS, 0, 0, 0, {}}, // ends the press without a click
        {BM_GETSTATE, 0, 0, 0, {}},
        {WM_KEYUP, VK_SPACE, 1, 0, {}},
        {WM_SETFONT, font, 0, 0, {}},
        {WM_GETFONT, 0, 0, font, {}},
    };
    run_table(h, h.create("BUTTON", "OK", BS_PUSHBUTTON, 10, 10, 80, 24, 1), 1, push, "push");

    // The check sits in the low bits of the state, so checked and pressed together read 0x0001 |
    // 0x0004 = 0x0005. The two Space clicks at the end take the check from 0 to 1 and back, and
    // each notification already carries the new value.
    const std::vector<Step> auto_check = {
        {WM_GETDLGCODE, 0, 0, DLGC_BUTTON, {}},
        {BM_GETCHECK, 0, 0, 0, {}},
        {BM_SETCHECK, 1, 0, 0, {}},
        {BM_GETCHECK, 0, 0, 1, {}},
        {BM_GETSTATE, 0, 0, 0x0001, {}},
        {BM_SETCHECK, 5, 0, 0, {}}, // any value but 0 checks a two-state box
        {BM_GETCHECK, 0, 0, 1, {}},
        {BM_SETSTATE, 1, 0, 0, {}},
        {BM_GETSTATE, 0, 0, 0x0005, {}},
        {BM_SETSTATE, 0, 0, 0, {}},
        {BM_SETCHECK, 0, 0, 0, {}},
        {WM_KEYDOWN, VK_SPACE, 1, 0, {}},
        {BM_GETCHECK, 0, 0, 0, {}}, // toggled only by the click
        {WM_KEYUP, VK_SPACE, 1, 0, {{BN_CLICKED, 1}}},
        {WM_KEYDOWN, VK_SPACE, 1, 0, {}},
        {WM_KEYUP, VK_SPACE, 1, 0, {{BN_CLICKED, 0}}},
    };
    run_table(h, h.create("BUTTON", "Sound", BS_AUTOCHECKBOX, 10, 40, 80, 20, 106), 106, auto_check,
              "auto check box");

    // A plain check box stores 2 as 1, like the automatic one, but a click only notifies: the
    // check is still 0 afterwards.
    const std::vector<Step> check = {
        {BM_SETCHECK, 2, 0, 0, {}},
        {BM_GETCHECK, 0, 0, 1, {}},
        {BM_SETCHECK, 0, 0, 0, {}},
        {WM_KEYDOWN, VK_SPACE, 1, 0, {}},
        {WM_KEYUP, VK_SPACE, 1, 0, {{BN_CLICKED, 0}}}, // the parent checks it, if at all
    };
    run_table(h, h.create("BUTTON", "Plain", BS_CHECKBOX, 10, 70, 80, 20, 7), 7, check,
              "check box");

    // Here 2 is a value of its own and is not reduced to 1. Three clicks go through 0, 1, 2 and
    // back to 0.
    const std::vector<Step> three_state = {
        {BM_SETCHECK, 2, 0, 0, {}},
        {BM_GETCHECK, 0, 0, 2, {}},
        {BM_SETCHECK, 0, 0, 0, {}},
        {WM_KEYDOWN, VK_SPACE, 1, 0, {}},
        {WM_KEYUP, VK_SPACE, 1, 0, {{BN_CLICKED, 1}}},
        {WM_KEYDOWN, VK_SPACE, 1, 0, {}},
        {WM_KEYUP, VK_SPACE, 1, 0, {{BN_CLICKED, 2}}},
        {WM_KEYDOWN, VK_SPACE, 1, 0, {}},
        {WM_KEYUP, VK_SPACE, 1, 0, {{BN_CLICKED, 0}}},
    };
    run_table(h, h.create("BUTTON", "Three", BS_AUTO3STATE, 10, 100, 80, 20, 8), 8, three_state,
              "three-state box");

    // A group box is only a frame: it reports itself as static, ignores the check, and answers hit
    // tests with HTTRANSPARENT so that the mouse reaches the windows it surrounds.
    const std::vector<Step> group = {
        {WM_GETDLGCODE, 0, 0, DLGC_STATIC, {}},
        {WM_NCHITTEST, 0, MAKELPARAM(60, 150), HTTRANSPARENT, {}},
        {BM_SETCHECK, 1, 0, 0, {}},
        {BM_GETCHECK, 0, 0, 0, {}},
        {WM_SETFOCUS, 0, 0, 0, {}},
        {BM_GETSTATE, 0, 0, 0, {}}, // never shows the focus
        {WM_KEYDOWN, VK_SPACE, 1, 0, {}},
        {WM_KEYUP, VK_SPACE, 1, 0, {}}, // never clicks
    };
    run_table(h, h.create("BUTTON", "Options", BS_GROUPBOX, 10, 130, 120, 60, 9), 9, group,
              "group box");
}

TEST(ButtonMessages, AutoRadioButtonClearsTheRestOfItsGroup) {
    Harness h;
    // WS_GROUP marks where a group starts. r1 to r3 form the first one, and the push button "Next"
    // opens the second, which holds r4.
    HWND r1 = h.create("BUTTON", "One", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 80, 20, 11);
    HWND r2 = h.create("BUTTON", "Two", BS_AUTORADIOBUTTON, 10, 30, 80, 20, 12);
    HWND r3 = h.create("BUTTON", "Three", BS_AUTORADIOBUTTON, 10, 50, 80, 20, 13);
    h.create("BUTTON", "Next", BS_PUSHBUTTON | WS_GROUP, 10, 70, 80, 20, 14);
    HWND r4 = h.create("BUTTON", "Other", BS_AUTORADIOBUTTON, 10, 90, 80, 20, 15);
    // Both groups begin with a checked button, so the click on r2 has one to clear and one to
    // leave alone.
    SendMessage(r1, BM_SETCHECK, 1, 0);
    SendMessage(r4, BM_SETCHECK, 1, 0);

    // The first click checks r2 and the second one changes nothing, where an automatic check box
    // would go back to 0.
    const std::vector<Step> steps = {
        {WM_GETDLGCODE, 0, 0, DLGC_BUTTON | DLGC_RADIOBUTTON, {}},
        {WM_KEYDOWN, VK_SPACE, 1, 0, {}},
        {WM_KEYUP, VK_SPACE, 1, 0, {{BN_CLICKED, 1}}},
        {WM_KEYDOWN, VK_SPACE, 1, 0, {}},
        {WM_KEYUP, VK_SPACE, 1, 0, {{BN_CLICKED, 1}}}, // stays checked
    };
    run_table(h, r2, 12, steps, "radio");
    EXPECT_EQ(SendMessage(r1, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(r3, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(r4, BM_GETCHECK, 0, 0), 1); // another group
}

TEST(ButtonMouse, ClicksOnlyWhenReleasedOverTheButton) {
    Harness h;
    HWND b = h.create("BUTTON", "OK", BS_PUSHBUTTON, 20, 20, 100, 30, 1);
    // Masks out the pressed bit, because a clicked button also has the focus and its whole state
    // would then read 0x0008 even when it is up.
    auto pushed = [&] { return (SendMessage(b, BM_GETSTATE, 0, 0) & 0x0004) != 0; };

    h.click(b, 50, 15);
    EXPECT_EQ(h.take_notifications(), (std::vector<Notification>{{1, b, BN_CLICKED, 0}}));
    // The click must give the capture back but keep the focus.
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(GetFocus(), b);

    h.press(b, 50, 15);
    EXPECT_TRUE(pushed());
    // With the capture, the button goes on hearing the mouse outside its own area, which the moves
    // below depend on.
    EXPECT_EQ(GetCapture(), b);
    EXPECT_EQ(h.at(b, 5, 1), shadow); // the pressed look
    // x = 150 lies beyond the width of 100. The button comes up but keeps tracking, so moving back
    // presses it again.
    h.move(b, 150, 15);
    EXPECT_FALSE(pushed());
    EXPECT_EQ(h.at(b, 5, 1), white);
    h.move(b, 50, 15);
    EXPECT_TRUE(pushed());
    // y = -5 is above the top edge. A release there must not click, yet it still has to end the
    // capture.
    h.move(b, 50, -5);
    h.release(b, 50, -5);
    EXPECT_FALSE(pushed());
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_TRUE(h.take_notifications().empty());

    // Off and back on before the release still clicks.
    h.press(b, 10, 10);
    h.move(b, 200, 10);
    // (99, 29) is the last pixel inside a 100 x 30 button, so this also tests the edge of the hit
    // area. The test makes no separate move back before releasing.
    h.release(b, 99, 29);
    EXPECT_EQ(h.take_notifications(), (std::vector<Notification>{{1, b, BN_CLICKED, 0}}));
}

TEST(ButtonMouse, AutoCheckBoxTogglesBeforeItNotifies) {
    Harness h;
    HWND box = h.create("BUTTON", "Sound", BS_AUTOCHECKBOX, 20, 20, 100, 20, 106);
    h.click(box, 5, 10);
    // The parent reads the check while it handles WM_COMMAND. A box that toggled after notifying
    // would be recorded here with 0.
    EXPECT_EQ(h.take_notifications(), (std::vector<Notification>{{106, box, BN_CLICKED, 1}}));
    h.click(box, 60, 10); // on the text
    EXPECT_EQ(h.take_notifications(), (std::vector<Notification>{{106, box, BN_CLICKED, 0}}));
    EXPECT_EQ(GetFocus(), box);
}

TEST(ButtonMouse, DisabledButtonsAndGroupBoxesTakeNoClicks) {
    Harness h;
    HWND b = h.create("BUTTON", "OK", BS_PUSHBUTTON, 20, 20, 100, 30, 1);
    EnableWindow(b, FALSE);
    h.click(b, 50, 15);
    // The refused click gave the button no focus either, so Space must not reach it.
    h.key(VK_SPACE, true);
    h.key(VK_SPACE, false);
    EXPECT_TRUE(h.take_notifications().empty());
    EXPECT_EQ(Harness::parent_clicks(), 1); // the click fell through to the parent
    EXPECT_NE(GetFocus(), b);

    // A group box lies above the controls it frames; clicks reach them.
    HWND group = h.create("BUTTON", "Password Options", BS_GROUPBOX, 20, 80, 250, 60, 0xFFFF);
    // The box lies inside the group's area. The click at (200, 40) of the group is (220, 120) in
    // the parent, clear of the box, so only the parent is left to take it.
    HWND box = h.create("BUTTON", "&Password Protected", BS_AUTOCHECKBOX, 30, 100, 150, 20, 108);
    h.click(group, 200, 40);
    EXPECT_TRUE(h.take_notifications().empty());
    // The counter is shared by all harnesses and reset when one is constructed. This 2 includes
    // the click that fell through the disabled button.
    EXPECT_EQ(Harness::parent_clicks(), 2);
    h.click(box, 5, 10);
    EXPECT_EQ(h.take_notifications(), (std::vector<Notification>{{108, box, BN_CLICKED, 1}}));
}

TEST(ButtonMouse, SpaceThroughTheHostClicksTheFocusedButton) {
    Harness h;
    HWND b = h.create("BUTTON", "OK", BS_DEFPUSHBUTTON, 20, 20, 100, 30, 1);
    // Queued keys go to the window with the focus, so without this the button would hear nothing.
    SetFocus(b);
    h.key(VK_SPACE, true);
    // Pressed and focused at once, and no click yet: that waits for the key to come up.
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), 0x0004 | 0x0008);
    EXPECT_TRUE(h.take_notifications().empty());
    h.key(VK_SPACE, false);
    EXPECT_EQ(h.take_notifications(), (std::vector<Notification>{{1, b, BN_CLICKED, 0}}));
}

// The pixels of a push button's edges, from its top left corner.
TEST(ButtonLook, PushButtonsFrameAndDefaultBorder) {
    Harness h;
    const int w = 80, hh = 26;
    HWND b = h.create("BUTTON", "OK", BS_PUSHBUTTON, 20, 20, w, hh, 1);
    EXPECT_EQ(h.at(b, 0, 0), white); // cut corner: the parent's background
    EXPECT_EQ(h.at(b, 1, 0), black);
    EXPECT_EQ(h.at(b, 0, 1), black);
    // The corner (79, 25) is cut as well. Both corners show the parent's white and not the
    // button's face.
    EXPECT_EQ(h.at(b, w - 1, hh - 1), white);
    EXPECT_EQ(h.at(b, 1, 1), white); // highlight, two pixels
    EXPECT_EQ(h.at(b, 2, 2), white);
    EXPECT_EQ(h.at(b, 3, 3), face);
    // Counting in from the right edge, column 79 is the frame, 78 and 77 are shadow, and the face
    // starts at 76.
    EXPECT_EQ(h.at(b, w - 2, 4), shadow); // shadow, two pixels
    EXPECT_EQ(h.at(b, w - 3, 4), shadow);
    EXPECT_EQ(h.at(b, w - 4, 4), face);
    EXPECT_EQ(h.at(b, w / 2, hh - 2), shadow);
    EXPECT_EQ(h.at(b, w / 2, hh - 1), black);

    // A default button has a frame two pixels thick, which pushes the bevel inwards: (1, 1) turns
    // from highlight to black, and one column of shadow is covered at the right.
    SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, redraw);
    EXPECT_EQ(h.at(b, 1, 1), black); // the heavier frame
    EXPECT_EQ(h.at(b, w - 2, 4), black);
    EXPECT_EQ(h.at(b, 2, 2), white);
    EXPECT_EQ(h.at(b, w - 3, 4), shadow);
    EXPECT_EQ(h.at(b, 0, 0), white);

    // Without the redraw flag the look changes at the next paint.
    SendMessage(b, BM_SETSTYLE, BS_PUSHBUTTON, 0);
    EXPECT_EQ(h.at(b, 1, 1), black);
    // The style has already changed, so a plain repaint is enough to bring the thin frame back.
    InvalidateRect(b, nullptr, TRUE);
    h.pump();
    EXPECT_EQ(h.at(b, 1, 1), white);
}

TEST(ButtonLook, PressedTextMovesOnePixel) {
    Harness h;
    HWND b = h.create("BUTTON", "Cancel", BS_PUSHBUTTON, 20, 20, 90, 30, 2);
    win16::Rect r = h.screen_rect(b);
    auto is_black = [](uint32_t p) { return p == black; };
    // Three pixels less on each side leave out the black frame and the bevel, so only the label
    // counts as ink.
    win16::Rect inner{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
    win16::Rect text = h.ink_box(inner, is_black);
    ASSERT_FALSE(text.empty());
    // Centred in the button.
    EXPECT_LE(std::abs((text.left - r.left) - (r.right - text.right)), 3);
    EXPECT_LE(std::abs((text.top - r.top) - (r.bottom - text.bottom)), 3);

    SendMessage(b, BM_SETSTATE, 1, 0);
    // Equality with the shifted box means that the label moved without changing size or being
    // clipped.
    EXPECT_EQ(h.ink_box(inner, is_black), text.offset(1, 1));
    // A pressed button has a single line of shadow at its top left instead of two lines of
    // highlight, so (2, 2) is already face.
    EXPECT_EQ(h.at(b, 1, 1), shadow);
    EXPECT_EQ(h.at(b, 2, 2), face);
    SendMessage(b, BM_SETSTATE, 0, 0);
    EXPECT_EQ(h.ink_box(inner, is_black), text);
}

TEST(ButtonLook, CheckBoxSquareCrossAndFocus) {
    Harness h;
    HWND box = h.create("BUTTON", "Clear Screen", BS_AUTOCHECKBOX, 20, 20, 120, 20, 1017);
    // The 12 x 12 square sits at the left, centred in the height.
    EXPECT_EQ(h.at(box, 0, 4), black);
    // A height of 20 leaves (20 - 12) / 2 = 4 rows above the square, which therefore covers rows 4
    // to 15 and columns 0 to 11.
    EXPECT_EQ(h.at(box, 11, 15), black);
    EXPECT_EQ(h.at(box, 0, 3), white);
    EXPECT_EQ(h.at(box, 6, 10), white);
    EXPECT_EQ(h.at(box, 1, 5), white);

    SendMessage(box, BM_SETCHECK, 1, 0);
    EXPECT_EQ(h.at(box, 6, 10), black); // both strokes of the X cross the middle
    EXPECT_EQ(h.at(box, 5, 10), black);
    // Inside the border the square spans columns 1 to 10, and the strokes run right into its
    // corners.
    EXPECT_EQ(h.at(box, 1, 5), black);
    EXPECT_EQ(h.at(box, 10, 5), black);
    // Between the upper arms of the cross the square stays white, so it is a cross and not a
    // filled box.
    EXPECT_EQ(h.at(box, 6, 5), white);

    // The check goes first, because the cross also blackens (1, 5) and would hide whether the
    // pressed border does.
    SendMessage(box, BM_SETCHECK, 0, 0);
    SendMessage(box, BM_SETSTATE, 1, 0);
    EXPECT_EQ(h.at(box, 1, 5), black); // pressed: the border doubles
    SendMessage(box, BM_SETSTATE, 0, 0);

    // The text lies right of the square, wholly inside the control.
    win16::Rect r = h.screen_rect(box);
    // Starts past the 12 columns of the square, whose black border would otherwise count as text.
    win16::Rect text =
        h.ink_box({r.left + 13, r.top, r.right, r.bottom}, [](uint32_t p) { return p == black; });
    ASSERT_FALSE(text.empty());
    EXPECT_GE(text.left, r.left + 15);
    EXPECT_LT(text.right, r.right);
    EXPECT_GT(text.top, r.top);
    EXPECT_LT(text.bottom, r.bottom);

    // The focus rectangle changes pixels around the text only, and goes again.
    std::vector<uint32_t> before = h.pixels(r);
    SetFocus(box);
    h.pump();
    std::vector<uint32_t> focused = h.pixels(r);
    // Starts inside out, with left at the right edge and right at the left one, so that the first
    // differing pixel sets all four sides. If nothing differs it stays empty and the assertion
    // below fails.
    win16::Rect changed{r.right, r.bottom, r.left, r.top};
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            size_t i = static_cast<size_t>((y - r.top) * r.width() + (x - r.left));
            if (before[i] != focused[i])
                changed = {std::min(changed.left, x), std::min(changed.top, y),
                           std::max(changed.right, x + 1), std::max(changed.bottom, y + 1)};
        }
    ASSERT_FALSE(changed.empty());
    EXPECT_GE(changed.left, text.left - 3);
    EXPECT_LE(changed.right, text.right + 3);
    SetFocus(h.parent());
    h.pump();
    // Every pixel must be as before, so the focus rectangle may leave no trace.
    EXPECT_EQ(h.pixels(r), before);
}

TEST(ButtonLook, DisabledTextIsGrey) {
    Harness h;
    HWND b = h.create("BUTTON", "&Set Password...", BS_PUSHBUTTON, 20, 20, 130, 26, 109);
    HWND box = h.create("BUTTON", "&Password Protected", BS_AUTOCHECKBOX, 20, 60, 160, 20, 108);
    // Counts the pixels of one colour in the label area. The inset skips what lies left of the
    // text: 3 columns for a push button's edge, 14 for a check box with its 12-pixel square. The
    // other three sides lose 3 pixels for the same reason.
    auto count = [&](HWND hwnd, int inset, uint32_t colour) {
        win16::Rect r = h.screen_rect(hwnd);
        int n = 0;
        for (uint32_t p : h.pixels({r.left + inset, r.top + 3, r.right - 3, r.bottom - 3}))
            n += p == colour;
        return n;
    };
    // Shows that the count finds enabled text at all, without which the zeros below would prove
    // nothing.
    EXPECT_GT(count(b, 3, black), 20);
    EXPECT_GT(count(box, 14, black), 20);
    EnableWindow(b, FALSE);
    EnableWindow(box, FALSE);
    h.pump();
    // Masked down to 0xRRGGBB, the form in which the harness returns pixels.
    const uint32_t grey = win16::gdi::to_pixel(GetSysColor(COLOR_GRAYTEXT)) & 0xFFFFFF;
    EXPECT_EQ(count(b, 3, black), 0);
    EXPECT_EQ(count(box, 14, black), 0);
    EXPECT_GT(count(b, 4, grey), 20);
    EXPECT_GT(count(box, 14, grey), 20);
    EnableWindow(b, TRUE);
    h.pump();
    EXPECT_GT(count(b, 3, black), 20);
}

TEST(ButtonLook, ColoursComeFromTheParent) {
    Harness h;
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    // Set before the box exists, so that its first paint already gets this brush. Along with it
    // the parent sets blue text on yellow.
    Harness::parent_brush() = yellow;
    HWND box = h.create("BUTTON", "Sound", BS_AUTOCHECKBOX, 20, 20, 100, 20, 106);
    // The top right corner is clear of square and text, so it shows the brush itself.
    EXPECT_EQ(h.at(box, 99, 0), 0xFFFF00u);
    EXPECT_EQ(h.at(box, 6, 10), white); // the square stays white
    win16::Rect r = h.screen_rect(box);
    // 0x0000FF is the blue that the parent set as text colour while answering WM_CTLCOLOR.
    EXPECT_FALSE(h.ink_box(r, [](uint32_t p) { return p == 0x0000FF; }).empty());
    EXPECT_TRUE(h.ink_box({r.left + 13, r.top, r.right, r.bottom}, [](uint32_t p) {
                     return p == black;
                 }).empty());
    // The box goes while the brush is still valid, since any repaint would ask the parent for it.
    // The shared setting is cleared before the brush is deleted, so that it never names a dead
    // handle.
    DestroyWindow(box);
    Harness::parent_brush() = 0;
    DeleteObject(yellow);
}

TEST(ButtonLook, GroupBoxFramesWithoutPaintingInside) {
    Harness h;
    HWND group = h.create("BUTTON", "Shape Options", BS_GROUPBOX, 20, 20, 220, 100, 0xFFFF);
    HWND box = h.create("BUTTON", "Sound", BS_AUTOCHECKBOX, 40, 60, 80, 20, 106);
    SendMessage(box, BM_SETCHECK, 1, 0);
    win16::Rect r = h.screen_rect(group);
    EXPECT_EQ(h.at(group, 0, 60), black);
    EXPECT_EQ(h.at(group, 219, 60), black);
    EXPECT_EQ(h.at(group, 110, 99), black);
    EXPECT_EQ(h.at(group, 200, 60), white);

    // The caption breaks the top edge near its left end, and the edge runs
    // through the middle of its text.
    int edge = -1;
    // Column 210 of 220 is well to the right of the caption, so the first black pixel from the top
    // belongs to the edge.
    for (int y = 0; y < 30 && edge < 0; ++y)
        if (h.at(group, 210, y) == black)
            edge = y;
    ASSERT_GT(edge, 2);
    EXPECT_EQ(h.at(group, 2, edge), black);
    // The gap is measured from outside, rightwards from column 3 and leftwards from 210. Glyph
    // pixels that cross the edge's row inside the gap therefore cannot cut it short. gap_end is
    // exclusive.
    int gap_start = 3;
    while (gap_start < 220 && h.at(group, gap_start, edge) == black)
        ++gap_start;
    int gap_end = 210;
    while (gap_end > 0 && h.at(group, gap_end - 1, edge) == black)
        --gap_end;
    EXPECT_LT(gap_start, 12);
    EXPECT_GT(gap_end - gap_start, 40);
    EXPECT_LT(gap_end, 150);
    // Rows 0 to 2 * edge + 1 reach about as far below the edge as above it, enough for a caption
    // centred on the line.
    win16::Rect caption =
        h.ink_box({r.left + gap_start, r.top, r.left + gap_end, r.top + 2 * edge + 2},
                  [](uint32_t p) { return p == black; });
    ASSERT_FALSE(caption.empty());
    // Strict comparisons: at least one blank column separates the text from the line on either
    // side.
    EXPECT_GT(caption.left, r.left + gap_start);
    EXPECT_LT(caption.right, r.left + gap_end);
    EXPECT_LT(caption.top, r.top + edge);
    // bottom is exclusive, so this asks for ink at least one row below the edge.
    EXPECT_GT(caption.bottom, r.top + edge + 1);

    // A shorter caption in a smaller font leaves nothing of the old one.
    HFONT small = CreateFont(-9, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                             VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    // The order matters: the new text arrives under the old font, and only then does the smaller
    // font move the edge, so both changes have old pixels to clear.
    SetWindowText(group, "Shape");
    SendMessage(group, WM_SETFONT, small, redraw);
    h.pump();
    int new_edge = -1;
    for (int y = 0; y < 30 && new_edge < 0; ++y)
        if (h.at(group, 210, y) == black)
            new_edge = y;
    ASSERT_GT(new_edge, 1);
    // The edge follows the middle of the caption, so a smaller font lifts it.
    EXPECT_LT(new_edge, edge);
    // From 40 columns past the start of the gap, where the shorter caption has ended, only the new
    // edge may be black. A remnant of the old text or of the old edge fails at its first pixel.
    for (int y = 0; y < 2 * edge + 2; ++y)
        for (int x = gap_start + 40; x < 210; ++x)
            ASSERT_EQ(h.at(group, x, y), y == new_edge ? black : white) << x << "," << y;

    // The checked box lies inside the frame. A group box that filled its interior would wipe it
    // out when repainted.
    std::vector<uint32_t> inside = h.pixels(h.screen_rect(box));
    InvalidateRect(group, nullptr, TRUE);
    h.pump();
    EXPECT_EQ(h.pixels(h.screen_rect(box)), inside);
    // The window goes before the font that it still has selected.
    DestroyWindow(group);
    DeleteObject(small);
}

// Every kind of button and static as a dialog shows them, in the dialog
// font. The screenshot is for looking at; the checks hold each text clear of
// the edges of the place it is drawn in, so that none is cut off.
TEST(ControlGallery, EveryTextFitsItsControl) {
    Harness h;
    HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                            "MS Sans Serif");
    struct Text {
        HWND hwnd;
        win16::Rect place; // client coordinates
        // Right-aligned text may touch its right edge, so that one check is left out for it.
        bool right_aligned;
    };
    std::vector<Text> texts;
    // Creates a control in the gallery font and records where its text has to fit. Without a
    // place, or with an empty one, that is the whole client area.
    auto add = [&](LPCSTR cls, LPCSTR text, DWORD style, int x, int y, int cx, int cy, WORD id,
                   win16::Rect place = {}, bool right_aligned = false) {
        HWND hwnd = h.create(cls, text, style, x, y, cx, cy, id);
        SendMessage(hwnd, WM_SETFONT, font, redraw);
        if (place.empty())
            place = {0, 0, cx, cy};
        texts.push_back({hwnd, place, right_aligned});
        return hwnd;
    };
    // The part of a push button inside its frame and two-pixel bevel: 80 x 24 with a border of 2
    // gives {4, 4, 76, 20}, and with a border of 1 {3, 3, 77, 21}.
    auto face_of = [](int cx, int cy, int border) {
        return win16::Rect{border + 2, border + 2, cx - border - 2, cy - border - 2};
    };
    add("BUTTON", "OK", BS_DEFPUSHBUTTON, 10, 10, 80, 24, 1, face_of(80, 24, 2));
    HWND cancel = add("BUTTON", "Cancel", BS_PUSHBUTTON, 10, 40, 80, 24, 2, face_of(80, 24, 1));
    add("BUTTON", "&Help", BS_PUSHBUTTON, 10, 70, 80, 24, 3, face_of(80, 24, 1));
    // A pressed label moves by one pixel, and so does the area it has to fit: {4, 4, 78, 22}.
    HWND pressed = add("BUTTON", "Pressed", BS_PUSHBUTTON, 10, 100, 80, 24, 4,
                       face_of(80, 24, 1).offset(1, 1));
    HWND off =
        add("BUTTON", "&Set Password...", BS_PUSHBUTTON, 10, 130, 100, 24, 5, face_of(100, 24, 1));
    // Created without add, which keeps it out of the text checks: its frame would count as ink and
    // touch every side.
    HWND group = h.create("BUTTON", "Shape Options", BS_GROUPBOX, 130, 10, 230, 120, 0xFFFF);
    SendMessage(group, WM_SETFONT, font, redraw);
    // The place begins at column 16, beyond the square, whose border and cross are black like the
    // text.
    HWND sound = add("BUTTON", "Sound", BS_AUTOCHECKBOX, 140, 30, 100, 16, 106, {16, 0, 100, 16});
    add("BUTTON", "Clear Screen", BS_AUTOCHECKBOX, 140, 50, 100, 16, 1017, {16, 0, 100, 16});
    HWND grey = add("BUTTON", "&Password Protected", BS_AUTOCHECKBOX, 140, 70, 130, 16, 108,
                    {16, 0, 130, 16});
    HWND radio = add("BUTTON", "Radio on", BS_AUTORADIOBUTTON | WS_GROUP, 250, 30, 100, 16, 7,
                     {16, 0, 100, 16});
    add("BUTTON", "Radio off", BS_AUTORADIOBUTTON, 250, 50, 100, 16, 8, {16, 0, 100, 16});
    add("STATIC", "Line 1", SS_LEFT | WS_GROUP, 140, 100, 40, 16, 3);
    add("STATIC", "# Lines", SS_CENTER | WS_GROUP, 185, 100, 50, 16, 1016);
    add("STATIC", "Right", SS_RIGHT, 240, 100, 110, 16, 9, {}, true);
    // Needs several lines in a width of 230, so this also tests that wrapped text fits the height.
    add("STATIC",
        "The screen saver you are using is password protected.  You must type in the screen "
        "saver password to turn off the screen saver.",
        SS_LEFT | WS_GROUP, 130, 140, 230, 60, 0xFFFF);
    add("STATIC", "Incorrect password;\n\nCheck your screen saver password and try again.", SS_LEFT,
        130, 210, 230, 60, 0xFFFF);
    HWND old = add("STATIC", "&Old Password:", SS_LEFT, 10, 170, 110, 20, 100);
    // Created with no size of its own. The width of 32 expected at the end has to come from the
    // icon.
    HWND icon = h.create("STATIC", "", SS_ICON, 10, 200, 0, 0, 108);
    SendMessage(icon, STM_SETICON, LoadIcon(0, IDI_EXCLAMATION), 0);
    HWND hand = h.create("STATIC", "", SS_ICON, 60, 200, 0, 0, 109);
    SendMessage(hand, STM_SETICON, LoadIcon(0, IDI_HAND), 0);

    // States are set once all controls exist, so the single pump below paints the final picture.
    SendMessage(pressed, BM_SETSTATE, 1, 0);
    SendMessage(sound, BM_SETCHECK, 1, 0);
    SendMessage(radio, BM_SETCHECK, 1, 0);
    EnableWindow(off, FALSE);
    EnableWindow(grey, FALSE);
    EnableWindow(old, FALSE);
    SetFocus(cancel);
    h.pump();
    std::cout << "gallery: " << h.shot("control_gallery") << '\n';

    const uint32_t grey_text = win16::gdi::to_pixel(GetSysColor(COLOR_GRAYTEXT)) & 0xFFFFFF;
    for (const Text& t : texts) {
        win16::Rect r = h.screen_rect(t.hwnd);
        // Places are in client coordinates and ink_box works in screen coordinates, so each is
        // moved by its control's origin.
        win16::Rect place = t.place.offset(r.left, r.top);
        // Disabled controls draw their text in grey, so both colours count as ink.
        win16::Rect ink =
            h.ink_box(place, [&](uint32_t p) { return p == black || p == grey_text; });
        ASSERT_FALSE(ink.empty()) << "control " << t.hwnd;
        // Text may begin in the very first column, so touching is allowed here. The other sides
        // need a blank row or column, because clipped text would run right up to them.
        EXPECT_GE(ink.left, place.left) << "control " << t.hwnd;
        EXPECT_GT(ink.top, place.top) << "control " << t.hwnd;
        EXPECT_LT(ink.bottom, place.bottom) << "control " << t.hwnd;
        if (!t.right_aligned) {
            EXPECT_LT(ink.right, place.right) << "control " << t.hwnd;
        }
    }
    EXPECT_EQ(h.screen_rect(icon).width(), 32);
    DeleteObject(font);
}

} // namespace
