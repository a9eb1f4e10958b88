// The run command and the lock that tells a second running saver it is not alone.
#include "kernel/instance_lock.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

TEST(InstanceLock, RunCommandsAreComparedWholeWithoutRegardToCase) {
    for (const char* run : {"/s", "-s", "s", "/S", "-S", "S"})
        EXPECT_TRUE(win16::is_run_command(run)) << run;
    // Near misses: blanks around the letter, a longer word, a suffix or a second switch each make
    // it a different command.
    for (const char* other : {"", "/c", " /s", "/s ", "/s:123", "/p", "ss", "/s /c"})
        EXPECT_FALSE(win16::is_run_command(other)) << other;
}

TEST(InstanceLock, OnlyAScreenSaverModuleCounts) {
    // What counts is the "SCRNSAVE" prefix in capitals. Unlike the run command, it is compared
    // with regard to case.
    EXPECT_TRUE(win16::is_screen_saver("SCRNSAVE :Quivera"));
    EXPECT_FALSE(win16::is_screen_saver("Quivera"));
    EXPECT_FALSE(win16::is_screen_saver("scrnsave :Quivera"));
}

TEST(InstanceLock, ASecondHolderSeesTheFirstUntilItLetsGo) {
    testing_support::TempWindowsDir windir;
    unsetenv("XDG_RUNTIME_DIR"); // the Windows directory takes the lock file then
    // Held by pointer so that the test can let go of it at a chosen moment with reset().
    auto first = std::make_unique<win16::InstanceLock>("ZORVANE");
    EXPECT_EQ(first->path(), windir.file("ZORVANE.run.lock"));
    EXPECT_FALSE(first->held_elsewhere());
    {
        // The inner scope destroys this holder before the first one lets go, so the third meets no
        // lock left over from it.
        win16::InstanceLock second("ZORVANE");
        EXPECT_TRUE(second.held_elsewhere());
        // The lock belongs to a module name: another name is free while ZORVANE is held.
        win16::InstanceLock other_module("OTHER");
        EXPECT_FALSE(other_module.held_elsewhere());
    }
    first.reset();
    win16::InstanceLock third("ZORVANE");
    EXPECT_FALSE(third.held_elsewhere());
}

} // namespace
