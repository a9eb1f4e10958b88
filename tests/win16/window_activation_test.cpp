// Activation and focus: the Windows 3.1 order, a window that refuses to be
// deactivated (the saver) and one that lets the deactivation through, the
// host's window losing and regaining the focus.
#include "window_fixture.h"

namespace window_test {
namespace {

// Checks who holds the activation and the focus, and which messages tell the windows so, when a
// second popup, a hide, the host's focus or a disabled owner disturbs the active window. The
// fixture puts up one topmost popup whose handler answers the deactivation question with 0 until a
// test sets closing. A test then causes a change, compares the recorded messages in order and asks
// GetActiveWindow or GetFocus for the outcome. The log keeps growing until it is cleared, so it is
// cleared before a change that is to be seen alone.
const std::set<UINT> activation_messages{WM_NCACTIVATE, WM_ACTIVATE,  WM_ACTIVATEAPP,
                                         WM_SETFOCUS,   WM_KILLFOCUS, WM_MOUSEACTIVATE};

class ActivationTest : public WindowTest {
  protected:
    void SetUp() override {
        saver = popup(0, 0, 160, 120, WS_VISIBLE, "Test", WS_EX_TOPMOST);
        pump();
        // The creation's own activation messages are dropped here, or the first comparison of a
        // test would find them in front.
        seen().clear();
        // The saver's way: deactivation refused unless its close sequence runs.
        handler() = [this](HWND h, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            // The refusal covers the saver only, so the prompt can be deactivated whatever closing
            // says. An empty optional leaves the message to the default handling, which lets the
            // deactivation through.
            if (h == saver && msg == WM_NCACTIVATE && wParam == FALSE && !closing)
                return 0;
            return std::nullopt;
        };
    }

    std::vector<Seen> activation() { return seen_only(activation_messages); }

    HWND saver = 0;
    bool closing = false;
};

TEST_F(ActivationTest, ARefusedDeactivationKeepsTheActiveWindow) {
    // The popup is created visible, so creation itself tries to activate it. The refusal costs it
    // the activation, not its existence.
    HWND prompt = popup(40, 40, 60, 40, WS_VISIBLE, "Test", WS_EX_TOPMOST, saver);
    ASSERT_NE(prompt, 0);
    expect_messages(activation(), {{WM_NCACTIVATE, FALSE, 0, saver}});
    EXPECT_EQ(GetActiveWindow(), saver);
    EXPECT_EQ(GetFocus(), saver);
    seen().clear();
    // 0 reports the refusal. Focus cannot go into a window that is not active, so SetFocus has to
    // ask for the activation too: two calls, two WM_NCACTIVATE below.
    EXPECT_EQ(SetActiveWindow(prompt), 0);
    EXPECT_EQ(SetFocus(prompt), 0);
    EXPECT_EQ(GetFocus(), saver);
    expect_messages(activation(),
                    {{WM_NCACTIVATE, FALSE, 0, saver}, {WM_NCACTIVATE, FALSE, 0, saver}});
}

TEST_F(ActivationTest, DeactivationPassedToDefWindowProcLetsTheOtherWindowIn) {
    closing = true;
    HWND prompt = popup(40, 40, 60, 40, WS_VISIBLE, "Test", WS_EX_TOPMOST, saver);
    HWND field = child(prompt, 107, 5, 5, 40, 10);
    // The old window hears of the change first, then the new one, and the focus moves last. The
    // low word of lParam names the other window. No WM_ACTIVATEAPP appears, because the activation
    // stays inside the program.
    expect_messages(activation(), {
                                      {WM_NCACTIVATE, FALSE, 0, saver},
                                      {WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(prompt, 0), saver},
                                      {WM_NCACTIVATE, TRUE, 0, prompt},
                                      {WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(saver, 0), prompt},
                                      {WM_KILLFOCUS, prompt, 0, saver},
                                      {WM_SETFOCUS, saver, 0, prompt},
                                  });
    EXPECT_EQ(GetActiveWindow(), prompt);
    seen().clear();
    // The field lies in the prompt, which is already active, so only the focus moves. SetFocus
    // returns the window that had it.
    EXPECT_EQ(SetFocus(field), prompt);
    expect_messages(activation(),
                    {{WM_KILLFOCUS, field, 0, prompt}, {WM_SETFOCUS, prompt, 0, field}});

    // The prompt goes: the activation goes back to its owner, and the focus with it.
    closing = false;
    seen().clear();
    DestroyWindow(prompt);
    // The field held the focus, so it is the field and not the prompt that gets WM_KILLFOCUS. The
    // saver is asked nothing here: it receives WM_NCACTIVATE with TRUE, which the handler lets
    // pass.
    expect_messages(activation(), {
                                      {WM_NCACTIVATE, FALSE, 0, prompt},
                                      {WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(saver, 0), prompt},
                                      {WM_NCACTIVATE, TRUE, 0, saver},
                                      {WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(prompt, 0), saver},
                                      {WM_KILLFOCUS, saver, 0, field},
                                      {WM_SETFOCUS, field, 0, saver},
                                  });
    EXPECT_EQ(GetActiveWindow(), saver);
    EXPECT_EQ(GetFocus(), saver);
}

TEST_F(ActivationTest, AHiddenOrDestroyedActiveWindowCannotKeepTheActivation) {
    seen().clear();
    // closing is still false and the handler answers 0, but a window being hidden loses the
    // activation all the same.
    ShowWindow(saver, SW_HIDE);
    expect_messages(activation(), {
                                      {WM_NCACTIVATE, FALSE, 0, saver},
                                      {WM_ACTIVATE, WA_INACTIVE, 0, saver},
                                      {WM_ACTIVATEAPP, FALSE, 0, saver},
                                      {WM_KILLFOCUS, 0, 0, saver},
                                  });
    EXPECT_EQ(GetActiveWindow(), 0);
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_FALSE(host.fullscreen);

    seen().clear();
    ShowWindow(saver, SW_SHOW);
    // WM_ACTIVATEAPP leads on the way in, while on the way out it followed WM_ACTIVATE. The other
    // window is 0 in both directions.
    expect_messages(activation(), {
                                      {WM_ACTIVATEAPP, TRUE, 0, saver},
                                      {WM_NCACTIVATE, TRUE, 0, saver},
                                      {WM_ACTIVATE, WA_ACTIVE, 0, saver},
                                      {WM_SETFOCUS, 0, 0, saver},
                                  });
}

TEST_F(ActivationTest, TheHostLosingTheFocusIsADeactivationThatMayBeRefused) {
    host.simple(HostEvent::Kind::FocusLost);
    pump();
    // The answer 0 stops the sequence after the question, and the saver stays active although the
    // host has lost the focus.
    expect_messages(activation(), {{WM_NCACTIVATE, FALSE, 0, saver}});
    EXPECT_EQ(GetActiveWindow(), saver);

    closing = true;
    seen().clear();
    host.simple(HostEvent::Kind::FocusLost);
    pump();
    expect_messages(activation(), {
                                      {WM_NCACTIVATE, FALSE, 0, saver},
                                      {WM_ACTIVATE, WA_INACTIVE, 0, saver},
                                      {WM_ACTIVATEAPP, FALSE, 0, saver},
                                      {WM_KILLFOCUS, 0, 0, saver},
                                  });
    EXPECT_EQ(GetActiveWindow(), 0);

    seen().clear();
    // GetActiveWindow gave 0 just before, yet the saver gets activation and focus back without a
    // call that names it.
    host.simple(HostEvent::Kind::FocusGained);
    pump();
    expect_messages(activation(), {
                                      {WM_ACTIVATEAPP, TRUE, 0, saver},
                                      {WM_NCACTIVATE, TRUE, 0, saver},
                                      {WM_ACTIVATE, WA_ACTIVE, 0, saver},
                                      {WM_SETFOCUS, 0, 0, saver},
                                  });
    EXPECT_EQ(GetFocus(), saver);
}

TEST_F(ActivationTest, ADisabledOwnerLosesTheFocusButStaysActiveUntilTheDialogComes) {
    closing = true;
    EnableWindow(saver, FALSE);
    // The prompt is not topmost itself, but owned by a topmost window.
    expect_messages(seen_only({WM_KILLFOCUS, WM_ENABLE}),
                    {{WM_KILLFOCUS, 0, 0, saver}, {WM_ENABLE, FALSE, 0, saver}});
    EXPECT_EQ(GetActiveWindow(), saver);
    // closing has to be true by now: the disabled saver is still active and is asked before the
    // prompt can take over.
    HWND prompt = popup(40, 40, 60, 40, WS_VISIBLE, "Test", 0, saver);
    EXPECT_EQ(GetWindow(saver, GW_HWNDPREV), prompt);
    EXPECT_EQ(GetActiveWindow(), prompt);
    EXPECT_EQ(GetFocus(), prompt);
    // The saver gets no input while disabled; the prompt does.
    seen().clear();
    // The point (5, 5) lies on the saver alone, while (50, 50) is inside the prompt, which starts
    // at (40, 40) and is 60 by 40. Two clicks therefore give one WM_LBUTTONDOWN.
    host.click(5, 5);
    host.click(50, 50);
    pump();
    expect_messages(seen_only({WM_LBUTTONDOWN}), {{WM_LBUTTONDOWN, any, any, prompt}});
}

} // namespace
} // namespace window_test
