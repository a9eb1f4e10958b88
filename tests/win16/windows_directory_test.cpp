// The program's settings folder, named after the program, and the one move
// of the files that the layer's former folder held: nothing lost, nothing
// replaced, permissions and times kept, the profile locks respected, and the
// former folder still used while a file cannot move.
#include "support/test_support.h"

#include "core/config.h"
#include "profile/folder_move.h"
#include "profile/profile_file.h"
#include "profile/windows_directory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using testing_support::read_file;
using testing_support::TempWindowsDir;
using win16::profile::FolderMove;
using win16::profile::move_profile_files;
namespace fs = std::filesystem;

namespace {

TEST(SettingsFolderName, IsTheSaversDisplayNameOrTheModulesInLowerCase) {
    struct Case {
        const char* module;
        const char* description;
        const char* folder;
    };
    // What follows "SCRNSAVE :" names the folder, in lower case and with the space and the slash
    // each turned into a hyphen: "My Lines/2" gives "my-lines-2". With nothing after the colon, or
    // without that prefix, the module's name serves instead. A module named ".." would lead out of
    // the parent folder, so the fixed name "program" takes its place.
    const Case cases[] = {
        {"ZORVANE", "SCRNSAVE :Quivera", "quivera"},
        {"ZORVANE", "SCRNSAVE :My Lines/2", "my-lines-2"},
        {"ZORVANE", "SCRNSAVE :", "zorvane"},
        {"NOTEPAD", "A text editor", "notepad"},
        {"..", "", "program"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win16::profile::settings_folder_name(c.module, c.description), c.folder)
            << c.description;
}

// Gives each test a temporary base with two sibling paths: the former folder, which exists, and
// the new one, which is only named. A test that needs the new folder beforehand makes it itself.
class FolderMoveTest : public testing::Test {
  protected:
    void SetUp() override {
        from = base.file("win16");
        to = base.file("quivera");
        fs::create_directory(from);
    }

    // Writes a file with exactly the given content and mode, replacing the content of one that is
    // there. An ASSERT in here leaves only this helper, not the test that called it.
    void put(const std::string& folder, const std::string& name, const std::string& content,
             mode_t mode) const {
        std::string path = folder + "/" + name;
        // The umask may take bits away from the mode given to open, and an existing file keeps its
        // old mode; the fchmod below settles both.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
        ASSERT_GE(fd, 0) << path;
        ASSERT_EQ(::write(fd, content.data(), content.size()),
                  static_cast<ssize_t>(content.size()));
        ::fchmod(fd, mode);
        ::close(fd);
    }
    // Uses lstat, so a link reports itself and not its target. The result holds the file type too,
    // hence the 07777 mask at the callers; 0 means there is no such file.
    static mode_t mode_of(const std::string& path) {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
    }

    TempWindowsDir base;
    std::string from, to;
};

TEST_F(FolderMoveTest, MovesEveryProfileFileWithItsBytesPermissionsAndTimes) {
    const std::string settings = "[ScreenSaver]\nPassword=SECREQ\n[ScreenSaver.Quivera]\n"
                                 "PWProtected=1\n";
    put(from, "control.ini", settings, 0600);
    put(from, "WIN.INI", "[windows]\n", 0644);
    // A lock file in the old folder is not a profile file: the count of two moved files below
    // leaves it out.
    put(from, ".CONTROL.INI.lock", "", 0600);
    put(from, "notes.txt", "not a profile file", 0644);
    struct timespec old_times[2] = {{1600000000, 0}, {1600000000, 0}};
    // Must come after put(), whose write sets the modification time to now.
    ASSERT_EQ(::utimensat(AT_FDCWD, (from + "/control.ini").c_str(), old_times, 0), 0);

    FolderMove move = move_profile_files(from, to);
    EXPECT_EQ(move.moved.size(), 2u);
    EXPECT_TRUE(move.kept.empty());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(move.failed.empty()) << move.failed.front();

    // The move made this folder itself, open to its owner alone.
    EXPECT_EQ(mode_of(to) & 07777, 0700u);
    EXPECT_EQ(read_file(to + "/control.ini"), settings);
    EXPECT_EQ(mode_of(to + "/control.ini") & 07777, 0600u);
    EXPECT_EQ(read_file(to + "/WIN.INI"), "[windows]\n");
    EXPECT_EQ(mode_of(to + "/WIN.INI") & 07777, 0644u);
    struct stat info {};
    ASSERT_EQ(::stat((to + "/control.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mtim.tv_sec, 1600000000);
    // Gone from the old place; what is no profile file stays there.
    EXPECT_FALSE(fs::exists(from + "/control.ini"));
    EXPECT_FALSE(fs::exists(from + "/WIN.INI"));
    EXPECT_TRUE(fs::exists(from + "/notes.txt"));
    EXPECT_FALSE(fs::exists(to + "/notes.txt"));

    // Once: a second start finds nothing to move.
    FolderMove again = move_profile_files(from, to);
    EXPECT_TRUE(again.moved.empty() && again.kept.empty() && again.failed.empty());
    EXPECT_EQ(read_file(to + "/control.ini"), settings);
}

TEST_F(FolderMoveTest, NeverReplacesAFileTheNewFolderHasInAnyCase) {
    fs::create_directory(to);
    put(from, "control.ini", "[old]\nA=1\n", 0600);
    put(to, "CONTROL.INI", "[new]\nB=2\n", 0600);
    FolderMove move = move_profile_files(from, to);
    // The file is reported under the spelling it has in the old folder, although it clashed with a
    // name in capitals.
    EXPECT_EQ(move.kept, std::vector<std::string>{"control.ini"});
    EXPECT_TRUE(move.moved.empty());
    EXPECT_EQ(read_file(to + "/CONTROL.INI"), "[new]\nB=2\n");
    // On a file system that tells case apart, both spellings could stand side by side, so the
    // absence of a second file is checked as well.
    EXPECT_FALSE(fs::exists(to + "/control.ini"));
    EXPECT_EQ(read_file(from + "/control.ini"), "[old]\nA=1\n");
}

TEST_F(FolderMoveTest, WaitsForAWriterThatHoldsTheFilesLock) {
    put(from, "control.ini", "[before]\n", 0600);
    // A writer of the old folder, in the middle of its write.
    int lock = ::open(win16::profile::lock_path(from, "control.ini").c_str(),
                      O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    // flock belongs to the open file, not to the process, so a mover in this same process that
    // opens the lock file for itself still has to wait.
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    std::atomic<bool> done{false};
    FolderMove move;
    std::thread mover([&] {
        move = move_profile_files(from, to);
        done = true;
    });
    // Long enough for a mover that ignored the lock to finish. On a slow machine the check can
    // pass too easily, but it cannot fail wrongly.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(done) << "moved while a writer held the lock";
    // The writer's new file lands before the move, and moves.
    put(from, "control.ini", "[after]\n", 0600);
    ::flock(lock, LOCK_UN);
    ::close(lock);
    // After the join the plain variable move can be read without a race; until then only the
    // atomic done is shared.
    mover.join();
    EXPECT_EQ(move.moved, std::vector<std::string>{"control.ini"});
    EXPECT_EQ(read_file(to + "/control.ini"), "[after]\n");
}

TEST_F(FolderMoveTest, ALinkMovesAsALinkToTheSameFile) {
    put(base.path(), "real.ini", "[kept]\n", 0600);
    // The relative target resolves from either folder, since both lie directly under the base; the
    // link can therefore move with its text unchanged.
    ASSERT_EQ(::symlink("../real.ini", (from + "/control.ini").c_str()), 0);
    FolderMove move = move_profile_files(from, to);
    ASSERT_EQ(move.moved.size(), 1u);
    EXPECT_TRUE(fs::is_symlink(to + "/control.ini"));
    EXPECT_TRUE(fs::equivalent(to + "/control.ini", base.file("real.ini")));
    // symlink_status looks at the link itself, so a link left behind would be found even if its
    // target were gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(from + "/control.ini")));
}

TEST_F(FolderMoveTest, CopiesWholeBetweenFileSystems) {
    struct stat here {
    }, shm{};
    // A rename cannot cross file systems, so the move has to copy here. That needs two different
    // devices; where /dev/shm is absent or on the same one, the test is skipped.
    if (::stat(base.path().c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 ||
        here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    // An array and not a string constant, because mkdtemp writes the chosen name over the X's.
    char pattern[] = "/dev/shm/quivera-move-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string other = std::string(pattern) + "/quivera";
    put(from, "control.ini", "[across]\nLine1=40\n", 0640);
    FolderMove move = move_profile_files(from, other);
    EXPECT_EQ(move.moved, std::vector<std::string>{"control.ini"});
    EXPECT_EQ(read_file(other + "/control.ini"), "[across]\nLine1=40\n");
    EXPECT_EQ(mode_of(other + "/control.ini") & 07777, 0640u);
    EXPECT_FALSE(fs::exists(from + "/control.ini"));
    // Nothing half-made beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(other), fs::directory_iterator()), 2)
        << "the file and its lock only";
    // This folder lies outside the fixture's temporary base, so the test has to remove it itself.
    fs::remove_all(pattern);
}

// The program's folder under XDG_CONFIG_HOME; while a file cannot move, the
// former folder stays in use, so a protected saver stays protected.
TEST_F(FolderMoveTest, TheProgramUsesItsFolderOrTheFormerOneWhileAFileCannotMove) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may invalidate the text getenv returned; afterwards saved serves
    // only to tell whether the variable was set.
    std::string before = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", base.path().c_str(), 1);

    put(from, "control.ini", "[ScreenSaver.Quivera]\nPWProtected=1\n", 0600);
    // A plain file with the folder's name keeps the folder from being made, so control.ini cannot
    // move.
    put(base.path(), "quivera", "a file where the folder should be", 0600);
    win16::profile::WindowsDirectory blocked = win16::profile::program_windows_directory("quivera");
    EXPECT_EQ(blocked.path, from);
    // The problem text names the file that was held back.
    EXPECT_NE(blocked.problem.find("control.ini"), std::string::npos) << blocked.problem;
    EXPECT_TRUE(fs::exists(from + "/control.ini"));

    fs::remove(base.file("quivera"));
    // With the obstacle gone, the same call moves the file and switches to the new folder: a
    // blocked attempt does not settle the choice for good.
    win16::profile::WindowsDirectory chosen = win16::profile::program_windows_directory("quivera");
    EXPECT_EQ(chosen.path, to);
    EXPECT_EQ(chosen.problem, "");
    EXPECT_EQ(read_file(to + "/control.ini"), "[ScreenSaver.Quivera]\nPWProtected=1\n");

    // A variable that was not set is removed again rather than left empty, so later tests in the
    // process find the environment as it was.
    if (saved)
        ::setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
