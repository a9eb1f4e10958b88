// The installed tree, staged as a packager stages it and stripped as make
// install strips it: every file in its place, the installed program finding
// its help from wherever it is started and wherever the tree has been moved,
// and the Debian packages, which lintian finds nothing to say about.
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

// The build installed into a staging folder as make install does it:
// DESTDIR=<stage>, prefix /usr, stripped.
class InstallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Output install = run_command("DESTDIR='" + stage.path() + "' cmake --install '" +
                                         ZORVANE_BINARY_DIR "' --prefix /usr --strip",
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
        "share/doc/zorvane/copyright",
        "share/doc/zorvane/changelog.gz",
    };
    for (const char* file : files)
        EXPECT_TRUE(fs::is_regular_file(usr() / file)) << file;
    // The program with no symbols, and xsecurelock's link to it.
    Output sections = run_command("readelf -S '" + (usr() / "bin/zorvane").string() + "'",
                                  fs::path(work.path()) / "sections");
    ASSERT_TRUE(sections.ok) << sections.text;
    for (const char* section : {".symtab", ".debug_info", ".comment"})
        EXPECT_EQ(sections.text.find(std::string(" ") + section + " "), std::string::npos)
            << section;
    const fs::path link = usr() / "libexec/xsecurelock/zorvane";
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "../../bin/zorvane");
    EXPECT_TRUE(fs::equivalent(link, usr() / "bin/zorvane"));
    EXPECT_NE(read_file(usr() / "share/doc/zorvane/copyright")
                  .find("Permission is hereby granted, free of charge"),
              std::string::npos);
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
    // A hack's switch, as xscreensaver's settings take it and its own hacks have it.
    EXPECT_NE(hack.find("<command arg=\"--root\"/>"), std::string::npos) << hack;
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

// The Wayland host is a module of the installed tree, found there from the
// program's own place and nowhere else: a copy of the program alone has
// none, whatever search path the environment sets.
TEST_F(InstallTest, TheProgramLoadsItsWaylandHostFromItsOwnTreeOnly) {
    fs::path module;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(usr() / "lib"))
        if (entry.path().filename() == "zorvane-wayland.so")
            module = entry.path();
    ASSERT_FALSE(module.empty()) << "no Wayland module in " << (usr() / "lib");
    EXPECT_EQ(module.parent_path().filename(), "zorvane");
    const fs::path alone = fs::path(work.path()) / "alone";
    fs::create_directories(alone);
    fs::copy_file(usr() / "bin/zorvane", alone / "zorvane");

    struct Case {
        fs::path program;
        const char* says;
    };
    const Case cases[] = {
        {usr() / "bin/zorvane", "cannot connect to the Wayland compositor"},
        {alone / "zorvane", "the Wayland host cannot be loaded"},
    };
    for (const Case& c : cases) {
        Output run = run_command("env -u DISPLAY WIN16_HOST=wayland "
                                 "WAYLAND_DISPLAY=/nonexistent/wayland-quivera LD_LIBRARY_PATH='" +
                                     module.parent_path().string() + "' WIN16_WINDIR='" +
                                     work.path() + "' '" + c.program.string() + "' /s",
                                 fs::path(work.path()) / "wayland.log");
        EXPECT_FALSE(run.ok) << c.program;
        EXPECT_NE(run.text.find(c.says), std::string::npos) << c.program << ": " << run.text;
    }
}

// make package: a Debian package of the tree, its dependencies found by
// dpkg-shlibdeps from the libraries the program links, with those it
// loads when it needs them, and one of its debugging symbols. Made once, by the package tests
// together.
class Package : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        out_ = new TempWindowsDir;
        made_ = new Output(run_command("cpack -G DEB --config '" ZORVANE_BINARY_DIR
                                       "/CPackConfig.cmake' -B '" +
                                           out_->path() + "'",
                                       fs::path(out_->path()) / "cpack.log"));
    }
    static void TearDownTestSuite() {
        delete made_;
        delete out_;
    }

    void SetUp() override { ASSERT_TRUE(made_->ok) << made_->text; }

    // The package file with this extension: .deb, or .ddeb for the symbols.
    static fs::path made(const std::string& extension) {
        for (const fs::directory_entry& entry : fs::directory_iterator(out_->path()))
            if (entry.path().extension() == extension)
                return entry.path();
        return {};
    }
    static Output run(const std::string& command) {
        return run_command(command, fs::path(out_->path()) / "command.log");
    }

    static TempWindowsDir* out_;
    static Output* made_;
};
TempWindowsDir* Package::out_ = nullptr;
Output* Package::made_ = nullptr;

TEST_F(Package, HoldsTheProgramWithItsDependenciesAndItsSymbolsApart) {
    const fs::path package = made(".deb"), symbols = made(".ddeb");
    ASSERT_FALSE(package.empty()) << made_->text;
    ASSERT_FALSE(symbols.empty()) << made_->text;

    Output contents = run("dpkg-deb --contents '" + package.string() + "'");
    ASSERT_TRUE(contents.ok) << contents.text;
    EXPECT_NE(contents.text.find("/zorvane/zorvane-wayland.so\n"), std::string::npos)
        << contents.text;
    for (const char* file :
         {" ./usr/bin/zorvane\n", " ./usr/share/zorvane/ZORVANE.HLP\n",
          " ./usr/share/man/man1/zorvane.1.gz\n", " ./usr/share/doc/zorvane/copyright\n",
          " ./usr/libexec/xsecurelock/zorvane -> ../../bin/zorvane\n"})
        EXPECT_NE(contents.text.find(file), std::string::npos) << file << contents.text;
    Output maintainer = run("dpkg-deb --field '" + package.string() + "' Maintainer");
    EXPECT_EQ(maintainer.text, "Quivera developers <developers@quivera.example>\n");

    Output depends = run("dpkg-deb --field '" + package.string() + "' Depends");
    ASSERT_TRUE(depends.ok) << depends.text;
    for (const char* library : {"libc6", "libx11-6", "libpng16-16", "libwayland-client0",
                                "libsdl2-ttf-2.0-0", "libfontconfig1", "libasound2"})
        EXPECT_NE(depends.text.find(library), std::string::npos) << library << depends.text;

    // The symbols package holds the debugging information of the program
    // and its Wayland module that the other one ships, found by their build
    // ids, as debuggers look.
    Output ids = run("dpkg-deb --field '" + symbols.string() + "' Build-Ids");
    ASSERT_TRUE(ids.ok) << ids.text;
    Output debug = run("dpkg-deb --contents '" + symbols.string() + "'");
    for (const char* shipped : {"zorvane", "zorvane-wayland.so"}) {
        Output note = run("readelf -n '" ZORVANE_BINARY_DIR "/" + std::string(shipped) + "'");
        size_t at = note.text.find("Build ID: ");
        ASSERT_NE(at, std::string::npos) << shipped << note.text;
        std::string build_id = note.text.substr(at + 10, note.text.find('\n', at) - at - 10);
        EXPECT_NE(ids.text.find(build_id), std::string::npos) << shipped << ids.text;
        EXPECT_NE(debug.text.find("./usr/lib/debug/.build-id/" + build_id.substr(0, 2) + "/" +
                                  build_id.substr(2) + ".debug\n"),
                  std::string::npos)
            << shipped << debug.text;
    }
    EXPECT_EQ(run("dpkg-deb --field '" + symbols.string() + "' Depends").text,
              "zorvane (= " ZORVANE_VERSION ")\n");
}

// What a distribution asks of a package, informational and pedantic tags
// included. Lintian cannot tell, from the binary packages alone, whether the
// symbols package's documentation link points into a package of another
// source; the two packages come from one build.
TEST_F(Package, LintianFindsNothingToSay) {
#ifdef ZORVANE_SANITIZED
    GTEST_SKIP() << "a sanitized build is no package to ship";
#endif
    if (!run("command -v lintian").ok)
        GTEST_SKIP() << "lintian is not installed";
    // Its one line on stderr as root is no tag.
    Output tags = run("(lintian --display-info --pedantic --suppress-tags "
                      "cannot-check-whether-usr-share-doc-symlink-points-to-foreign-package '" +
                      made(".deb").string() + "' '" + made(".ddeb").string() + "' 2>/dev/null)");
    EXPECT_TRUE(tags.ok) << tags.text;
    EXPECT_EQ(tags.text, "");
}

} // namespace
