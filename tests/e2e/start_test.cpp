// What the start-up code answers itself (--help, --version, a command line it
// cannot take, a host that cannot start),
// and the exit status of `make run` (tools/run.sh) around the program's.
#include "support/e2e_support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// The command lines that the start-up code answers itself start nothing;
// the slash commands and every other line still reach the saver.
TEST(Start, CommandLinesAnswerWithTheirStatus) {
    const std::string quit = "wait 200\nkey Escape\n";
    enum class Shows { Usage, Version, Neither };
    struct Case {
        std::vector<std::string> args;
        int status;
        Shows shows;
        bool on_stderr; // the usage: on stderr, not stdout
    };
    const Case cases[] = {
        {{"--help"}, 0, Shows::Usage, false},
        {{"/c", "--help"}, 0, Shows::Usage, false},
        {{"--version"}, 0, Shows::Version, false},
        {{"/s", "--version"}, 0, Shows::Version, false},
        {{"-h"}, 2, Shows::Usage, true},
        {{"--bogus"}, 2, Shows::Usage, true},
        {{"/s", "--bogus"}, 2, Shows::Usage, true},
        {{"--help", "--bogus"}, 2, Shows::Usage, true},
        {{"--"}, 2, Shows::Usage, true},
        {{"--root", "/c"}, 2, Shows::Neither, true},
        // The saver's own dispatch: anything else opens setup, which ends with 1.
        {{"-x"}, 1, Shows::Neither, false},
        {{"-help"}, 1, Shows::Neither, false},
        {{"/h"}, 1, Shows::Neither, false},
        {{"-C"}, 1, Shows::Neither, false},
        {{"-S"}, 0, Shows::Neither, false},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& arg : c.args)
            line += arg + " ";
        SCOPED_TRACE(line);
        RunResult r = run_zorvane({.args = c.args, .script = quit, .windir = "", .env = {}});
        EXPECT_EQ(r.exit_code, c.status) << r.err;
        switch (c.shows) {
        case Shows::Usage: {
            const std::string& usage = c.on_stderr ? r.err : r.out;
            EXPECT_EQ(c.on_stderr ? r.out : r.err, "");
            EXPECT_NE(usage.find("Usage: zorvane /s "), std::string::npos) << usage;
            for (const char* form : {"zorvane /c ", "zorvane --root ", "zorvane --window-id ID ",
                                     "zorvane --version ", "zorvane(1)", "XSCREENSAVER_WINDOW"})
                EXPECT_NE(usage.find(form), std::string::npos) << form;
            EXPECT_TRUE(r.trace.empty()) << r.trace.front();
            break;
        }
        case Shows::Version:
            EXPECT_EQ(r.out, "zorvane " ZORVANE_VERSION "\n");
            EXPECT_EQ(r.err, "");
            EXPECT_TRUE(r.trace.empty()) << r.trace.front();
            break;
        case Shows::Neither:
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err.find("Usage:"), std::string::npos) << r.err;
            break;
        }
    }
    // An unknown option is named before the usage.
    RunResult r = run_zorvane({.args = {"/s", "--bogus"}, .script = "", .windir = "", .env = {}});
    EXPECT_EQ(r.err.rfind("zorvane: unknown option --bogus\nUsage: zorvane /s ", 0), 0u) << r.err;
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
