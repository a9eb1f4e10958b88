// The installed tree, staged as a packager stages it: every file in its
// place, the installed program finding its help from wherever it is started
// and wherever the tree has been moved, and the Debian package.
#include "support/e2e_support.h"
#include "support/run_program.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

// The output of a shell command, and whether it succeeded.
struct Output {
    bool ok = false;
    std::string text;
};

Output run_command(const std::string& command, const fs::path& log) {
    const int status = std::system((command + " >'" + log.string() + "' 2>&1").c_str());
    return {status == 0, read_file(log)};
}

// The build installed into a staging folder: DESTDIR=<stage>, prefix /usr.
class InstallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Output install = run_command("DESTDIR='" + stage.path() + "' cmake --install '" +
                                         ZORVANE_BINARY_DIR "' --prefix /usr",
                                     fs::path(work.path()) / "install.log");
        ASSERT_TRUE(install.ok) << install.text;
    }

    fs::path usr() const { return fs::path(stage.path()) / "usr"; }

    // Setup of the program at `exe`, started in a folder of its own, with
    // F1 pressed: whether the help came up, as the trace and the screen show.
    void ExpectF1OpensHelp(const fs::path& exe) {
        TempWindowsDir windows, elsewhere, shots;
        RunOptions options;
        options.program = exe.string();
        options.args = {"/c"};
        options.cwd = elsewhere.path();
        options.windir = windows.path();
        options.script = "wait 200\n" + shoot(shots, "setup.png") + key("F1") + "wait 100\n" +
                         shoot(shots, "help.png") + key("Escape") + testing_support::pause +
                         key("Escape");
        RunResult r = run_zorvane(options);
        EXPECT_EQ(r.exit_code, 1) << r.err;
        EXPECT_TRUE(traced(r, "WinHelp(" + setup_handle(r) + ", \"ZORVANE.HLP\", 3, 0) = 1"))
            << r.err;
        EXPECT_GT(count_changed(shot(shots, "setup.png"), shot(shots, "help.png")), 40000);
    }

    TempWindowsDir stage, work;
};

TEST_F(InstallTest, EveryFileIsInItsPlace) {
    const char* const files[] = {
        "bin/zorvane",
        "share/zorvane/ZORVANE.HLP",
        "share/zorvane/control.hlp",
        "share/man/man1/zorvane.1.gz",
        "share/xscreensaver/config/zorvane.xml",
        "share/applications/zorvane.desktop",
        "share/icons/hicolor/32x32/apps/zorvane.png",
    };
    for (const char* file : files)
        EXPECT_TRUE(fs::is_regular_file(usr() / file)) << file;
    EXPECT_NE(fs::status(usr() / "bin/zorvane").permissions() & fs::perms::others_exec,
              fs::perms::none);
    // The help lies in share/ alone, so the runs below find it there.
    EXPECT_EQ(std::distance(fs::directory_iterator(usr() / "bin"), fs::directory_iterator()), 1);

    for (const char* help : {"ZORVANE.HLP", "control.hlp"})
        EXPECT_EQ(read_file(usr() / "share/zorvane" / help),
                  read_file(fs::path(ZORVANE_SOURCE_DIR) / "res" / help))
            << help;
    Output manual =
        run_command("gzip -dc '" + (usr() / "share/man/man1/zorvane.1.gz").string() + "'",
                    fs::path(work.path()) / "manual");
    EXPECT_TRUE(manual.ok);
    EXPECT_EQ(manual.text, read_file(fs::path(ZORVANE_SOURCE_DIR) / "docs/zorvane.1"));

    // Both entries start the program that was installed: setup, and the saver.
    const std::string desktop = read_file(usr() / "share/applications/zorvane.desktop");
    EXPECT_NE(desktop.find("\nExec=zorvane /c\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nIcon=zorvane\n"), std::string::npos) << desktop;
    // Its icon is the program's: a 32 x 32 PNG.
    Picture icon;
    ASSERT_TRUE(
        read_picture((usr() / "share/icons/hicolor/32x32/apps/zorvane.png").string(), icon));
    EXPECT_EQ(icon.width, 32);
    EXPECT_EQ(icon.height, 32);
    int yellow = 0;
    for (size_t i = 0; i + 2 < icon.rgb.size(); i += 3)
        yellow += icon.rgb[i] == 255 && icon.rgb[i + 1] == 255 && icon.rgb[i + 2] == 0;
    EXPECT_GT(yellow, 100) << "the fan of yellow lines";
    const std::string hack = read_file(usr() / "share/xscreensaver/config/zorvane.xml");
    EXPECT_NE(hack.find("<screensaver name=\"zorvane\""), std::string::npos) << hack;
    EXPECT_NE(hack.find("<command arg=\"/s\"/>"), std::string::npos) << hack;
}

TEST_F(InstallTest, TheInstalledProgramFindsItsHelpWhereverItIsStartedOrMoved) {
    {
        SCOPED_TRACE("staged");
        ExpectF1OpensHelp(usr() / "bin/zorvane");
    }
    const fs::path moved = fs::path(work.path()) / "opt" / "quivera";
    fs::create_directories(moved.parent_path());
    fs::rename(usr(), moved);
    {
        SCOPED_TRACE("moved");
        ExpectF1OpensHelp(moved / "bin/zorvane");
    }
}

// make package: a Debian package of the tree, its dependencies found by
// dpkg-shlibdeps from the libraries the program links, with those it
// loads when it needs them.
TEST(Package, CpackMakesADebianPackageOfTheProgram) {
    TempWindowsDir out;
    Output made = run_command(
        "cpack -G DEB --config '" ZORVANE_BINARY_DIR "/CPackConfig.cmake' -B '" + out.path() + "'",
        fs::path(out.path()) / "cpack.log");
    ASSERT_TRUE(made.ok) << made.text;
    fs::path package;
    for (const fs::directory_entry& entry : fs::directory_iterator(out.path()))
        if (entry.path().extension() == ".deb")
            package = entry.path();
    ASSERT_FALSE(package.empty()) << made.text;

    Output contents = run_command("dpkg-deb --contents '" + package.string() + "'",
                                  fs::path(out.path()) / "contents");
    ASSERT_TRUE(contents.ok) << contents.text;
    for (const char* file : {" ./usr/bin/zorvane\n", " ./usr/share/zorvane/ZORVANE.HLP\n",
                             " ./usr/share/man/man1/zorvane.1.gz\n"})
        EXPECT_NE(contents.text.find(file), std::string::npos) << file << contents.text;

    Output depends = run_command("dpkg-deb --field '" + package.string() + "' Depends",
                                 fs::path(out.path()) / "depends");
    ASSERT_TRUE(depends.ok) << depends.text;
    for (const char* library : {"libc6", "libsdl2-2.0-0", "libx11-6", "libpng16-16",
                                "libsdl2-ttf-2.0-0", "libfontconfig1", "libasound2"})
        EXPECT_NE(depends.text.find(library), std::string::npos) << library << depends.text;
}

} // namespace
