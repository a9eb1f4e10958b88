// Where the program keeps its settings without WIN16_WINDIR: its own folder
// under XDG_CONFIG_HOME, into which the file of the layer's former folder
// moves at the first start, with the password protection it holds.
#include "support/e2e_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

constexpr int kStillRunning = 3; // the script ran out while the saver ran
// A protected saver: a key opens the prompt, and it keeps running.
constexpr const char* kProtected = "[ScreenSaver]\nPassword=SECREQ\n"
                                   "[ScreenSaver.Quivera]\nPWProtected=1\n";
constexpr const char* kKey = "wait 100\nkey a\nwait 100\n";

RunResult run_in(const TempWindowsDir& config) {
    return run_zorvane({.args = {"/s"},
                        .script = kKey,
                        .windir = {},
                        .env = {{"WIN16_WINDIR", ""}, {"XDG_CONFIG_HOME", config.path()}}});
}

TEST(SettingsFolder, TheFormerFileMovesOnceAndStaysInForce) {
    TempWindowsDir config;
    fs::create_directory(config.file("win16"));
    config.write("win16/control.ini", kProtected);
    chmod(config.file("win16/control.ini").c_str(), 0600);

    RunResult first = run_in(config);
    EXPECT_EQ(first.exit_code, kStillRunning) << "the protection was lost: " << first.err;
    EXPECT_EQ(first.err.find("Quivera:"), std::string::npos) << first.err;
    EXPECT_EQ(config.read("quivera/control.ini"), kProtected);
    EXPECT_FALSE(fs::exists(config.file("win16/control.ini")));

    // Later starts read it there; a file of the former name is left alone.
    config.write("win16/control.ini", "[ScreenSaver.Quivera]\nPWProtected=0\n");
    RunResult later = run_in(config);
    EXPECT_EQ(later.exit_code, kStillRunning) << later.err;
    EXPECT_EQ(config.read("quivera/control.ini"), kProtected);
}

// A file that cannot move keeps the former folder in use, said on stderr:
// a protected saver stays protected.
TEST(SettingsFolder, AFileThatCannotMoveKeepsTheFormerFolder) {
    TempWindowsDir config;
    fs::create_directory(config.file("win16"));
    config.write("win16/control.ini", kProtected);
    config.write("quivera", "a file where the folder would be");

    RunResult run = run_in(config);
    EXPECT_EQ(run.exit_code, kStillRunning) << "the protection was lost: " << run.err;
    EXPECT_NE(run.err.find("Quivera: the settings stay in " + config.file("win16")),
              std::string::npos)
        << run.err;
    EXPECT_EQ(config.read("win16/control.ini"), kProtected);
}

} // namespace
