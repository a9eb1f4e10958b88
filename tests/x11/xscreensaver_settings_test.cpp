// The saver's entry in the real xscreensaver-settings, as a plain user opens
// it with "zorvane --root" chosen: the entry's switches are a hack's, so it
// reads the entry without a warning. The settings program reads entries from
// /usr/share/xscreensaver/config alone, so the entry is shown there in a
// mount namespace of the test's own, leaving the machine's folder as it is.
#include "support/test_support.h"
#include "support/x11_saver.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

namespace {

constexpr const char* entries = "/usr/share/xscreensaver/config";

class SettingsProgram : public testing::Test {
  protected:
    void SetUp() override {
        std::string missing =
            missing_programs({"Xvfb", "openbox", "xscreensaver-settings", "unshare", "setpriv"});
        if (!missing.empty())
            GTEST_SKIP() << "not installed: " << missing;
        if (::geteuid() != 0)
            GTEST_SKIP() << "showing the entry takes a mount of the test's own, as root";
        std::string why;
        std::optional<User> user = plain_user(why);
        ASSERT_TRUE(user) << why;
        user_ = *user;
        ASSERT_EQ(desktop_.start(), "");
        home_ = std::make_unique<TempDir>("quivera-settings-home");
        home_->write(".xscreensaver", "mode: one\nselected: 0\nprograms: zorvane --root\n");
        home_->give_to(user_);
    }

    // What xscreensaver-settings says on stderr once its window is up, with
    // this entry as the saver's.
    std::string warnings_with(const std::string& entry) {
        TempDir shown("quivera-entries");
        shown.write("zorvane.xml", entry, 0644);
        ::chmod(shown.path().c_str(), 0755); // the user's to read, as the real folder is
        ChildSpec spec = desktop_.on_display(
            {.argv = {"unshare", "--mount", "--propagation", "private", "sh", "-c",
                      "mount --bind \"$1\" \"$2\" && exec setpriv --reuid=\"$3\" --regid=\"$4\" "
                      "--init-groups xscreensaver-settings",
                      "sh", shown.path(), entries, std::to_string(user_.uid),
                      std::to_string(user_.gid)},
             .clean_env = true});
        spec.env["HOME"] = home_->path();
        spec.env["USER"] = spec.env["LOGNAME"] = user_.name;
        spec.env["PATH"] = "/usr/local/bin:/usr/bin:/bin";
        ChildProcess settings(spec);
        EXPECT_EQ(settings.error(), "");
        Window window = desktop_.wait_for_client("xscreensaver-settings", milliseconds(20000));
        EXPECT_NE(window, 0u) << "its window did not appear: " << settings.err();
        settings.stop();
        return settings.err();
    }

    XDesktop desktop_;
    User user_;
    std::unique_ptr<TempDir> home_;
};

TEST_F(SettingsProgram, ReadsTheInstalledEntryWithoutAWarning) {
    const std::string entry = read_file(ZORVANE_SOURCE_DIR "/res/zorvane.xml");
    ASSERT_NE(entry.find("<command arg=\"--root\"/>"), std::string::npos);
    const std::string said = warnings_with(entry);
    EXPECT_EQ(said.find("zorvane.xml"), std::string::npos) << said;

    // It does read the entry: a switch of the saver's own is warned of.
    std::string own = entry;
    own.replace(own.find("--root"), 6, "/s");
    EXPECT_NE(warnings_with(own).find("zorvane.xml: switch does not begin with hyphen \"/s\""),
              std::string::npos);
}

} // namespace
