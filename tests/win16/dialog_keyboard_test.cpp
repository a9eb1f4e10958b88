// The dialog manager's keyboard: Tab, the arrow keys in groups, Enter and
// the default button, Escape, mnemonics, WM_NEXTDLGCTL.
#include "dialog_fixture.h"

namespace dialog_test {
namespace {

// Plays keys into running modal dialogs and checks where the focus goes, which button has the
// default style and which messages arrive. Steps are queued on the host before the dialog runs; a
// key put in by one step is handled before the next, so its effect is read there. The handler
// catches the dialog's window on WM_INITDIALOG for the steps to use. The controls and the dialog
// procedure record their messages in one shared log, which is compared with tables after the
// dialog has ended, and a test that runs several dialogs clears it in between.
class KeyboardTest : public DialogTest {
  protected:
    // Runs the dialog; each key goes in after everything before it was
    // handled, and the focused control's id is taken after it.
    std::vector<int> focus_after(const Template& t, const std::vector<std::function<void()>>& keys,
                                 std::function<void(HWND)> init = {}) {
        HINSTANCE module = make_module({{1, t}});
        HWND dialog = 0;
        handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
            if (m == WM_INITDIALOG) {
                dialog = h;
                if (init)
                    init(h);
            }
            return std::nullopt;
        };
        std::vector<int> focus;
        // Taken before the first key, so the result has one entry more than keys: the focus the
        // dialog opened with.
        host.then([&] { focus.push_back(focus_id()); });
        for (const auto& press : keys) {
            host.then(press);
            host.then([&] { focus.push_back(focus_id()); });
        }
        host.then([&] { end(dialog, 0); });
        run(module, 1);
        return focus;
    }

    // Returns the key press as a step for later instead of pressing now. The arguments are
    // captured by value because the step runs after this call has returned.
    std::function<void()> key(uint16_t vk, unsigned modifiers = 0) {
        return [this, vk, modifiers] { host.key(vk, modifiers); };
    }

    // The low four bits of the style hold the button type, the same mask the test control uses.
    static DWORD button_type(HWND dialog, int id) {
        return GetWindowLong(GetDlgItem(dialog, id), GWL_STYLE) & 0x0F;
    }
};

constexpr unsigned shift = HostEvent::Shift;

TEST_F(KeyboardTest, TabAndShiftTabGoThroughTheVisibleEnabledTabStopsAndWrap) {
    Template t;
    t.style |= WS_VISIBLE;
    t.items = {
        {"TEDIT", "", WS_TABSTOP, 5, 5, 40, 12, 1},
        {"TSTATIC", "label", 0, 5, 20, 40, 10, 2},
        {"TBUTTON", "disabled", BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 5, 35, 40, 14, 3},
        {"TBUTTON", "B", BS_PUSHBUTTON | WS_TABSTOP, 5, 50, 40, 14, 4},
        {"TBUTTON", "hidden", BS_PUSHBUTTON | WS_TABSTOP, 5, 65, 40, 14, 5},
        {"TBUTTON", "C", BS_AUTOCHECKBOX | WS_TABSTOP, 5, 80, 40, 10, 6},
    };
    // Control 5 is hidden during WM_INITDIALOG, before the first focus is noted, so Tab has to
    // pass it like the disabled button.
    std::vector<int> got = focus_after(t,
                                       {key(VK_TAB), key(VK_TAB), key(VK_TAB), key(VK_TAB, shift),
                                        key(VK_TAB, shift), key(VK_TAB, shift)},
                                       [](HWND h) { ShowWindow(GetDlgItem(h, 5), SW_HIDE); });
    // Tab goes 1 to 4 past the static and the disabled button, 4 to 6 past the hidden one, then
    // wraps to 1. Shift+Tab takes the same way back: 6, 4, 1.
    EXPECT_EQ(got, (std::vector<int>{1, 4, 6, 1, 6, 4, 1}));
}

TEST_F(KeyboardTest, ArrowKeysMoveWithinTheGroupPastStaticsAndWrap) {
    Template t;
    t.style |= WS_VISIBLE;
    // A group runs from one WS_GROUP control to just before the next, so 1 to 4 form the first and
    // 5 and 6 the second. Controls 3 and 4 are no tab stops: only the arrow keys reach them, and
    // Tab from 3 goes straight to 5.
    t.items = {
        {"TBUTTON", "A", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 5, 5, 40, 10, 1},
        {"TSTATIC", "label", 0, 5, 20, 40, 10, 2},
        {"TBUTTON", "B", BS_AUTOCHECKBOX, 5, 35, 40, 10, 3},
        {"TBUTTON", "C", BS_AUTOCHECKBOX, 5, 50, 40, 10, 4},
        {"TEDIT", "", WS_GROUP | WS_TABSTOP, 5, 65, 40, 12, 5},
        {"TBUTTON", "D", BS_AUTOCHECKBOX, 5, 80, 40, 10, 6},
    };
    std::vector<int> got = focus_after(t, {key(VK_DOWN), key(VK_RIGHT), key(VK_DOWN), key(VK_UP),
                                           key(VK_LEFT), key(VK_TAB), key(VK_DOWN)});
    // The edit wants the arrow keys itself: Down reaches it, the focus stays.
    EXPECT_EQ(got, (std::vector<int>{1, 3, 4, 1, 4, 3, 5, 5}));
    // A single WM_KEYDOWN reaches a control: the dialog manager used up the other keys itself, but
    // the edit answers DLGC_WANTARROWS.
    expect_rows({WM_KEYDOWN}, {{5, WM_KEYDOWN, VK_DOWN}});
}

// The edit comes first and so has the focus when the dialog opens; Tab then visits OK (1), Cancel
// (2) and Help (3). OK is the only default button in the template.
Template default_dialog() {
    Template t;
    t.style |= WS_VISIBLE;
    t.items = {
        {"TEDIT", "", WS_TABSTOP, 5, 5, 40, 12, 10},
        {"TBUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 60, 40, 14, IDOK},
        {"TBUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 50, 60, 40, 14, IDCANCEL},
        {"TBUTTON", "Help", BS_PUSHBUTTON | WS_TABSTOP, 95, 60, 40, 14, 3},
    };
    return t;
}

TEST_F(KeyboardTest, EnterPressesTheDefaultButtonAndTheBorderFollowsDmSetDefIdAndTheFocus) {
    HINSTANCE module = make_module({{1, default_dialog()}});
    HWND dialog = 0;
    std::vector<std::string> borders; // the one button with BS_DEFPUSHBUTTON, after each step
    handler() = [&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<BOOL> {
        if (m == WM_INITDIALOG)
            dialog = h;
        if (m == WM_COMMAND)
            return TRUE; // no button ends the dialog here
        (void)w;
        return std::nullopt;
    };
    // Joins the ids of all buttons with the default style, so two at once would show as "12" and
    // none as an empty entry.
    auto border = [&] {
        std::string s;
        for (int id : {IDOK, IDCANCEL, 3})
            if (button_type(dialog, id) == BS_DEFPUSHBUTTON)
                s += std::to_string(id);
        borders.push_back(s);
    };
    host.then([&] {
        border();
        host.key(VK_RETURN); // focus in the edit: OK
    });
    host.then([&] {
        // The low word holds the default button's id; the high word, DC_HASDEFID, says that there
        // is one.
        EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
        // Sent, not posted, so the border has already moved when it is read on the next line.
        SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
        border();
        EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDCANCEL, DC_HASDEFID));
        host.key(VK_RETURN); // Cancel now
    });
    host.then([&] {
        host.key(VK_TAB);
        host.key(VK_TAB);
        host.key(VK_TAB); // to Help
    });
    host.then([&] {
        border(); // the focused push button has it while it has the focus
        host.key(VK_RETURN);
    });
    host.then([&] {
        host.key(VK_TAB); // back to the edit
    });
    // Away from the push buttons, the border returns to Cancel, the default set by DM_SETDEFID,
    // and not to the template's OK.
    host.then([&] {
        border();
        EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
        host.key(VK_RETURN); // a disabled default button is not pressed
    });
    host.then([&] { end(dialog, 0); });
    seen().clear();
    run(module, 1);
    EXPECT_EQ(borders, (std::vector<std::string>{"1", "2", "3", "2"}));
    // Enter was pressed four times, but there are three rows: the last press met the disabled
    // Cancel button. Naming dlg keeps out messages sent to other windows.
    expect_rows({WM_COMMAND},
                {{dlg, WM_COMMAND, IDOK}, {dlg, WM_COMMAND, IDCANCEL}, {dlg, WM_COMMAND, 3}},
                {dlg});
    // The old default loses the style before the new one gets it.
    expect_rows({BM_SETSTYLE}, {
                                   {IDOK, BM_SETSTYLE, BS_PUSHBUTTON},        // DM_SETDEFID
                                   {IDCANCEL, BM_SETSTYLE, BS_DEFPUSHBUTTON}, //
                                   {IDCANCEL, BM_SETSTYLE, BS_PUSHBUTTON},    // Tab to OK
                                   {IDOK, BM_SETSTYLE, BS_DEFPUSHBUTTON},     //
                                   {IDOK, BM_SETSTYLE, BS_PUSHBUTTON},        // Tab to Cancel
                                   {IDCANCEL, BM_SETSTYLE, BS_DEFPUSHBUTTON}, //
                                   {IDCANCEL, BM_SETSTYLE, BS_PUSHBUTTON},    // Tab to Help
                                   {3, BM_SETSTYLE, BS_DEFPUSHBUTTON},        //
                                   {3, BM_SETSTYLE, BS_PUSHBUTTON},           // Tab to the edit
                                   {IDCANCEL, BM_SETSTYLE, BS_DEFPUSHBUTTON}, //
                               });
}

TEST_F(KeyboardTest, EnterWithoutADefaultButtonSendsIdOkAndNotifiesWithTheButton) {
    Template t;
    t.style |= WS_VISIBLE;
    t.items = {{"TEDIT", "", WS_TABSTOP, 5, 5, 40, 12, 10}};
    HINSTANCE module = make_module({{1, t}});
    // No step ends this dialog. The default dialog procedure does so when IDOK arrives, which is
    // also why run returns IDOK.
    host.then([&] { host.key(VK_RETURN); });
    EXPECT_EQ(run(module, 1), IDOK);
    // No button stands behind this command, so the window half of lParam is 0.
    expect_rows({WM_COMMAND}, {{dlg, WM_COMMAND, IDOK, MAKELPARAM(0, BN_CLICKED)}}, {dlg});
}

TEST_F(KeyboardTest, EscapeAndCloseSendIdCancelUnlessTheCancelButtonIsDisabled) {
    Template with_cancel = default_dialog();
    Template without;
    without.style |= WS_VISIBLE;
    without.items = {{"TEDIT", "", WS_TABSTOP, 5, 5, 40, 12, 10}};
    HINSTANCE module = make_module({{1, with_cancel}, {2, without}});
    HWND dialog = 0;
    // Keeps the lParam of the latest IDCANCEL across the runs: the low word is the button's
    // handle, the high word the notification code.
    LPARAM cancel_notification = 0;
    handler() = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<BOOL> {
        if (m == WM_INITDIALOG)
            dialog = h;
        if (m == WM_COMMAND && w == IDCANCEL)
            cancel_notification = l;
        return std::nullopt;
    };
    host.then([&] { host.key(VK_ESCAPE); });
    EXPECT_EQ(run(module, 1), IDCANCEL);
    EXPECT_NE(LOWORD(cancel_notification), 0u); // the Cancel button
    EXPECT_EQ(HIWORD(cancel_notification), BN_CLICKED);

    host.then([&] { host.key(VK_ESCAPE); });
    EXPECT_EQ(run(module, 2), IDCANCEL);
    // Dialog 2 has no Cancel button, so the command is the same except that its handle is 0.
    EXPECT_EQ(cancel_notification, MAKELPARAM(0, BN_CLICKED));

    host.then([&] { PostMessage(dialog, WM_CLOSE, 0, 0); });
    EXPECT_EQ(run(module, 2), IDCANCEL);

    // Drops the commands of the earlier runs, so the empty table below speaks for the last run
    // alone.
    seen().clear();
    host.then([&] {
        EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
        host.key(VK_ESCAPE);
        PostMessage(dialog, WM_CLOSE, 0, 0);
    });
    host.then([&] { end(dialog, 5); });
    // Had Escape or WM_CLOSE got through, the dialog would have ended with IDCANCEL before the
    // step could end it with 5.
    EXPECT_EQ(run(module, 1), 5);
    expect_rows({WM_COMMAND}, {}, {dlg});
}

// Order matters here: a label's mnemonic leads to the control after it, so each edit directly
// follows its label. The disabled label has an enabled edit behind it, which shows that the
// label's own state decides.
Template mnemonic_dialog() {
    Template t;
    t.style |= WS_VISIBLE;
    t.items = {
        {"TSTATIC", "&Name:", 0, 5, 5, 30, 10, 1},
        {"TEDIT", "", WS_TABSTOP, 40, 5, 60, 12, 2},
        {"TBUTTON", "&Sound", BS_AUTOCHECKBOX | WS_TABSTOP, 5, 20, 60, 10, 3},
        {"TBUTTON", "&Help", BS_PUSHBUTTON | WS_TABSTOP, 5, 35, 40, 14, 4},
        {"TSTATIC", "&Disabled:", WS_DISABLED, 5, 55, 30, 10, 5},
        {"TEDIT", "", WS_TABSTOP, 40, 55, 60, 12, 6},
        {"TBUTTON", "Fish && &Chips", BS_AUTOCHECKBOX | WS_TABSTOP, 5, 70, 60, 10, 7},
        {"TBUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 85, 40, 14, IDOK},
    };
    return t;
}

TEST_F(KeyboardTest, MnemonicsWithAndWithoutAlt) {
    HINSTANCE module = make_module({{1, mnemonic_dialog()}});
    HWND dialog = 0;
    std::vector<std::string> states; // focus, Sound and Chips checks, edit 2's text
    handler() = [&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<BOOL> {
        if (m == WM_INITDIALOG)
            dialog = h;
        if (m == WM_COMMAND && w == 4)
            return TRUE; // Help does not end the dialog
        return std::nullopt;
    };
    // Writes the state as one string: "3 10 ''" means focus on 3, Sound checked, Chips not, and
    // edit 2 empty.
    auto state = [&] {
        char text[16] = {};
        GetDlgItemText(dialog, 2, text, sizeof text);
        states.push_back(std::to_string(focus_id()) + " " +
                         std::to_string(IsDlgButtonChecked(dialog, 3)) +
                         std::to_string(IsDlgButtonChecked(dialog, 7)) + " '" + text + "'");
    };
    // Upper and lower case both occur on purpose: 's' finds "&Sound" and 'c' finds "&Chips".
    const std::vector<std::function<void()>> presses = {
        [&] { host.alt('S'); },  // check box: toggled, focused
        [&] { host.type('s'); }, // the check box takes no characters: again
        [&] { host.alt('N'); },  // a label: the focus to the edit after it
        [&] { host.type('s'); }, // the edit takes the character
        [&] { host.alt('D'); },  // a disabled label does nothing
        [&] { host.alt('c'); },  // "&&" is an ampersand; the mnemonic is C
        [&] { host.alt('H'); },  // a push button: clicked
    };
    for (const auto& press : presses) {
        host.then(press);
        host.then(state);
    }
    host.then([&] { end(dialog, 0); });
    seen().clear();
    run(module, 1);
    // Alt+S checks Sound and the plain s unchecks it. Alt+N moves to edit 2, where the next s
    // becomes text. Alt+D changes nothing, Alt+C focuses and checks Chips, and Alt+H moves to
    // Help.
    EXPECT_EQ(states, (std::vector<std::string>{"3 10 ''", "3 00 ''", "2 00 ''", "2 00 's'",
                                                "2 00 's'", "7 01 's'", "4 01 's'"}));
    // Sound is clicked twice, Chips and Help once each. Moving the focus through a label sends no
    // command.
    expect_rows({WM_COMMAND},
                {{dlg, WM_COMMAND, 3, any},
                 {dlg, WM_COMMAND, 3, any},
                 {dlg, WM_COMMAND, 7, any},
                 {dlg, WM_COMMAND, 4, any}},
                {dlg});
}

TEST_F(KeyboardTest, NextDlgCtlByHandleAndByDirectionMovesTheDefaultBorderToo) {
    HINSTANCE module = make_module({{1, default_dialog()}});
    HWND dialog = 0;
    std::vector<std::string> got;
    handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (m == WM_INITDIALOG)
            dialog = h;
        return std::nullopt;
    };
    host.then([&] {
        // Writes the focused id, a slash, then the button types of OK and Cancel, where 1 is the
        // default style and 0 a plain push button.
        auto note = [&] {
            got.push_back(std::to_string(focus_id()) + "/" +
                          std::to_string(button_type(dialog, IDOK)) +
                          std::to_string(button_type(dialog, IDCANCEL)));
        };
        // With lParam 0, wParam is a direction: 0 for the next tab stop, anything else for the
        // previous one. The messages are sent, so one step can read each result at once.
        SendMessage(dialog, WM_NEXTDLGCTL, 0, 0); // next: OK
        note();
        SendMessage(dialog, WM_NEXTDLGCTL, 0, 0); // Cancel, which takes the border
        note();
        SendMessage(dialog, WM_NEXTDLGCTL, 1, 0); // previous: OK
        note();
        // A nonzero lParam turns wParam into the handle of the control to go to.
        SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, 10), 1); // the edit, by handle
        note();
        end(dialog, 0);
    });
    seen().clear();
    run(module, 1);
    // "2/01" is Cancel with both focus and border. In "10/10" the first 10 is the edit's id and
    // the second says that OK has the border again.
    EXPECT_EQ(got, (std::vector<std::string>{"1/10", "2/01", "1/10", "10/10"}));
    // Opening and moving to the edit by WM_NEXTDLGCTL select its text.
    expect_rows({EM_SETSEL},
                {{10, EM_SETSEL, 0, MAKELPARAM(0, -1)}, {10, EM_SETSEL, 0, MAKELPARAM(0, -1)}});
}

} // namespace
} // namespace dialog_test
