// The change-password dialog of the real zorvane, opened from its setup dialog
// and driven by scripts on the headless host.
#include "support/e2e_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using testing_support::call_of;
using testing_support::click;
using testing_support::count_calls;
using testing_support::count_changed;
using testing_support::item_handle;
using testing_support::key;
using testing_support::password_point;
using testing_support::pause;
using testing_support::Picture;
using testing_support::Point;
using testing_support::run_setup;
using testing_support::RunResult;
using testing_support::setup_handle;
using testing_support::setup_point;
using testing_support::shoot;
using testing_support::shot;
using testing_support::starts_with;
using testing_support::TempWindowsDir;
using testing_support::traced;
using testing_support::type;

constexpr int setup_exit = 1;

const Point password_help = password_point(84, 66);
const Point password_caption = password_point(20, -8);
const Point password_ok_top = password_point(10, 59);
const Point password_cancel_top = password_point(130, 59);

// From the setup dialog as it opens: check "&Password Protected" and press
// "&Set Password...".
const std::string open_unprotected = key("Alt+P") + key("Alt+S") + pause;
// The same when protection is already on.
const std::string open_protected = key("Alt+S") + pause;

const std::string protected_ini = "[ScreenSaver.Quivera]\nPWProtected=1\n";
const std::string secret_ini = "[ScreenSaver]\nPassword=SECREQ\n" + protected_ini;

// The calls of the trace from line `from` on that begin with one of the
// prefixes, in their order, without their results.
std::vector<std::string> calls(const RunResult& r, const std::vector<std::string>& prefixes,
                               size_t from = 0) {
    std::vector<std::string> picked;
    for (size_t i = from; i < r.trace.size(); ++i) {
        const std::string& line = r.trace[i];
        if (std::none_of(prefixes.begin(), prefixes.end(),
                         [&](const std::string& p) { return starts_with(line, p); }))
            continue;
        picked.push_back(call_of(line));
    }
    return picked;
}

// The trace line at index i, or "" past the end.
std::string line_at(const RunResult& r, int i) {
    return i >= 0 && i < static_cast<int>(r.trace.size()) ? r.trace[i] : "";
}

// The index of the first trace line from `from` on that is `line`, or -1.
int find_line(const RunResult& r, const std::string& line, int from = 0) {
    auto it = std::find(r.trace.begin() + from, r.trace.end(), line);
    return it == r.trace.end() ? -1 : static_cast<int>(it - r.trace.begin());
}

// Handles of the change-password dialog (the last one opened) and its controls.
struct PasswordDialog {
    std::string dlg, old_field, new_field, retype_field, ok, old_label, new_label, retype_label;
    size_t opened = 0; // the trace line where its WM_INITDIALOG began
};

PasswordDialog password_dialog(const RunResult& r) {
    PasswordDialog d;
    for (size_t i = 0; i < r.trace.size(); ++i)
        if (starts_with(r.trace[i], "GetDlgItem(") &&
            r.trace[i].find(", 104) = ") != std::string::npos) {
            d.dlg = r.trace[i].substr(11, r.trace[i].find(',') - 11);
            d.opened = i;
        }
    auto item = [&](int id) { return item_handle(r, d.dlg, id, d.opened); };
    d.old_field = item(104);
    d.new_field = item(105);
    d.retype_field = item(106);
    d.ok = item(1);
    d.old_label = item(100);
    d.new_label = item(101);
    d.retype_label = item(102);
    return d;
}

// The default push button has a frame two pixels thick.
bool looks_default(const Picture& p, Point top) {
    return p.pixel(top.x, top.y) == 0x000000 && p.pixel(top.x, top.y + 1) == 0x000000;
}

const std::string mismatch_box =
    ", \"The values for New Password and Retype New Password do not match.\\n\\nTry again.\", "
    "\"Change Password\", 16) = 1";
const std::string wrong_old_box = ", \"The value for Old Password is not correct.\\n\\nCheck "
                                  "your screen-saver password, and then try again.\", "
                                  "\"Change Password\", 16) = 1";
const std::string no_help_box =
    ", \"Not enough memory to start Help.\\n\\nQuit one or more applications to increase "
    "available memory, and then try again.\", \"Quivera\", 0) = 1";
const std::string not_saved_box = ", \"The password could not be saved.\\n\\nCheck that your "
                                  "settings folder can be written to, and then try again.\", "
                                  "\"Change Password\", 16) = 1";

// With no password stored only New and Retype are open, and Cancel is the
// default button until New holds text.
TEST(ChangePassword, SettingModeOpensForNewAndMovesTheDefault) {
    TempWindowsDir dir;
    RunResult r =
        run_setup(dir, open_unprotected + shoot(dir, "open.png") + type("a") +
                           shoot(dir, "typed.png") + key("BackSpace") + shoot(dir, "cleared.png") +
                           key("Return") + pause + key("Escape"));
    EXPECT_EQ(r.exit_code, setup_exit);
    PasswordDialog d = password_dialog(r);
    std::string new_text = "GetDlgItemText(" + d.dlg + ", 105, \"***\", 21) = ";
    std::vector<std::string> seen =
        calls(r, {"EnableWindow(", "SendMessage(" + d.dlg + ","}, d.opened);
    std::vector<std::string> expected = {
        "EnableWindow(" + d.old_field + ", 0)",
        "EnableWindow(" + d.old_label + ", 0)",
        "SendMessage(" + d.dlg + ", 1025, 2, 0)",
        "EnableWindow(" + d.ok + ", 0)",
    };
    ASSERT_GE(seen.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 4), expected);
    std::vector<std::string> focus = calls(r, {"SetFocus("});
    ASSERT_FALSE(focus.empty());
    EXPECT_EQ(focus.front(), "SetFocus(" + d.new_field + ")");

    // The typed character went to New: OK becomes enabled and the default.
    int typed = find_line(r, new_text + "1");
    ASSERT_GE(typed, 0);
    EXPECT_EQ(line_at(r, typed + 1), "SendMessage(" + d.dlg + ", 1025, 1, 0) = 1");
    EXPECT_EQ(line_at(r, typed + 2), "EnableWindow(" + d.ok + ", 1) = 1");
    // BackSpace emptied it: Cancel is the default again and OK greyed.
    int emptied = find_line(r, new_text + "0", typed);
    ASSERT_GE(emptied, 0);
    EXPECT_EQ(line_at(r, emptied + 1), "SendMessage(" + d.dlg + ", 1025, 2, 0) = 1");
    EXPECT_EQ(line_at(r, emptied + 2), "EnableWindow(" + d.ok + ", 0) = 0");

    // So Return pressed Cancel: nothing is written.
    EXPECT_TRUE(traced(r, "EndDialog(" + d.dlg + ", 0)"));
    EXPECT_EQ(count_calls(r, "WritePrivateProfileString("), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("control.ini")));

    Picture open = shot(dir, "open.png"), typed_shot = shot(dir, "typed.png"),
            cleared = shot(dir, "cleared.png");
    EXPECT_FALSE(looks_default(open, password_ok_top));
    EXPECT_TRUE(looks_default(open, password_cancel_top));
    EXPECT_TRUE(looks_default(typed_shot, password_ok_top));
    EXPECT_FALSE(looks_default(typed_shot, password_cancel_top));
    EXPECT_FALSE(looks_default(cleared, password_ok_top));
    EXPECT_TRUE(looks_default(cleared, password_cancel_top));
}

// What New and Retype hold when OK is pressed, and what is stored.
TEST(ChangePassword, SettingModeStoresTheEncodedPassword) {
    const struct {
        const char* name;
        std::string entry;
    } cases[] = {
        {"the same text twice", type("secret") + key("Tab") + type("secret")},
        {"texts that differ only in case", type("secret") + key("Tab") + type("SECRET")},
        {"typed in mixed case", type("SeCrEt") + key("Tab") + type("sEcReT")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempWindowsDir dir;
        RunResult r =
            run_setup(dir, open_unprotected + c.entry + key("Return") + pause + key("Escape"));
        EXPECT_EQ(r.exit_code, setup_exit);
        EXPECT_TRUE(traced(r, "EndDialog(" + password_dialog(r).dlg + ", 1)"));
        EXPECT_EQ(count_calls(r, "MessageBox("), 0);
        // Cancel in the setup dialog keeps the password, not the check box.
        EXPECT_EQ(dir.read("control.ini"), "[ScreenSaver]\nPassword=SECREQ\n");
    }
}

TEST(ChangePassword, MismatchSaysSoAndClearsBothFields) {
    TempWindowsDir dir;
    RunResult r =
        run_setup(dir, open_unprotected + type("secret") + key("Tab") + type("secreX") +
                           key("Return") + pause + key("Return") + pause + type("secret") +
                           key("Tab") + type("secret") + key("Return") + pause + key("Escape"));
    PasswordDialog d = password_dialog(r);
    EXPECT_TRUE(traced(r, "MessageBox(" + d.dlg + mismatch_box));
    std::vector<std::string> steps =
        calls(r, {"MessageBox(", "SetDlgItemText(", "SetFocus(", "EndDialog(" + d.dlg + ","});
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "SetFocus(" + d.new_field + ")",
                         "MessageBox(" + d.dlg + mismatch_box.substr(0, mismatch_box.size() - 4),
                         "SetDlgItemText(" + d.dlg + ", 105, \"***\")",
                         "SetDlgItemText(" + d.dlg + ", 106, \"***\")",
                         "SetFocus(" + d.new_field + ")",
                         "EndDialog(" + d.dlg + ", 1)",
                     }));
    // Typing again started in an empty New field.
    EXPECT_EQ(dir.read("control.ini"), "[ScreenSaver]\nPassword=SECREQ\n");
}

// With a password stored, only Old is open until it holds text; a wrong old
// password clears all three fields, the right one is taken in any case.
TEST(ChangePassword, ChangingModeWantsTheOldPassword) {
    TempWindowsDir dir;
    dir.write("control.ini", secret_ini);
    RunResult r = run_setup(dir, open_protected + key("Return") + pause + key("Return") +
                                     type("wrong") + key("Return") + pause + key("Return") +
                                     type("SeCrEt") + key("Tab") + type("other") + key("Tab") +
                                     type("OTHER") + key("Return") + pause + key("Space"));
    EXPECT_EQ(r.exit_code, setup_exit);
    PasswordDialog d = password_dialog(r);
    std::vector<std::string> opening = calls(r, {"EnableWindow("}, d.opened);
    std::vector<std::string> expected = {
        "EnableWindow(" + d.new_field + ", 0)",
        "EnableWindow(" + d.new_label + ", 0)",
        "EnableWindow(" + d.retype_field + ", 0)",
        "EnableWindow(" + d.retype_label + ", 0)",
    };
    ASSERT_GE(opening.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(opening.begin(), opening.begin() + 4), expected);
    std::vector<std::string> focus = calls(r, {"SetFocus("});
    ASSERT_FALSE(focus.empty());
    EXPECT_EQ(focus.front(), "SetFocus(" + d.old_field + ")");
    // OK stays enabled throughout.
    EXPECT_EQ(count_calls(r, "EnableWindow(" + d.ok + ", 0)"), 0);

    // Both wrong attempts, the empty one and "wrong", clear New, Retype and Old.
    EXPECT_EQ(count_calls(r, "MessageBox(" + d.dlg + wrong_old_box), 2);
    std::vector<std::string> clearing = calls(r, {"SetDlgItemText(", "SetFocus("});
    std::vector<std::string> once = {
        "SetDlgItemText(" + d.dlg + ", 105, \"***\")",
        "SetDlgItemText(" + d.dlg + ", 106, \"***\")",
        "SetDlgItemText(" + d.dlg + ", 104, \"***\")",
        "SetFocus(" + d.old_field + ")",
    };
    std::vector<std::string> twice = {"SetFocus(" + d.old_field + ")"};
    twice.insert(twice.end(), once.begin(), once.end());
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(clearing, twice);

    EXPECT_TRUE(traced(r, "EndDialog(" + d.dlg + ", 1)"));
    // Space pressed OK of the setup dialog, where the focus went.
    EXPECT_TRUE(traced(r, "EndDialog(" + setup_handle(r) + ", 1)"));
    char stored[64];
    GetPrivateProfileString("ScreenSaver", "Password", "", stored, sizeof(stored), "control.ini");
    EXPECT_EQ(std::string(stored).size(), 5u);
    EXPECT_NE(std::string(stored), "SECREQ");

    // The new password opens the dialog the next time; empty New and Retype
    // then clear it.
    r = run_setup(dir, open_protected + type("oThEr") + key("Return") + pause + key("Escape"));
    EXPECT_EQ(count_calls(r, "MessageBox("), 0);
    EXPECT_TRUE(traced(r, "EndDialog(" + password_dialog(r).dlg + ", 1)"));
    GetPrivateProfileString("ScreenSaver", "Password", "<none>", stored, sizeof(stored),
                            "control.ini");
    EXPECT_STREQ(stored, "");

    // An empty value is no password: the dialog opens to set one.
    r = run_setup(dir, open_protected + key("Escape") + pause + key("Escape"));
    d = password_dialog(r);
    EXPECT_TRUE(traced(r, "EnableWindow(" + d.old_field + ", 0) = 0"));
}

// Each field takes 20 characters: New and Retype that differ only after
// them match, and the longer old password is read as its first 20.
TEST(ChangePassword, FieldsTakeTwentyCharacters) {
    const std::string long_text = "abcdefghijklmnopqrstuvwxy";
    TempWindowsDir dir;
    dir.write("control.ini", protected_ini);
    RunResult r = run_setup(dir, open_protected + type(long_text) + key("Tab") +
                                     type("ABCDEFGHIJKLMNOPQRSTVWXYZ") + key("Return") + pause +
                                     key("Escape"));
    EXPECT_EQ(count_calls(r, "MessageBox("), 0);
    char stored[64];
    GetPrivateProfileString("ScreenSaver", "Password", "", stored, sizeof(stored), "control.ini");
    EXPECT_EQ(std::string(stored).size(), 20u);

    r = run_setup(dir,
                  open_protected + type(long_text + "z") + key("Return") + pause + key("Escape"));
    EXPECT_EQ(count_calls(r, "MessageBox("), 0);
    EXPECT_TRUE(traced(r, "EndDialog(" + password_dialog(r).dlg + ", 1)"));
}

// However the change-password dialog ends, the focus moves to OK of the setup
// dialog, so Space then presses OK.
TEST(ChangePassword, FocusGoesToOkOfTheSetupDialog) {
    const struct {
        const char* name;
        std::string end;
    } ends[] = {
        {"Cancel", key("Escape")},
        {"OK", type("secret") + key("Tab") + type("secret") + key("Return")},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.name);
        TempWindowsDir dir;
        RunResult r = run_setup(dir, open_unprotected + end.end + pause + key("Space"));
        EXPECT_EQ(r.exit_code, setup_exit);
        std::string setup = setup_handle(r);
        int closed = find_line(r, "FreeProcInstance(DLGCHANGEPASSWORD)");
        ASSERT_GE(closed, 0);
        EXPECT_EQ(line_at(r, closed + 1),
                  "SendMessage(" + setup + ", 40, " + item_handle(r, setup, 1) + ", 1) = 0");
        EXPECT_TRUE(traced(r, "EndDialog(" + setup + ", 1)"));
        EXPECT_NE(dir.read("control.ini").find("PWProtected=1\n"), std::string::npos);
    }
}

// The Help button, its mnemonic and F1 open control.hlp at context 9000; once
// help started, the dialog's end by OK or by Cancel closes it.
TEST(ChangePassword, HelpOpensThePasswordTopic) {
    const struct {
        const char* name;
        std::string trigger;
    } triggers[] = {
        {"the Help button", click(password_help)},
        {"Alt+H", key("Alt+H")},
        {"F1 in New", key("F1")},
    };
    // The right side of the screen holds only the desktop, and the help
    // window while it is open.
    const Point right_from{450, 0}, right_to{640, 480};
    for (const auto& trigger : triggers) {
        SCOPED_TRACE(trigger.name);
        TempWindowsDir dir;
        RunResult r =
            run_setup(dir, open_unprotected + shoot(dir, "before.png") + trigger.trigger + pause +
                               shoot(dir, "help.png") + click(password_caption) + key("Escape") +
                               pause + shoot(dir, "after.png") + key("Escape"));
        EXPECT_EQ(r.exit_code, setup_exit);
        PasswordDialog d = password_dialog(r);
        EXPECT_EQ(count_calls(r, "WinHelp("), 2);
        EXPECT_TRUE(traced(r, "WinHelp(" + d.dlg + ", \"control.hlp\", 1, 9000) = 1"));
        int ended = find_line(r, "EndDialog(" + d.dlg + ", 0)");
        ASSERT_GE(ended, 0);
        EXPECT_EQ(line_at(r, ended + 1), "WinHelp(" + d.dlg + ", \"control.hlp\", 2, 0) = 1");

        Picture before = shot(dir, "before.png");
        EXPECT_GT(count_changed(before, shot(dir, "help.png"), right_from, right_to), 20000);
        EXPECT_EQ(count_changed(before, shot(dir, "after.png"), right_from, right_to), 0);
    }

    // After OK, and at every later end of the dialog in the same run.
    TempWindowsDir dir;
    RunResult r =
        run_setup(dir, open_unprotected + key("F1") + pause + click(password_caption) +
                           type("secret") + key("Tab") + type("secret") + key("Return") + pause +
                           key("Alt+S") + pause + key("Escape") + pause + key("Escape"));
    EXPECT_EQ(r.exit_code, setup_exit);
    std::vector<std::string> help = calls(r, {"WinHelp(", "EndDialog("});
    PasswordDialog d = password_dialog(r);
    std::string first = help.size() > 1 ? help[0].substr(8, help[0].find(',') - 8) : "?";
    EXPECT_EQ(help, (std::vector<std::string>{
                        "WinHelp(" + first + ", \"control.hlp\", 1, 9000)",
                        "EndDialog(" + first + ", 1)",
                        "WinHelp(" + first + ", \"control.hlp\", 2, 0)",
                        "EndDialog(" + d.dlg + ", 0)",
                        "WinHelp(" + d.dlg + ", \"control.hlp\", 2, 0)",
                        "EndDialog(" + setup_handle(r) + ", 0)",
                    }));
    EXPECT_EQ(dir.read("control.ini"), "[ScreenSaver]\nPassword=SECREQ\n");
}

// Help that cannot start is reported, the dialog stays open and usable, and
// no HELP_QUIT follows.
TEST(ChangePassword, HelpThatFailsIsReported) {
    TempWindowsDir dir;
    RunResult r =
        run_setup(dir,
                  open_unprotected + key("F1") + pause + shoot(dir, "box.png") + key("Return") +
                      pause + key("F1") + pause + key("Return") + pause + type("secret") +
                      key("Tab") + type("secret") + key("Return") + pause + key("Escape"),
                  {{"WIN16_FAIL", "WinHelp"}});
    EXPECT_EQ(r.exit_code, setup_exit);
    PasswordDialog d = password_dialog(r);
    EXPECT_EQ(count_calls(r, "WinHelp(" + d.dlg + ", \"control.hlp\", 1, 9000) = 0"), 2);
    EXPECT_EQ(count_calls(r, "MessageBox(" + d.dlg + no_help_box), 2);
    EXPECT_EQ(count_calls(r, "WinHelp(" + d.dlg + ", \"control.hlp\", 2, 0)"), 0);
    EXPECT_TRUE(traced(r, "EndDialog(" + d.dlg + ", 1)"));
    EXPECT_EQ(dir.read("control.ini"), "[ScreenSaver]\nPassword=SECREQ\n");
    // The message box, not the dialog, is active.
    EXPECT_NE(shot(dir, "box.png").pixel(password_caption.x, password_caption.y), 0x000080u);
}

// A password that cannot be written is reported; the dialog stays open with
// what was typed, so OK can try again.
TEST(ChangePassword, FailedWriteSaysSoAndKeepsTheDialogOpen) {
    const std::string entry = type("secret") + key("Tab") + type("secret") + key("Return") + pause;
    {
        TempWindowsDir dir;
        RunResult r =
            run_setup(dir,
                      open_unprotected + entry + shoot(dir, "box.png") + key("Return") + pause +
                          shoot(dir, "after.png") + key("Return") + pause + key("Escape"),
                      {{"WIN16_FAIL", "WritePrivateProfileString#1"}});
        EXPECT_EQ(r.exit_code, setup_exit);
        PasswordDialog d = password_dialog(r);
        EXPECT_EQ(calls(r, {"MessageBox(", "EndDialog(" + d.dlg + ","}),
                  (std::vector<std::string>{
                      "MessageBox(" + d.dlg + not_saved_box.substr(0, not_saved_box.size() - 4),
                      "EndDialog(" + d.dlg + ", 1)",
                  }));
        EXPECT_TRUE(traced(r, "MessageBox(" + d.dlg + not_saved_box));
        EXPECT_NE(shot(dir, "box.png").pixel(password_caption.x, password_caption.y), 0x000080u);
        EXPECT_EQ(shot(dir, "after.png").pixel(password_caption.x, password_caption.y), 0x000080u);
        EXPECT_EQ(dir.read("control.ini"), "[ScreenSaver]\nPassword=SECREQ\n");
    }
    TempWindowsDir dir;
    RunResult r = run_setup(dir,
                            open_unprotected + entry + key("Return") + pause + key("Escape") +
                                pause + key("Escape"),
                            {{"WIN16_FAIL", "WritePrivateProfileString"}});
    EXPECT_EQ(r.exit_code, setup_exit);
    EXPECT_TRUE(traced(r, "EndDialog(" + password_dialog(r).dlg + ", 0)"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("control.ini")));
}

// Once the change-password dialog has gone, the setup dialog's controls under
// it are drawn again as they were.
TEST(ChangePassword, SetupDialogIsRepaintedWhereTheDialogWas) {
    TempWindowsDir dir;
    run_setup(dir, key("Alt+P") + pause + shoot(dir, "before.png") + key("Alt+S") + pause +
                       key("Escape") + pause + shoot(dir, "after.png") + key("Escape"));
    // The "Shape Options" group, where no focus or default button changes.
    EXPECT_EQ(count_changed(shot(dir, "before.png"), shot(dir, "after.png"), setup_point(4, 5),
                            setup_point(152, 83)),
              0);
}

} // namespace
