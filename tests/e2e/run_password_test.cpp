// The password prompt and the wrong-password notice in front of the running
// saver, the F1 hook inside them, and what the trace shows of passwords.
#include "support/e2e_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using testing_support::count_calls;
using testing_support::Picture;
using testing_support::read_picture;
using testing_support::run_script;
using testing_support::RunResult;
using testing_support::shoot;
using testing_support::shot;
using testing_support::starts_with;
using testing_support::TempWindowsDir;

namespace {

constexpr int kStillRunning = 3; // the script ran out while the saver ran

// Stored forms, as the change-password dialog writes them.
constexpr const char* kSecretStored = "SECREQ";               // "secret"
constexpr const char* kTwentyStored = "ABCDEFGOUJKLMNUPQRSG"; // "abcdefghijklmnopqrst"

// Opens the prompt: any key ends the saver, and the prompt comes first.
constexpr const char* kOpenPrompt = "wait 100\nkey a\nwait 50\n";

std::vector<std::string> results_of(const RunResult& run, const std::string& prefix) {
    std::vector<std::string> results;
    for (const std::string& line : run.trace)
        if (starts_with(line, prefix))
            results.push_back(line.substr(line.rfind(" = ") + 3));
    return results;
}

std::string protected_ini(const char* password_line) {
    return std::string("[ScreenSaver]\n") + password_line +
           "[ScreenSaver.Quivera]\nPWProtected=1\n";
}

RunResult run_protected(const std::string& script, const std::string& ini,
                        const std::map<std::string, std::string>& env = {}) {
    TempWindowsDir windir;
    windir.write("control.ini", ini);
    return run_script({"/s"}, script, windir.path(), env);
}

std::string secret_ini() {
    return protected_ini((std::string("Password=") + kSecretStored + "\n").c_str());
}

RunResult run_protected(const std::string& script) {
    return run_protected(script, secret_ini());
}

TEST(RunPassword, RightPasswordInAnyCaseClosesTheSaver) {
    for (const char* typed : {"secret", "SECRET", "SeCrEt"}) {
        SCOPED_TRACE(typed);
        RunResult run =
            run_protected(std::string(kOpenPrompt) + "type " + typed + "\nkey Return\nwait 100\n");
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(results_of(run, "DialogBox(1, 2001, 2, "), std::vector<std::string>{"1"});
        EXPECT_EQ(count_calls(run, "DialogBox(1, 2002, "), 0);
        EXPECT_EQ(count_calls(run, "PostMessage(2, 16, 0, 0)"), 1);
    }
}

TEST(RunPassword, WrongPasswordShowsTheNoticeAndTheNextInputAsksAgainWithAnEmptyField) {
    const std::string wrong = std::string(kOpenPrompt) +
                              "type wrong\nkey Return\nwait 2050\n"
                              "key Return\nwait 200\n"; // OK on the notice
    RunResult runs_on = run_protected(wrong);
    EXPECT_EQ(runs_on.exit_code, kStillRunning) << runs_on.err;
    EXPECT_EQ(results_of(runs_on, "DialogBox(1, 2002, "), std::vector<std::string>{"1"});
    EXPECT_EQ(results_of(runs_on, "DialogBox(1, 2001, 2, "), std::vector<std::string>{"0"});
    EXPECT_EQ(count_calls(runs_on, "PostMessage(2, 16, 0, 0)"), 0);
    // The saver went on: it draws again once the prompt has gone.
    auto prompt_ended = std::find_if(runs_on.trace.begin(), runs_on.trace.end(), [](auto& line) {
        return starts_with(line, "DialogBox(1, 2001, ");
    });
    EXPECT_NE(std::find_if(prompt_ended, runs_on.trace.end(),
                           [](auto& line) { return starts_with(line, "LineTo("); }),
              runs_on.trace.end());

    // The second prompt's field is empty: six letters typed make "secret".
    RunResult again = run_protected(wrong + "key b\nwait 50\ntype secret\nkey Return\nwait 100\n");
    EXPECT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(results_of(again, "GetDlgItemText("), (std::vector<std::string>{"5", "6"}));
    EXPECT_EQ(results_of(again, "DialogBox(1, 2001, 2, "), (std::vector<std::string>{"0", "1"}));
}

// A wrong entry costs two seconds: the notice, and with it the next
// attempt, comes only then, OK and Cancel meanwhile do nothing, and the
// lines go on moving.
TEST(RunPassword, AWrongEntryShowsTheNoticeOnlyAfterTwoSeconds) {
    const struct {
        const char* after_entry;
        bool noticed;
    } cases[] = {
        {"wait 1800\n", false},
        {"wait 500\nkey Escape\nwait 500\nkey Return\nwait 500\nclick\nwait 300\n", false},
        {"wait 2100\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after_entry);
        RunResult run = run_protected(std::string(kOpenPrompt) + "type wrong\nkey Return\n" +
                                      c.after_entry + "key Return\nwait 100\n");
        EXPECT_EQ(run.exit_code, kStillRunning) << run.err;
        EXPECT_EQ(count_calls(run, "MakeProcInstance(DLGINVALIDPASSWORD"), c.noticed ? 1 : 0);
        EXPECT_EQ(results_of(run, "DialogBox(1, 2001, 2, "),
                  c.noticed ? std::vector<std::string>{"0"} : std::vector<std::string>{});
        EXPECT_EQ(count_calls(run, "GetDlgItemText("), 1) << "a second entry was taken";
        // About 80 ticks of three lines drawn and erased while it waits.
        auto entered = std::find_if(run.trace.begin(), run.trace.end(), [](auto& line) {
            return starts_with(line, "GetDlgItemText(");
        });
        EXPECT_GT(std::count_if(entered, run.trace.end(),
                                [](auto& line) { return starts_with(line, "LineTo("); }),
                  6 * 70);
    }
}

TEST(RunPassword, CancelKeepsTheSaverAndTheNextInputAsksAgain) {
    // Escape, or a click on the Cancel button of the centred prompt.
    for (const char* cancel : {"key Escape\n", "move 398 298\nclick\n"}) {
        SCOPED_TRACE(cancel);
        RunResult run = run_protected(std::string(kOpenPrompt) + cancel + "wait 100\n");
        EXPECT_EQ(run.exit_code, kStillRunning) << run.err;
        EXPECT_EQ(results_of(run, "DialogBox(1, 2001, 2, "), std::vector<std::string>{"0"});
        EXPECT_EQ(count_calls(run, "GetDlgItemText("), 0);
        EXPECT_EQ(count_calls(run, "SetFocus(2)"), 1);
        // The timer keeps the lines moving under the prompt.
        auto opened = std::find_if(run.trace.begin(), run.trace.end(), [](auto& line) {
            return starts_with(line, "MakeProcInstance(DLGGETPASSWORD");
        });
        auto closed = std::find_if(opened, run.trace.end(), [](auto& line) {
            return starts_with(line, "DialogBox(1, 2001, ");
        });
        EXPECT_GT(
            std::count_if(opened, closed, [](auto& line) { return starts_with(line, "LineTo("); }),
            0);

        RunResult again = run_protected(std::string(kOpenPrompt) + cancel +
                                        "wait 100\nkey b\nwait 50\ntype secret\nkey Return\n"
                                        "wait 100\n");
        EXPECT_EQ(again.exit_code, 0) << again.err;
        EXPECT_EQ(results_of(again, "DialogBox(1, 2001, 2, "),
                  (std::vector<std::string>{"0", "1"}));
    }
}

// What the prompt and the notice covered comes back when they go: with no
// line drawn, the screen is again exactly as it was before the prompt.
TEST(RunPassword, PromptAndNoticeLeaveTheScreenAsTheyFoundIt) {
    for (const char* clear : {"ClearScreen=0\n", "ClearScreen=1\n"})
        for (const char* answer :
             {"key Escape\n", "type wrong\nkey Return\nwait 2050\nkey Return\n"}) {
            SCOPED_TRACE(std::string(clear) + answer);
            TempWindowsDir windir;
            windir.write("control.ini", secret_ini() + "Line1=0\nLine2=0\nLine3=0\n" + clear);
            RunResult run =
                run_script({"/s"},
                           "wait 100\nshot " + windir.file("before.png") + "\nkey a\nwait 50\n" +
                               answer + "wait 100\nshot " + windir.file("after.png") + "\n",
                           windir.path());
            ASSERT_EQ(run.exit_code, kStillRunning) << run.err;
            Picture before, after;
            ASSERT_TRUE(read_picture(windir.file("before.png"), before));
            ASSERT_TRUE(read_picture(windir.file("after.png"), after));
            int changed = 0;
            for (int y = 0; y < before.height; ++y)
                for (int x = 0; x < before.width; ++x)
                    changed += before.pixel(x, y) != after.pixel(x, y);
            EXPECT_EQ(changed, 0);
        }
}

TEST(RunPassword, WithoutStoredPasswordOnlyAnEmptyEntryCloses) {
    struct Case {
        const char* password_line;
        const char* entry;
        int exit_code;
    };
    const Case cases[] = {
        {"", "", 0},
        {"Password=\n", "", 0},
        {"", "type x\nkey Return\nwait 2050\nkey Return\n", kStillRunning},
        {"Password=\n", "type x\nkey Return\nwait 2050\nkey Return\n", kStillRunning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.password_line) + "|" + c.entry);
        RunResult run = run_protected(std::string(kOpenPrompt) + c.entry + "key Return\nwait 100\n",
                                      protected_ini(c.password_line));
        EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
        EXPECT_EQ(count_calls(run, "DialogBox(1, 2002, "), c.exit_code == 0 ? 0 : 1);
    }
}

TEST(RunPassword, FieldTakesTwentyCharacters) {
    struct Case {
        const char* entry;
        const char* length; // what GetDlgItemText reads
        int exit_code;
    };
    const Case cases[] = {
        // The five letters past the limit are lost; the first twenty match.
        {"type abcdefghijklmnopqrstuvwxy\n", "20", 0},
        // The 21st letter never went in, so BackSpace takes the 20th.
        {"type abcdefghijklmnopqrstu\nkey BackSpace\n", "19", kStillRunning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        RunResult run = run_protected(
            std::string(kOpenPrompt) + c.entry + "key Return\nwait 2050\nkey Return\nwait 100\n",
            protected_ini((std::string("Password=") + kTwentyStored + "\n").c_str()));
        EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
        EXPECT_EQ(results_of(run, "GetDlgItemText("), std::vector<std::string>{c.length});
    }
}

// The pixels that differ between two shots, grouped into the 8-connected
// shapes they make, left to right: each shape's bounding box.
struct Box {
    int left, top, right, bottom; // right and bottom exclusive
};
std::vector<Box> changed_shapes(const Picture& a, const Picture& b) {
    std::vector<int> seen(static_cast<size_t>(a.width) * a.height, 0);
    auto changed = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < a.width && y < a.height && a.pixel(x, y) != b.pixel(x, y);
    };
    std::vector<Box> shapes;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (!changed(x, y) || seen[static_cast<size_t>(y) * a.width + x])
                continue;
            Box box{x, y, x + 1, y + 1};
            std::vector<std::pair<int, int>> todo{{x, y}};
            seen[static_cast<size_t>(y) * a.width + x] = 1;
            while (!todo.empty()) {
                auto [px, py] = todo.back();
                todo.pop_back();
                box = {std::min(box.left, px), std::min(box.top, py), std::max(box.right, px + 1),
                       std::max(box.bottom, py + 1)};
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = px + dx, ny = py + dy;
                        if (changed(nx, ny) && !seen[static_cast<size_t>(ny) * a.width + nx]) {
                            seen[static_cast<size_t>(ny) * a.width + nx] = 1;
                            todo.push_back({nx, ny});
                        }
                    }
            }
            shapes.push_back(box);
        }
    std::sort(shapes.begin(), shapes.end(),
              [](const Box& l, const Box& r) { return l.left < r.left; });
    return shapes;
}

// A password's stars can be counted, as in a Windows 3.1 dialog: each
// character is one star with space on both sides, and the caret after them
// has a column of space before it.
TEST(RunPassword, TwentyCharactersShowAsTwentySeparateStarsAndTheCaretStandsClear) {
    TempWindowsDir windir;
    // No lines move under the prompt, so the shots differ only in the field.
    windir.write("control.ini", std::string("[ScreenSaver]\nPassword=") + kTwentyStored +
                                    "\n[ScreenSaver.Quivera]\nPWProtected=1\nClearScreen=1\n"
                                    "Line1=0\nLine2=0\nLine3=0\n");
    // The field without the focus shows its stars alone: no caret, no selection.
    RunResult run =
        run_script({"/s"},
                   std::string(kOpenPrompt) + "key Tab\nwait 50\n" + shoot(windir, "empty.png") +
                       "key Shift+Tab\ntype abcdefghijklmnopqrst\nkey Tab\nwait 50\n" +
                       shoot(windir, "stars.png") + "key Shift+Tab\nkey End\nwait 50\n" +
                       shoot(windir, "caret.png") + "key Escape\nwait 50\n",
                   windir.path());
    EXPECT_EQ(run.exit_code, kStillRunning) << run.err;
    Picture empty = shot(windir, "empty.png"), stars = shot(windir, "stars.png"),
            caret = shot(windir, "caret.png");
    ASSERT_FALSE(empty.rgb.empty() || stars.rgb.empty() || caret.rgb.empty());

    std::vector<Box> shapes = changed_shapes(empty, stars);
    ASSERT_EQ(shapes.size(), 20u) << "the stars run together";
    for (size_t i = 1; i < shapes.size(); ++i)
        EXPECT_GT(shapes[i].left, shapes[i - 1].right)
            << "no space between stars " << i << ", " << i + 1;
    const Box& last = shapes.back();
    for (const Box& star : shapes) {
        EXPECT_EQ(star.right - star.left, last.right - last.left) << "stars of unequal widths";
        EXPECT_EQ(star.top, last.top);
    }

    // The caret: the one column that changes right of the last star, with
    // the column before it blank over the caret's height.
    std::vector<Box> bars;
    for (const Box& shape : changed_shapes(stars, caret))
        if (shape.left >= last.right && shape.left < last.right + 10)
            bars.push_back(shape);
    ASSERT_EQ(bars.size(), 1u);
    const Box& bar = bars.front();
    EXPECT_EQ(bar.right - bar.left, 1);
    EXPECT_GT(bar.bottom - bar.top, last.bottom - last.top);
    EXPECT_GT(bar.left, last.right) << "the caret touches the last star";
    for (int y = bar.top; y < bar.bottom; ++y)
        EXPECT_EQ(caret.pixel(bar.left - 1, y), empty.pixel(bar.left - 1, y)) << y;
}

TEST(RunPassword, WithoutProtectionNoPromptOpens) {
    for (const char* flag : {"PWProtected=0\n", "", "PWProtected=x\n"}) {
        SCOPED_TRACE(flag);
        RunResult run = run_protected("wait 100\nkey a\nwait 100\n",
                                      std::string("[ScreenSaver]\nPassword=") + kSecretStored +
                                          "\n[ScreenSaver.Quivera]\n" + flag);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(count_calls(run, "MakeProcInstance(DLGGETPASSWORD"), 0);
    }
}

// The protection flag is read at each close attempt. The run's trace goes
// through a pipe that the test drains: once the first prompt has ended the
// test turns protection off, while the program, held back by the full pipe,
// is still far from the second attempt.
TEST(RunPassword, ProtectionTurnedOffWhileRunningAppliesToTheNextAttempt) {
    TempWindowsDir windir;
    windir.write("control.ini", secret_ini());
    const std::string fifo = windir.file("trace.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    std::vector<std::string> trace;
    std::thread reader([&] {
        std::ifstream in(fifo);
        bool turned_off = false;
        for (std::string line; std::getline(in, line);) {
            if (!turned_off && starts_with(line, "DialogBox(1, 2001, ")) {
                windir.write("control.ini",
                             "[ScreenSaver]\nPassword=" + std::string(kSecretStored) +
                                 "\n[ScreenSaver.Quivera]\nPWProtected=0\n");
                turned_off = true;
            }
            trace.push_back(line);
        }
    });
    // 20 s of ticks make far more trace than a pipe holds.
    RunResult run =
        run_script({"/s"}, std::string(kOpenPrompt) + "key Escape\nwait 20000\nkey b\nwait 100\n",
                   windir.path(), {{"WIN16_TRACE", fifo}});
    // Should the program never have opened the pipe, this lets the reader go.
    if (int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
        close(fd);
    reader.join();

    EXPECT_EQ(run.exit_code, 0) << run.err;
    run.trace = trace;
    EXPECT_EQ(count_calls(run, "MakeProcInstance(DLGGETPASSWORD"), 1);
    EXPECT_EQ(results_of(run, "GetPrivateProfileInt(\"ScreenSaver.Quivera\", \"PWProtected\""),
              (std::vector<std::string>{"1", "1", "0"})); // settings, first and second attempt
}

// Close, from Alt+F4 or the system menu, never gets round the password.
TEST(RunPassword, AltF4ClosesNeitherThePromptNorTheSaver) {
    // In the prompt: its Close is swallowed, so the password still goes in.
    RunResult prompt = run_protected(std::string(kOpenPrompt) +
                                     "key Alt+F4\nwait 50\ntype secret\nkey Return\nwait 100\n");
    EXPECT_EQ(prompt.exit_code, 0) << prompt.err;
    EXPECT_EQ(results_of(prompt, "DialogBox(1, 2001, 2, "), std::vector<std::string>{"1"});

    // To the saver: Alt held since before the first prompt, which is
    // cancelled with the mouse; F4 then starts a second prompt, and once
    // that is cancelled the key's default processing asks the saver to
    // close with SC_CLOSE, which it ignores.
    RunResult saver = run_protected("wait 100\nkeydown Alt\nwait 50\nmove 398 298\nclick\nwait 50\n"
                                    "key F4\nwait 50\nkeyup Alt\nkey Escape\nwait 200\n");
    EXPECT_EQ(saver.exit_code, kStillRunning) << saver.err;
    EXPECT_EQ(results_of(saver, "DialogBox(1, 2001, 2, "), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(count_calls(saver, "DefWindowProc(2, 260, 115, "), 1);
    EXPECT_EQ(count_calls(saver, "KillTimer("), 0);
}

TEST(RunPassword, RefusalStartedByAMoveTakesANewReference) {
    struct Case {
        const char* start; // what opens the first prompt
        const char* after; // movement once it has been cancelled
        int prompts;
    };
    const Case cases[] = {
        // The next move only captures a new reference...
        {"move 100 100\nmove 110 110", "move 200 200", 1},
        // ... and a move from it starts the check again.
        {"move 100 100\nmove 110 110", "move 200 200\nmove 204 200", 2},
        // After a key the old reference stays: 3 pixels from it keep running...
        {"move 100 100\nkey a", "move 103 100", 1},
        // ... and 4 start the check again.
        {"move 100 100\nkey a", "move 104 100", 2},
        // Without one, the saver's deactivation under the prompt takes it
        // where the cursor stands, at the start 320, 240.
        {"key a", "move 323 240", 1},
        {"key a", "move 324 240", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " | " + c.after);
        RunResult run = run_protected(std::string("wait 100\n") + c.start +
                                      "\nwait 50\nkey Escape\nwait 50\n" + c.after + "\nwait 50\n");
        EXPECT_EQ(run.exit_code, kStillRunning) << run.err;
        EXPECT_EQ(count_calls(run, "MakeProcInstance(DLGGETPASSWORD"), c.prompts);
    }
}

// The handle that SetWindowText gave the prompt its title with.
std::string prompt_handle(const RunResult& run) {
    for (const std::string& line : run.trace)
        if (starts_with(line, "SetWindowText(") && line.ends_with(", \"Quivera\")"))
            return line.substr(14, line.find(',') - 14);
    return "";
}

TEST(RunPassword, F1InThePromptIsConsumedByTheHookAndOpensNoHelp) {
    RunResult run = run_protected(std::string(kOpenPrompt) +
                                  "key F1\nwait 50\ntype secret\nkey Return\nwait 100\n");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::vector<std::string> registered = results_of(run, "RegisterWindowMessage(");
    ASSERT_EQ(registered.size(), 1u);
    ASSERT_NE(registered[0], "0");
    std::string prompt = prompt_handle(run);
    ASSERT_FALSE(prompt.empty());
    EXPECT_EQ(count_calls(run, "PostMessage(" + prompt + ", " + registered[0] + ", 0, 0)"), 1);
    EXPECT_EQ(count_calls(run, "WinHelp("), 0);
    // The key down went no further than the hook.
    for (const std::string& line : run.trace)
        EXPECT_EQ(line.find(", 256, 112, "), std::string::npos) << line;
}

TEST(RunPassword, WithoutTheHelpMessageNoHookIsInstalledAndThePromptStillWorks) {
    RunResult run = run_protected(std::string(kOpenPrompt) +
                                      "key F1\nwait 50\ntype secret\nkey Return\nwait 100\n",
                                  secret_ini(), {{"WIN16_FAIL", "RegisterWindowMessage"}});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(results_of(run, "RegisterWindowMessage("), std::vector<std::string>{"0"});
    EXPECT_EQ(count_calls(run, "MakeProcInstance(HELPMESSAGEFILTERHOOKFUNCTION"), 0);
    EXPECT_EQ(count_calls(run, "SetWindowsHook("), 0);
    EXPECT_EQ(count_calls(run, "UnhookWindowsHook("), 0);
    EXPECT_EQ(count_calls(run, "DefHookProc("), 0);
    EXPECT_EQ(results_of(run, "DialogBox(1, 2001, 2, "), std::vector<std::string>{"1"});
}

TEST(RunPassword, PromptThatCannotBeMadeKeepsTheSaver) {
    // MakeProcInstance#2 is the prompt's, after the hook's.
    for (const char* fault : {"DialogBox", "MakeProcInstance#2"}) {
        SCOPED_TRACE(fault);
        RunResult run = run_protected(std::string(kOpenPrompt) + "key Return\nwait 100\n",
                                      secret_ini(), {{"WIN16_FAIL", fault}});
        EXPECT_EQ(run.exit_code, kStillRunning) << run.err;
        EXPECT_EQ(count_calls(run, "PostMessage(2, 16, 0, 0)"), 0);
        EXPECT_GE(count_calls(run, "SetFocus(2)"), 1);
    }
}

TEST(RunPassword, NoticeThatCannotBeMadeStillEndsThePrompt) {
    // MakeProcInstance#3 is the notice's.
    RunResult run = run_protected(std::string(kOpenPrompt) + "type wrong\nkey Return\nwait 2100\n",
                                  secret_ini(), {{"WIN16_FAIL", "MakeProcInstance#3"}});
    EXPECT_EQ(run.exit_code, kStillRunning) << run.err;
    EXPECT_EQ(count_calls(run, "DialogBox(1, 2002, "), 0);
    EXPECT_EQ(results_of(run, "DialogBox(1, 2001, 2, "), std::vector<std::string>{"0"});
}

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A right and a wrong password typed, the stored one read.
RunResult run_with_secrets() {
    return run_protected(std::string(kOpenPrompt) +
                         "type hunter\nkey Return\nwait 2050\nkey Return\nwait 100\n"
                         "key b\nwait 50\ntype secret\nkey Return\nwait 100\n");
}

TEST(RunPassword, TraceNeverShowsTypedOrStoredPasswords) {
    RunResult run = run_with_secrets();
    ASSERT_EQ(run.exit_code, 0) << run.err;
    for (const std::string& line : run.trace) {
        std::string shown = upper(line);
        for (const char* secret : {"SECRET", "HUNTER", kSecretStored})
            EXPECT_EQ(shown.find(secret), std::string::npos) << line;
    }
    // Both entries and both reads of the stored password are shown as "***".
    int hidden = 0;
    for (const std::string& line : run.trace)
        if (starts_with(line, "GetDlgItemText(") ||
            starts_with(line, "GetPrivateProfileString(\"ScreenSaver\", \"Password\""))
            hidden += line.find("\"***\"") != std::string::npos;
    EXPECT_EQ(hidden, 4);
}

// The keys typed into the password field spell the password as well as its
// text does: the trace must not show them either.
TEST(RunPassword, TraceNeverSpellsThePasswordInKeyCodes) {
    RunResult run = run_with_secrets();
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::vector<long> fields_of_prompts;
    for (const std::string& line : run.trace)
        if (starts_with(line, "GetDlgItem(") && line.find(", 107) = ") != std::string::npos)
            fields_of_prompts.push_back(std::stol(line.substr(line.rfind(" = ") + 3)));
    ASSERT_EQ(fields_of_prompts.size(), 2u);

    std::string characters, keys;
    for (const std::string& line : run.trace) {
        // DefHookProc(code, wParam, {hwnd, message, wParam, lParam}, previous)
        size_t open = line.find('{');
        if (!starts_with(line, "DefHookProc(") || open == std::string::npos)
            continue;
        std::istringstream fields(line.substr(open + 1));
        long hwnd = 0, message = 0, wparam = 0;
        char comma = 0;
        fields >> hwnd >> comma >> message >> comma >> wparam;
        if (std::find(fields_of_prompts.begin(), fields_of_prompts.end(), hwnd) ==
            fields_of_prompts.end())
            continue;
        if (message == 0x0102 && wparam > 0 && wparam < 256)
            characters += static_cast<char>(wparam);
        if (message == 0x0100 && wparam > 0 && wparam < 256)
            keys += static_cast<char>(wparam);
    }
    for (const char* secret : {"secret", "hunter"}) {
        EXPECT_EQ(characters.find(secret), std::string::npos) << characters;
        EXPECT_EQ(keys.find(upper(secret)), std::string::npos) << keys;
    }
}

} // namespace
