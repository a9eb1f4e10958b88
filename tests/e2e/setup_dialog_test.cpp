// The setup dialog of the real zorvane, driven by scripts on the headless host.
#include "support/e2e_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::click;
using testing_support::count_calls;
using testing_support::count_changed;
using testing_support::item_handle;
using testing_support::key;
using testing_support::Picture;
using testing_support::Point;
using testing_support::run_setup;
using testing_support::RunResult;
using testing_support::setup_handle;
using testing_support::setup_point;
using testing_support::shoot;
using testing_support::shot;
using testing_support::TempWindowsDir;
using testing_support::traced;
using testing_support::type;

// The exit code is the same whether OK or Cancel ended the dialog, so it only proves a normal end.
// Tests that must tell the two apart look at the EndDialog result in the trace instead: 1 for OK,
// 0 for Cancel.
constexpr int setup_exit = 1;

// The spin bars of lines 1..3 stand at x 54, y 23/44/65, 9 by 17 units.
Point spin_arrow(int line, bool up) {
    int top = 23 + 21 * (line - 1);
    // A bar is 17 units high, so its halves meet at 8.5. Offsets 4 and 13 fall near the middle of
    // the upper and the lower half, and x 58 is about the middle of 54 to 63.
    return setup_point(58, up ? top + 4 : top + 13);
}

const Point ok_button = setup_point(187, 16);
const Point help_button = setup_point(187, 52);
const Point cancel_button = setup_point(187, 34);

// Tab stops counted from "Sound", where the focus starts, while
// "&Set Password..." is disabled and so skipped.
constexpr int count_stop[3] = {5, 7, 9};
// Each list comes one stop after the count of its line, so two Tabs lead from a count to the next
// count, or from a list to the next list. The cases below rely on that step of 2.
constexpr int list_stop[3] = {6, 8, 10};

// The initial values are what the dialog shows and saves when nothing is stored. Tests therefore
// name only the fields that differ, and a changed default must be changed here too, or most
// comparisons with ini_text fail.
struct Settings {
    std::array<int, 3> lines{15, 15, 15};
    std::array<std::string, 3> colours{"255 255 255", "255 255 255", "255 255 255"};
    int sound = 0;
    int clear_screen = 0;
    int protect = 0;
};

// The saver's section as SaveSettings writes it, key by key in its order.
std::string ini_text(const Settings& s) {
    // The text is compared with the whole file, so the order of keys, the spelling and the final
    // line break all matter. Keys are numbered from 1: lines[0] = 15 becomes "Line1=15".
    std::string text = "[ScreenSaver.Quivera]\n";
    for (int i = 0; i < 3; ++i)
        text += "Line" + std::to_string(i + 1) + "=" + std::to_string(s.lines[i]) + "\n";
    for (int i = 0; i < 3; ++i)
        text += "Colour" + std::to_string(i + 1) + "=" + s.colours[i] + "\n";
    text += "Sound=" + std::to_string(s.sound) + "\n";
    text += "ClearScreen=" + std::to_string(s.clear_screen) + "\n";
    text += "PWProtected=" + std::to_string(s.protect) + "\n";
    return text;
}

// How many pixels of the rectangle [from, to) have the colour.
int count_colour(const Picture& p, Point from, Point to, uint32_t colour) {
    // The comparison yields 0 or 1, which is added up. The row to.y and the column to.x are left
    // out, so an empty rectangle counts 0.
    int n = 0;
    for (int y = from.y; y < to.y; ++y)
        for (int x = from.x; x < to.x; ++x)
            n += p.pixel(x, y) == colour;
    return n;
}

// Black is the text colour of an enabled control and grey that of a disabled one. Counting both
// inside a button's face tells its state from the picture alone, apart from what the trace claims.
constexpr uint32_t black = 0x000000;
constexpr uint32_t grey = 0x808080;

// The face of "&Set Password..." inside its frame, where its text stands.
const Point set_password_from = setup_point(89, 94);
// The corners must stay inside the frame: the tests expect exactly 0 black pixels while the button
// is greyed, so anything black besides the text would break them.
const Point set_password_to = setup_point(145, 106);

TEST(SetupDialog, OpensWithTheDefaultsAndOkWritesThem) {
    TempWindowsDir dir;
    // The picture has to come before Return, because Return presses OK and ends the dialog.
    RunResult r = run_setup(dir, shoot(dir, "open.png") + key("Return"));
    EXPECT_EQ(r.exit_code, setup_exit);
    std::string dlg = setup_handle(r);
    for (const char* edit : {"1006", "1008", "1010"})
        EXPECT_TRUE(traced(r, "SetDlgItemInt(" + dlg + ", " + edit + ", 15, 0)")) << edit;
    // Message 1037 picks a row by its text and answers with the row's index, and 1031 asks which
    // row is selected. Checking both shows that the row was found and that it stayed selected;
    // "Bright White" is row 16.
    for (const char* list : {"1011", "1012", "1014"}) {
        EXPECT_TRUE(traced(r, "SendDlgItemMessage(" + dlg + ", " + list +
                                  ", 1037, 1, \"Bright White\") = 16"))
            << list;
        EXPECT_TRUE(traced(r, "SendDlgItemMessage(" + dlg + ", " + list + ", 1031, 0, 0) = 16"))
            << list;
    }
    for (const char* box : {"106", "1017", "108"})
        EXPECT_TRUE(traced(r, "SendDlgItemMessage(" + dlg + ", " + box + ", 1025, 0, 0) = 0"))
            << box;
    // EnableWindow returns whether the window was disabled before the call. The 0 after the equals
    // sign thus says that the button was still enabled until this call greyed it.
    EXPECT_TRUE(traced(r, "EnableWindow(" + item_handle(r, dlg, 109) + ", 0) = 0"));

    // "&Set Password..." is drawn greyed.
    Picture open = shot(dir, "open.png");
    EXPECT_EQ(count_colour(open, set_password_from, set_password_to, black), 0);
    EXPECT_GT(count_colour(open, set_password_from, set_password_to, grey), 50);

    // Spelled out in full rather than built with ini_text, so that the format itself is pinned
    // down once, independently of the helper the other tests compare with.
    EXPECT_EQ(dir.read("control.ini"), "[ScreenSaver.Quivera]\n"
                                       "Line1=15\n"
                                       "Line2=15\n"
                                       "Line3=15\n"
                                       "Colour1=255 255 255\n"
                                       "Colour2=255 255 255\n"
                                       "Colour3=255 255 255\n"
                                       "Sound=0\n"
                                       "ClearScreen=0\n"
                                       "PWProtected=0\n");
}

TEST(SetupDialog, CancelWritesNothing) {
    {
        // With no file stored, even an empty control.ini would be a trace of the cancelled
        // changes, so the test asks whether the file exists and not what it holds.
        TempWindowsDir dir;
        RunResult r = run_setup(dir, key("Space") + key("Alt+P") + type("x") + key("Escape"));
        EXPECT_EQ(r.exit_code, setup_exit);
        EXPECT_FALSE(std::filesystem::exists(dir.file("control.ini")));
    }
    // The counts differ from the default 15 and from each other, so a file overwritten with
    // defaults or with mixed-up lines would show.
    const Settings stored{.lines = {3, 4, 5}, .sound = 1, .protect = 1};
    const struct {
        const char* name;
        std::string cancel;
    } ways[] = {
        {"Escape", key("Escape")},
        {"the Cancel button", click(cancel_button)},
        {"Close from the system menu", key("Alt+F4")},
        // Alt+P left the focus on Password Protected, next after Cancel now.
        {"Space on Cancel", key("Shift+Tab") + key("Space")},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        TempWindowsDir dir;
        dir.write("control.ini", ini_text(stored));
        RunResult r = run_setup(dir, key("Tab", list_stop[0]) + key("Home") +
                                         click(spin_arrow(1, true)) + key("Alt+P") + way.cancel);
        EXPECT_EQ(r.exit_code, setup_exit);
        EXPECT_TRUE(traced(r, "EndDialog(" + setup_handle(r) + ", 0)"));
        // Comparing the file alone would miss a write that stored the same values again; the count
        // of calls catches that.
        EXPECT_EQ(count_calls(r, "WritePrivateProfileString("), 0);
        EXPECT_EQ(dir.read("control.ini"), ini_text(stored));
    }
}

// Settings made with the keyboard and the spin arrows, and what OK writes.
TEST(SetupDialog, OkWritesWhatWasSet) {
    Settings stored_limits;
    stored_limits.lines = {0, 40, 15};
    Settings stored_flags;
    stored_flags.sound = stored_flags.clear_screen = stored_flags.protect = 1;

    const struct {
        const char* name;
        std::optional<Settings> stored;
        std::string steps;
        Settings written;
    } cases[] = {
        {"Space on the first tab stop checks Sound", {}, key("Space"), {.sound = 1}},
        {"Shift+Tab from Sound wraps to Clear Screen",
         {},
         key("Shift+Tab") + key("Space"),
         {.clear_screen = 1}},
        {"three tab stops lead past the disabled Set Password to Password Protected",
         {},
         key("Tab", 3) + key("Space"),
         {.protect = 1}},
        {"P on a button is the mnemonic of Password Protected", {}, key("P"), {.protect = 1}},
        {"Alt+P reaches Password Protected from an edit",
         {},
         key("Tab", count_stop[0]) + key("Alt+P"),
         {.protect = 1}},
        {"Space clears what was stored as set",
         stored_flags,
         key("Space"),
         {.clear_screen = 1, .protect = 1}},
        {"counts typed into the three edits",
         {},
         key("Tab", count_stop[0]) + type("0") + key("Tab", 2) + type("40") + key("Tab", 2) +
             type(" 7 "),
         {.lines = {0, 40, 7}}},
        {"numbers beyond 0..40 are held to it",
         {},
         key("Tab", count_stop[0]) + type("99") + key("Tab", 2) + type("-5") + key("Tab", 2) +
             type("99999"),
         {.lines = {40, 0, 40}}},
        {"a number too negative for 16 bits gives 0",
         {},
         key("Tab", count_stop[0]) + type("-99999"),
         {.lines = {0, 15, 15}}},
        {"a text that is no number keeps the count held, also one the spin stepped",
         {},
         click(spin_arrow(1, true)) + key("Tab", count_stop[0]) + type("abc") + key("Tab", 2) +
             type("P") + key("Tab", 2) + type("1 2"),
         {.lines = {16, 15, 15}}},
        {"the spin steps the held count, not the typed text",
         {},
         key("Tab", count_stop[0]) + type("25") + click(spin_arrow(1, true)) +
             click(spin_arrow(2, false)) + click(spin_arrow(3, true)) + click(spin_arrow(3, true)),
         {.lines = {16, 14, 17}}},
        {"the spin stops at 0 and at 40",
         stored_limits,
         click(spin_arrow(1, false)) + click(spin_arrow(1, true)) + click(spin_arrow(2, true)) +
             click(spin_arrow(2, false)) + click(spin_arrow(3, false)) +
             click(spin_arrow(3, false)),
         {.lines = {1, 39, 13}}},
        {"colours chosen with Home and with first letters",
         {},
         key("Tab", list_stop[0]) + key("Home") + key("Tab", 2) + key("S") + key("Tab", 2) +
             key("W"),
         {.colours = {"0 0 0", "65535 65535 65535", "225 225 225"}}},
        {"colours chosen with the arrow keys",
         {},
         key("Tab", list_stop[0]) + key("Up") + key("Tab", 2) + key("Down") + key("Tab", 2) +
             key("Up", 7) + key("Down"),
         {.colours = {"255 255 0", "255 255 255", "0 0 225"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempWindowsDir dir;
        if (c.stored)
            dir.write("control.ini", ini_text(*c.stored));
        // Return ends each case from wherever its steps left the focus, be it a check box, an edit
        // or a list, so it also has to work as OK from there.
        RunResult r = run_setup(dir, c.steps + key("Return"));
        EXPECT_EQ(r.exit_code, setup_exit);
        EXPECT_TRUE(traced(r, "EndDialog(" + setup_handle(r) + ", 1)"));
        // Comparing the whole file also catches a step that changed a setting it should have left
        // alone.
        EXPECT_EQ(dir.read("control.ini"), ini_text(c.written));
    }
}

// A stored triple selects every row that has it; one that no row has leaves
// the list empty, and OK writes it back as it was.
TEST(SetupDialog, StoredColoursSelectTheirRows) {
    // The first case shows a stored triple changing form: "-1 -1 -1" selects the same row as
    // "65535 65535 65535", since -1 and 65535 are the same 16 bits, and OK writes the unsigned
    // form. Index -1 stands for no selection.
    const struct {
        std::array<std::string, 3> stored;
        std::array<const char*, 3> row; // nullptr: no row selected
        std::array<int, 3> index;
        std::array<std::string, 3> written;
    } cases[] = {
        {{"10 20 30", "-1 -1 -1", "65535 65535 65535"},
         {nullptr, "Shifting Colours", "Shifting Colours"},
         {-1, 1, 1},
         {"10 20 30", "65535 65535 65535", "65535 65535 65535"}},
        {{"0 0 0", "225 225 225", "0 0 225"},
         {"Random Colours", "White", "Bright Blue"},
         {0, 8, 10},
         {"0 0 0", "225 225 225", "0 0 225"}},
    };
    const char* lists[] = {"1011", "1012", "1014"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored[0]);
        TempWindowsDir dir;
        dir.write("control.ini", ini_text({.colours = c.stored}));
        RunResult r = run_setup(dir, shoot(dir, "open.png") + key("Return"));
        std::string dlg = setup_handle(r);
        for (int i = 0; i < 3; ++i) {
            // Left open after the last comma, so it can be completed with a row's name, or used as
            // it is to count attempts to select any row at all.
            std::string select = "SendDlgItemMessage(" + dlg + ", " + lists[i] + ", 1037, 1, ";
            if (c.row[i])
                EXPECT_TRUE(
                    traced(r, select + "\"" + c.row[i] + "\") = " + std::to_string(c.index[i])))
                    << lists[i];
            else
                EXPECT_EQ(count_calls(r, select), 0) << lists[i];
            // Asked for in both cases: a list without a matching row must report -1, and not row
            // 0, which is a real choice ("Random Colours").
            EXPECT_TRUE(traced(r, "SendDlgItemMessage(" + dlg + ", " + lists[i] +
                                      ", 1031, 0, 0) = " + std::to_string(c.index[i])))
                << lists[i];
        }
        EXPECT_EQ(dir.read("control.ini"), ini_text({.colours = c.written}));

        // An unselected list shows no text: its face is all white.
        Picture open = shot(dir, "open.png");
        // The rectangle covers the face of the first list only, so the picture is checked against
        // row[0] alone.
        int text = count_colour(open, setup_point(71, 28), setup_point(138, 36), black);
        if (c.row[0])
            EXPECT_GT(text, 20);
        else
            EXPECT_EQ(text, 0);
    }
}

// "&Password Protected" enables and disables "&Set Password..." at once, and
// the flag reaches the file only with OK.
TEST(SetupDialog, PasswordProtectedSwitchesSetPasswordAtOnce) {
    TempWindowsDir dir;
    Settings stored{.protect = 1};
    dir.write("control.ini", ini_text(stored));
    // Starts with protection on. Alt+P clears it, Alt+S and S then meet a disabled button, P sets
    // it again, and the last S opens the password dialog. The first Escape closes that dialog and
    // the second cancels the setup. The pauses give the password dialog time to open and to close.
    RunResult r =
        run_setup(dir, shoot(dir, "on.png") + key("Alt+P") + shoot(dir, "off.png") + key("Alt+S") +
                           key("S") + "wait 100\n" + key("P") + shoot(dir, "again.png") + key("S") +
                           "wait 100\n" + key("Escape") + "wait 100\n" + key("Escape"));
    EXPECT_EQ(r.exit_code, setup_exit);
    std::string dlg = setup_handle(r);
    std::string button = item_handle(r, dlg, 109);
    // Both kinds of call go into one list in trace order, so the comparison also proves that each
    // change of the check box is followed by its change of the button.
    std::vector<std::string> switches;
    for (const std::string& line : r.trace)
        if (line.rfind("CheckDlgButton(", 0) == 0 ||
            line.rfind("EnableWindow(" + button + ",", 0) == 0)
            switches.push_back(line);
    // The results follow the button's previous state: 0 when it was enabled before, 1 when it was
    // disabled. Only the last call finds it disabled, which gives 0, 0, 1.
    EXPECT_EQ(switches, (std::vector<std::string>{
                            "EnableWindow(" + button + ", 1) = 0",
                            "CheckDlgButton(" + dlg + ", 108, 0)",
                            "EnableWindow(" + button + ", 0) = 0",
                            "CheckDlgButton(" + dlg + ", 108, 1)",
                            "EnableWindow(" + button + ", 1) = 1",
                        }));
    // Alt+S and S while the button was disabled opened nothing; S afterwards did.
    EXPECT_EQ(count_calls(r, "DialogBox(1, 2000, " + dlg + ", "), 1);

    Picture on = shot(dir, "on.png"), off = shot(dir, "off.png"), again = shot(dir, "again.png");
    EXPECT_GT(count_colour(on, set_password_from, set_password_to, black), 50);
    EXPECT_EQ(count_colour(off, set_password_from, set_password_to, black), 0);
    EXPECT_GT(count_colour(again, set_password_from, set_password_to, black), 50);

    EXPECT_EQ(dir.read("control.ini"), ini_text(stored));
}

// The Help button and F1 open the saver's help file at its index; the setup
// dialog does not report a help that fails to start.
TEST(SetupDialog, HelpButtonAndF1OpenTheSaversHelp) {
    const struct {
        const char* name;
        std::string steps;
    } triggers[] = {
        {"the Help button", click(help_button)},
        {"F1 on Sound", key("F1")},
        {"F1 in a count edit", key("Tab", count_stop[0]) + key("F1")},
    };
    for (const auto& trigger : triggers) {
        SCOPED_TRACE(trigger.name);
        TempWindowsDir dir;
        // Escape has to close the help before the click, so that the click reaches OK in the setup
        // dialog. The file checked below then shows that the dialog was still usable.
        RunResult r = run_setup(dir, shoot(dir, "before.png") + trigger.steps + "wait 100\n" +
                                         shoot(dir, "help.png") + key("Escape") + "wait 100\n" +
                                         click(ok_button));
        std::string dlg = setup_handle(r);
        EXPECT_EQ(count_calls(r, "WinHelp("), 1);
        EXPECT_TRUE(traced(r, "WinHelp(" + dlg + ", \"ZORVANE.HLP\", 3, 0) = 1"));
        EXPECT_GT(count_changed(shot(dir, "before.png"), shot(dir, "help.png")), 40000);
        // Also shows that F1 in a count edit typed nothing into it and left the count as it was.
        EXPECT_EQ(dir.read("control.ini"), ini_text({}));
    }

    TempWindowsDir dir;
    // Both ways of asking for help are tried in one run, with every WinHelp call made to fail. The
    // click on OK still has to work afterwards, which a message box in the way would prevent.
    RunResult r = run_setup(dir, key("F1") + click(help_button) + click(ok_button),
                            {{"WIN16_FAIL", "WinHelp"}});
    std::string dlg = setup_handle(r);
    EXPECT_EQ(count_calls(r, "WinHelp(" + dlg + ", \"ZORVANE.HLP\", 3, 0) = 0"), 2);
    EXPECT_EQ(count_calls(r, "MessageBox("), 0);
    EXPECT_EQ(dir.read("control.ini"), ini_text({}));
}

TEST(SetupDialog, FailedSaveSaysSoAndKeepsTheDialogOpen) {
    // Begins with a comma because the owner's handle, known only after the run, is put before it.
    // The doubled backslashes match the trace, which shows a line break as the two characters \n.
    const std::string message =
        ", \"The settings could not be saved.\\n\\nCheck that your settings "
        "folder can be written to, and then try again.\", \"Quivera\", "
        "16) = 1";
    constexpr uint32_t active_caption = 0x000080;
    // A spot on the setup dialog's title bar, in screen pixels. It has the active colour only
    // while that dialog is the active window, so it differs while the box is up and returns once
    // the box has gone.
    const Point caption{100, 40};

    TempWindowsDir dir;
    RunResult r =
        run_setup(dir,
                  key("Space") + key("Return") + "wait 100\n" + shoot(dir, "box.png") +
                      key("Return") + "wait 100\n" + shoot(dir, "after.png") + key("Escape"),
                  {{"WIN16_FAIL", "WritePrivateProfileString"}});
    EXPECT_EQ(r.exit_code, setup_exit);
    std::string dlg = setup_handle(r);
    EXPECT_TRUE(traced(r, "MessageBox(" + dlg + message));
    // The dialog must not end with 1 after a failed save; the only end in the trace is the one
    // with 0, from the final Escape.
    EXPECT_FALSE(traced(r, "EndDialog(" + dlg + ", 1)"));
    EXPECT_TRUE(traced(r, "EndDialog(" + dlg + ", 0)"));
    EXPECT_NE(shot(dir, "box.png").pixel(caption.x, caption.y), active_caption);
    EXPECT_EQ(shot(dir, "after.png").pixel(caption.x, caption.y), active_caption);
    EXPECT_FALSE(std::filesystem::exists(dir.file("control.ini")));

    // Only the first write fails; OK again saves everything.
    TempWindowsDir retry;
    // The first Return saves and fails, the second closes the box, and the third saves again.
    r = run_setup(retry,
                  key("Space") + key("Return") + "wait 100\n" + key("Return") + "wait 100\n" +
                      key("Return"),
                  {{"WIN16_FAIL", "WritePrivateProfileString#1"}});
    EXPECT_EQ(r.exit_code, setup_exit);
    EXPECT_EQ(count_calls(r, "MessageBox("), 1);
    EXPECT_TRUE(traced(r, "EndDialog(" + setup_handle(r) + ", 1)"));
    // Line1 comes last because only its first write failed: the other keys were written all the
    // same, and the second save then appended the key that was still absent. That order is why
    // ini_text cannot be used here.
    EXPECT_EQ(retry.read("control.ini"), "[ScreenSaver.Quivera]\n"
                                         "Line2=15\n"
                                         "Line3=15\n"
                                         "Colour1=255 255 255\n"
                                         "Colour2=255 255 255\n"
                                         "Colour3=255 255 255\n"
                                         "Sound=1\n"
                                         "ClearScreen=0\n"
                                         "PWProtected=0\n"
                                         "Line1=15\n");
}

// Once a message box over it has gone, the dialog looks exactly as before.
TEST(SetupDialog, RepaintsWhatAMessageBoxCovered) {
    // Every write fails, so Return brings up the box and the dialog stays open behind it for the
    // second picture. Nothing is changed beforehand, so focus, title bar and controls must match
    // to the last pixel.
    TempWindowsDir dir;
    run_setup(dir,
              shoot(dir, "before.png") + key("Return") + "wait 100\n" + key("Return") +
                  "wait 100\n" + shoot(dir, "after.png") + key("Escape"),
              {{"WIN16_FAIL", "WritePrivateProfileString"}});
    EXPECT_EQ(count_changed(shot(dir, "before.png"), shot(dir, "after.png")), 0);
}

} // namespace
