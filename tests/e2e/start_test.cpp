// What the start-up code answers itself (--help, a host that cannot start),
// and the exit status of `make run` (tools/run.sh) around the program's.
#include "support/e2e_support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// Runs the program with --help alone and again with /c in front of it, so help has to win over
// another option wherever it stands.
TEST(Start, HelpPrintsTheUsageAndStartsNothing) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"/c", "--help"}}) {
        SCOPED_TRACE(args.back() + " after " + std::to_string(args.size() - 1));
        RunResult r = run_zorvane({.args = args, .script = "", .windir = "", .env = {}});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        // rfind with position 0 can match just at the start of the output, so a result of 0 means
        // the text begins with the usage line; anything printed before it fails the check.
        EXPECT_EQ(r.out.rfind("Usage: zorvane /s ", 0), 0u) << r.out;
        for (const char* form : {"zorvane /c ", "zorvane --root ", "zorvane --window-id ID ",
                                 "zorvane(1)", "XSCREENSAVER_WINDOW"})
            EXPECT_NE(r.out.find(form), std::string::npos) << form;
        EXPECT_EQ(r.err, "");
        // The message after << is evaluated when the check fails, so front() is not called on an
        // empty trace.
        EXPECT_TRUE(r.trace.empty()) << r.trace.front();
    }
}

// Setup ends with 1 by design; a host that cannot start is told apart.
TEST(Start, AHostThatCannotStartEndsWithStatus2) {
    for (const char* args : {"/c", "/s"}) {
        SCOPED_TRACE(args);
        RunResult r = run_zorvane(
            {.args = {args}, .script = "", .windir = "", .env = {{"WIN16_HOST", "teletype"}}});
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_NE(r.err.find("WIN16_HOST=\"teletype\" is not a host"), std::string::npos) << r.err;
    }
}

// The program's status through tools/run.sh, as `make run` starts it.
int make_run(const std::string& program, const std::vector<std::string>& args,
             const std::string& script = "", std::map<std::string, std::string> env = {}) {
    // Starts the program through bash and the script instead of directly, and returns the status
    // the script ends with. Output and trace are dropped, so a failing row shows its status alone.
    RunOptions options;
    options.launcher = {"bash", ZORVANE_SOURCE_DIR "/tools/run.sh"};
    options.program = program;
    options.args = args;
    options.script = script;
    options.env = std::move(env);
    RunResult r = run_zorvane(options);
    return r.exit_code;
}

TEST(MakeRun, SetupsStatus1IsNoFailureAndEveryOtherStatusStays) {
    const std::string quit = "wait 200\nkey Escape\n";
    struct Case {
        const char* name;
        std::string program; // "": zorvane
        std::vector<std::string> args;
        std::string script;
        std::map<std::string, std::string> env;
        int status;
    };
    // Status 1 becomes 0 when the arguments mean setup and otherwise stays 1; 2 and 3 pass
    // through. The /bin/false rows isolate this rule, since that program exits with 1 whatever its
    // arguments: --root keeps 1, while --window /s gives 0. With no arguments the environment
    // decides: XSCREENSAVER_WINDOW keeps the 1, and without it the run counts as setup.
    const Case cases[] = {
        {"setup, /c", "", {"/c"}, quit, {}, 0},
        {"setup, no command line", "", {}, quit, {}, 0},
        {"setup, an unknown one", "", {"/x", "s"}, quit, {}, 0},
        {"setup whose script runs out", "", {"/c"}, "wait 100\n", {}, 3},
        {"setup without a host", "", {"/c"}, quit, {{"WIN16_HOST", "teletype"}}, 2},
        {"the saver", "", {"/S"}, quit, {}, 0},
        {"the saver without a host", "", {"/s"}, quit, {{"WIN16_HOST", "teletype"}}, 2},
        // A saver that fails with 1 (its keyboard cannot be grabbed) fails make.
        {"a run command failing with 1", "/bin/false", {"-s"}, "", {}, 1},
        {"hack mode in the root window", "/bin/false", {"--root"}, "", {}, 1},
        {"hack mode in a window", "/bin/false", {"--window-id", "4194305"}, "", {}, 1},
        {"hack mode under the daemon",
         "/bin/false",
         {},
         "",
         {{"XSCREENSAVER_WINDOW", "4194305"}},
         1},
        {"a setup line failing with 1", "/bin/false", {"--window", "/s"}, "", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(make_run(c.program, c.args, c.script, c.env), c.status);
    }
}

} // namespace
