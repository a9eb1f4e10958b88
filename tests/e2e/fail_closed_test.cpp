// A password-protected saver whose reads fail: a string that does not load,
// a read that fails, the file made unreadable or moved away while it runs
// (for a plain user, whom file permissions hold). It stays locked; the
// right password still opens it wherever the password can still be read;
// and the change-password dialog never takes a failed read for "no
// password".
#include "support/e2e_support.h"
#include "support/paced_run.h"
#include "support/plain_user.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

using testing_support::can_run_program;
using testing_support::count_calls;
using testing_support::find_plain_user;
using testing_support::give_to;
using testing_support::key;
using testing_support::PlainUser;
using testing_support::run_paced;
using testing_support::run_script;
using testing_support::run_setup;
using testing_support::run_zorvane;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::starts_with;
using testing_support::TempWindowsDir;
using testing_support::traced;
using testing_support::TracePipe;
using testing_support::type;

namespace {

constexpr int kStillRunning = 3; // the script ran out while the saver ran
const std::string kPause = testing_support::pause;

const std::string kProtectedIni =
    "[ScreenSaver]\nPassword=SECREQ\n[ScreenSaver.Quivera]\nPWProtected=1\n"; // "secret"

// An empty entry, then the right password.
const std::string kEmptyThenRight = "wait 100\nkey a\nwait 50\nkey Return\nwait 2050\nkey Return\n"
                                    "wait 50\nkey b\nwait 50\ntype secret\nkey Return\nwait 2100\n";

// What the stored password's reads found: the number of characters each
// read, in order ("1" is the "=" that says the key was not found).
std::vector<std::string> password_reads(const RunResult& run) {
    std::vector<std::string> reads;
    for (const std::string& line : run.trace)
        if (starts_with(line, "GetPrivateProfileString(\"ScreenSaver\", \"Password\""))
            reads.push_back(line.substr(line.rfind(" = ") + 3));
    return reads;
}

TEST(FailClosed, FailedReadsKeepTheSaverLockedAndTheRightPasswordOpensWhereItCanBeRead) {
    struct Case {
        const char* fault;
        bool opens; // whether the right password still opens the saver
    };
    const Case cases[] = {
        // The flag read at the attempt: what the start read stands.
        {"GetPrivateProfileInt#7", true},
        // Every flag read: the key list shows the flag is there.
        {"GetPrivateProfileInt", true},
        // The section name or the flag's key name: nothing says unprotected.
        {"LoadString#1", true},
        {"LoadString#2", true},
        // The file name, the password's section or key: the password
        // cannot be read, so no entry matches it.
        {"LoadString#3", false},
        {"LoadString#4", false},
        {"LoadString#5", false},
        // The first read of the password (#4, after the three colours):
        // the second finds it.
        {"GetPrivateProfileString#4", true},
        // Every read of the password.
        {"GetPrivateProfileString", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        TempWindowsDir windir;
        windir.write("control.ini", kProtectedIni);
        RunResult run =
            run_script({"/s"}, kEmptyThenRight, windir.path(), {{"WIN16_FAIL", c.fault}});
        EXPECT_EQ(run.exit_code, c.opens ? 0 : kStillRunning) << run.err;
        // Both attempts asked for the password; the empty one was refused.
        EXPECT_EQ(count_calls(run, "MakeProcInstance(DLGGETPASSWORD"), 2);
        EXPECT_EQ(count_calls(run, "MakeProcInstance(DLGINVALIDPASSWORD"), c.opens ? 1 : 2);
    }
}

// With nothing stored, the key list of the saver's own section is what
// shows that the file was read and holds no password.
TEST(FailClosed, NoStoredPasswordOpensForAnEmptyEntryOnlyWhereTheFileIsRead) {
    struct Case {
        const char* fault;
        int exit_code;
    };
    const Case cases[] = {
        {"", 0},
        // One read of the password (#4, #5) or the key list (#6) failing.
        {"GetPrivateProfileString#4", 0},
        {"GetPrivateProfileString#5", 0},
        {"GetPrivateProfileString#6", kStillRunning},
        {"GetPrivateProfileString", kStillRunning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        TempWindowsDir windir;
        windir.write("control.ini", "[ScreenSaver.Quivera]\nPWProtected=1\n");
        RunResult run = run_script({"/s"}, "wait 100\nkey a\nwait 50\nkey Return\nwait 100\n",
                                   windir.path(), {{"WIN16_FAIL", c.fault}});
        EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
        EXPECT_EQ(count_calls(run, "MakeProcInstance(DLGGETPASSWORD"), 1);
    }
}

const std::string kNotReadBox =
    ", \"The password could not be read, so it cannot be changed.\\n\\nCheck that your settings "
    "folder can be read, and then try again.\", \"Change Password\", 16) = 1";

// The change-password dialog's handle: the first argument of its first GetDlgItem.
std::string password_dialog(const RunResult& run) {
    for (const std::string& line : run.trace)
        if (starts_with(line, "GetDlgItem(") && line.find(", 104) = ") != std::string::npos)
            return line.substr(11, line.find(',') - 11);
    return "?";
}

// The dialog is given a new password as if it were setting one; whatever
// it says is dismissed, then the dialog and setup are cancelled.
const std::string kOpenAndSet = key("Alt+S") + kPause + type("newpw") + key("Tab") + type("newpw") +
                                key("Return") + kPause + key("Return") + kPause + key("Escape") +
                                kPause + key("Escape");

TEST(FailClosed, ChangePasswordSaysWhenThePasswordCannotBeReadAndChangesNothing) {
    // The password's section (LoadString#4), or every read: the key is
    // there, but no read gets at its value.
    for (const char* fault : {"LoadString#4", "GetPrivateProfileString"}) {
        SCOPED_TRACE(fault);
        TempWindowsDir dir;
        dir.write("control.ini", kProtectedIni);
        RunResult r = run_setup(dir, kOpenAndSet, {{"WIN16_FAIL", fault}});
        EXPECT_EQ(r.exit_code, 1) << r.err;
        std::string dlg = password_dialog(r);
        EXPECT_TRUE(traced(r, "MessageBox(" + dlg + kNotReadBox));
        EXPECT_TRUE(traced(r, "EndDialog(" + dlg + ", 0)"));
        EXPECT_EQ(count_calls(r, "WritePrivateProfileString(\"ScreenSaver\""), 0);
        // The keys that followed went to setup, which may save its settings.
        EXPECT_NE(dir.read("control.ini").find("[ScreenSaver]\nPassword=SECREQ\n"),
                  std::string::npos);
    }
}

TEST(FailClosed, ChangePasswordWhoseFirstReadFailsStillWantsTheOldPassword) {
    // #4 is the first read of the password, after the three colours.
    TempWindowsDir dir;
    dir.write("control.ini", kProtectedIni);
    RunResult r = run_setup(dir,
                            key("Alt+S") + kPause + type("secret") + key("Tab") + type("other") +
                                key("Tab") + type("other") + key("Return") + kPause + key("Escape"),
                            {{"WIN16_FAIL", "GetPrivateProfileString#4"}});
    EXPECT_EQ(r.exit_code, 1) << r.err;
    std::string dlg = password_dialog(r);
    EXPECT_EQ(count_calls(r, "MessageBox("), 0);
    EXPECT_TRUE(traced(r, "EndDialog(" + dlg + ", 1)"));
    std::string ini = dir.read("control.ini");
    EXPECT_EQ(ini.find("Password=SECREQ"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Password="), std::string::npos) << ini;
}

// Runs as a plain user, whom file permissions hold.
class PlainUserFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        user_ = find_plain_user(why);
        if (!user_)
            GTEST_SKIP() << "no plain user to run as: " << why;
        ASSERT_TRUE(can_run_program(*user_))
            << "uid " << user_->uid << " cannot run the program under test: every folder on "
            << "the way to the build must let others through";
    }

    // A Windows directory of the user's with the file.
    void make_windir(const std::string& ini) {
        windir_.write("control.ini", ini);
        give_to(*user_, windir_.path());
    }

    RunOptions options(const std::vector<std::string>& args, const std::string& script) const {
        return {.args = args,
                .script = script,
                .windir = windir_.path(),
                .uid = user_->uid,
                .gid = user_->gid};
    }

    std::optional<PlainUser> user_;
    TempWindowsDir windir_;
};

// Once the saver has loaded its settings, the file is made unreadable or
// moved away; it may come back before the second attempt. Each change is
// made while the program is held by the trace pipe, 20 s of ticks (far
// more trace than a pipe holds) before the attempt it is for.
TEST_F(PlainUserFiles, FileUnreadableOrGoneAfterTheStartKeepsTheSaverLocked) {
    struct Case {
        const char* name;
        std::function<void(const std::string& ini)> take_away;
        std::function<void(const std::string& ini)> give_back; // or nothing
        int exit_code;
    };
    auto unreadable = [](const std::string& ini) { chmod(ini.c_str(), 0); };
    auto readable = [](const std::string& ini) { chmod(ini.c_str(), 0600); };
    auto moved = [](const std::string& ini) { std::rename(ini.c_str(), (ini + ".away").c_str()); };
    auto back = [](const std::string& ini) { std::rename((ini + ".away").c_str(), ini.c_str()); };
    const Case cases[] = {
        {"unreadable", unreadable, nullptr, kStillRunning},
        {"moved away", moved, nullptr, kStillRunning},
        {"unreadable, then readable again", unreadable, readable, 0},
        {"moved away and back", moved, back, 0},
    };
    // The right password twice, then an empty entry.
    const std::string script = "wait 20000\nkey a\nwait 50\ntype secret\nkey Return\nwait 2050\n"
                               "key Return\nwait 20000\nkey b\nwait 50\ntype secret\n"
                               "key Return\nwait 2050\nkey Return\nwait 50\nkey c\nwait 50\n"
                               "key Return\nwait 2050\nkey Return\nwait 100\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make_windir(kProtectedIni);
        const std::string ini = windir_.file("control.ini");
        bool taken = false, given = false;
        RunResult run =
            run_paced(options({"/s"}, script), [&](const std::string& line, TracePipe&) {
                if (!taken && starts_with(line, "SetTimer(")) {
                    c.take_away(ini);
                    taken = true;
                }
                if (c.give_back && !given && starts_with(line, "DialogBox(1, 2002, ")) {
                    c.give_back(ini);
                    given = true;
                }
            });
        chmod(ini.c_str(), 0600);
        EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
        int attempts = c.exit_code == 0 ? 2 : 3;
        EXPECT_EQ(count_calls(run, "MakeProcInstance(DLGGETPASSWORD"), attempts);
        EXPECT_EQ(count_calls(run, "PostMessage(2, 16, 0, 0)"), c.exit_code == 0 ? 1 : 0);
        // Neither read of the first attempt found the password; the second
        // attempt's found it once the file was back.
        std::vector<std::string> reads = password_reads(run);
        ASSERT_GE(reads.size(), 2u);
        EXPECT_EQ(reads[0], "0");
        EXPECT_EQ(reads[1], "1");
        if (c.exit_code == 0) {
            EXPECT_EQ(reads.back(), "6");
        }
    }
}

// A file that holds the password and that others may read (a copy made by
// hand, an old file) is made owner-only by the first run that reads or
// writes it, even one that changes nothing; a file without the password
// keeps its permissions.
TEST_F(PlainUserFiles, AFileHoldingThePasswordIsMadeOwnerOnlyWhenFound) {
    // What setup's OK writes, so that it changes nothing.
    const std::string settings = "[ScreenSaver.Quivera]\nLine1=15\nLine2=15\nLine3=15\n"
                                 "Colour1=255 255 255\nColour2=255 255 255\nColour3=255 255 255\n"
                                 "Sound=0\nClearScreen=0\n";
    const std::string password = "[ScreenSaver]\nPassword=SECREQ\n";
    const struct {
        const char* name;
        std::string ini;
        std::vector<std::string> args;
        std::string script;
        unsigned mode_after;
    } cases[] = {
        {"read by a running saver", kProtectedIni, {"/s"}, "wait 100\n", 0600},
        {"read by a setup that is cancelled",
         kProtectedIni,
         {"/c"},
         "wait 200\n" + key("Escape"),
         0600},
        {"written by a setup that changes nothing",
         password + settings + "PWProtected=1\n",
         {"/c"},
         "wait 200\n" + key("Return"),
         0600},
        {"without the password",
         settings + "PWProtected=0\n",
         {"/c"},
         "wait 200\n" + key("Return"),
         0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_windir(c.ini);
        const std::string ini = windir_.file("control.ini");
        ASSERT_EQ(chmod(ini.c_str(), 0644), 0);
        RunResult run = run_zorvane(options(c.args, c.script));
        EXPECT_NE(run.exit_code, 2) << run.err;
        struct stat info {};
        ASSERT_EQ(stat(ini.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.mode_after);
        EXPECT_EQ(info.st_uid, static_cast<uid_t>(user_->uid));
        EXPECT_EQ(windir_.read("control.ini"), c.ini) << "nothing in it changes";
    }
}

// A file that cannot be read cannot be told from a missing one when setup
// opens the dialog, which offers to set a password; but nothing replaces
// the stored one, since a file that cannot be read is not written either.
TEST_F(PlainUserFiles, ChangePasswordOverAnUnreadableFileReplacesNothing) {
    make_windir(kProtectedIni);
    const std::string ini = windir_.file("control.ini");
    chmod(ini.c_str(), 0);
    RunResult r = run_zorvane(options({"/c"}, "wait 200\n" + key("Alt+P") + kOpenAndSet));
    chmod(ini.c_str(), 0600);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(count_calls(r, "WritePrivateProfileString(\"ScreenSaver\", \"Password\""), 1);
    EXPECT_EQ(count_calls(r, "WritePrivateProfileString(\"ScreenSaver\", \"Password\"", " = 0"), 1);
    EXPECT_EQ(windir_.read("control.ini"), kProtectedIni);
}

} // namespace
