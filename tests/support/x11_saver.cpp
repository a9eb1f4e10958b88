/*
 * Runs the saver as a child process on an X desktop and judges it from outside, by the root's
 * child windows, the colours on the screen and what /proc tells of processes. SaverRun writes
 * control.ini into a temporary directory, notes which windows are already viewable and then starts
 * the program, so that a later look at the stacking can tell the new windows from the old.
 * wait_until_running has to succeed before on_top can, since it stores the window that on_top
 * looks for. unlock works through keys sent with xdotool and follows the prompt by its pixels.
 */
#include "support/x11_saver.h"

#include "password/encode.h"
#include "support/test_support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace testing_support {
namespace {

constexpr uint32_t caption_colour = 0x000080;
constexpr int caption_pixels = 2000; // a caption bar has several thousand

// Decimal red, green and blue, so 0xFF8000 becomes "255 128 0". Red is not masked, so the top byte
// of rgb must be zero.
std::string rgb_text(uint32_t rgb) {
    return std::to_string(rgb >> 16) + " " + std::to_string((rgb >> 8) & 0xFF) + " " +
           std::to_string(rgb & 0xFF);
}

std::string stored_password(const char* password) {
    // One char more than strncpy may fill, and all zero, so a password cut at the limit still ends
    // in a zero. EncodePassword then works in place on that string.
    char buffer[PASSWORD_MAX_CHARS + 1] = {};
    std::strncpy(buffer, password, PASSWORD_MAX_CHARS);
    EncodePassword(buffer);
    return buffer;
}

} // namespace

bool is_line_colour(uint32_t rgb) {
    return std::find(line_colours.begin(), line_colours.end(), rgb) != line_colours.end();
}

int line_pixels(const Pixels& pixels) {
    return pixels.count(is_line_colour);
}

int line_pixels(const Pixels& pixels, const XRect& where) {
    return pixels.count(is_line_colour, where);
}

std::string saver_ini(const SaverSettings& settings) {
    std::string ini;
    // Keys belong to the section header last written, so the password must come before the
    // [ScreenSaver.Quivera] header.
    if (settings.protect)
        ini += "[ScreenSaver]\nPassword=" + stored_password(saver_password) + "\n";
    ini += "[ScreenSaver.Quivera]\nLine1=40\nLine2=40\nLine3=40\n";
    // The keys count from 1 while the array counts from 0: the first entry gives "Colour1=255 128
    // 0".
    for (size_t i = 0; i < line_colours.size(); ++i)
        ini += "Colour" + std::to_string(i + 1) + "=" + rgb_text(line_colours[i]) + "\n";
    ini += "Sound=0\nClearScreen=" + std::string(settings.clear_screen ? "1" : "0") +
           "\nPWProtected=" + std::string(settings.protect ? "1" : "0") + "\n";
    return ini;
}

bool prompt_showing(const Pixels& pixels) {
    return pixels.count([](uint32_t rgb) { return rgb == caption_colour; }) >= caption_pixels;
}

std::optional<XRect> prompt_box(const Pixels& pixels) {
    return pixels.box([](uint32_t rgb) { return rgb != 0 && !is_line_colour(rgb); });
}

std::string environment_value(pid_t pid, const std::string& name) {
    std::string environ = read_file("/proc/" + std::to_string(pid) + "/environ");
    std::istringstream entries(environ);
    // The entries of environ end in zero bytes, not newlines. Matching the name with its "=" keeps
    // a search for HOME from taking HOMEPAGE=x.
    for (std::string entry; std::getline(entries, entry, '\0');)
        if (entry.rfind(name + "=", 0) == 0)
            return entry.substr(name.size() + 1);
    return {};
}

std::vector<pid_t> processes_of(const std::string& exe, const std::string& windir) {
    std::vector<pid_t> found;
    std::error_code ignored;
    // The exe links in /proc name the real file, so symlinks in the given path are resolved before
    // the two are compared.
    const std::filesystem::path program = std::filesystem::canonical(exe, ignored);
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename();
        // Process directories have all-digit names; others, such as "self", would make stoi throw.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A process can end between the listing and this read; with an error code that does not
        // throw.
        std::error_code gone;
        if (std::filesystem::read_symlink(entry.path() / "exe", gone) != program)
            continue;
        pid_t pid = std::stoi(name);
        if (environment_value(pid, "WIN16_WINDIR") == windir)
            found.push_back(pid);
    }
    return found;
}

std::string zorvane_exe() {
    return ZORVANE_EXE;
}

void suppress_library_leaks(ChildSpec& spec, const TempDir& dir) {
    // Mode 0644 lets a child that runs as another user read the file, as the Wayland tests need.
    dir.write("lsan.supp", "leak:libdbus-1.so\n", 0644);
    // Options are joined by colons, so the tester's own stay in force: "verbosity=1" becomes
    // "verbosity=1:suppressions=" and the path.
    const char* given = std::getenv("LSAN_OPTIONS");
    spec.env["LSAN_OPTIONS"] =
        (given && *given ? std::string(given) + ":" : "") + "suppressions=" + dir.file("lsan.supp");
}

// before_ is filled in the initializer list, ahead of the process start in the body; taken later,
// it could already hold the saver's window, which new_windows would then leave out.
SaverRun::SaverRun(const XDesktop& desktop, const SaverSettings& settings,
                   const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env)
    : desktop_(desktop), windir_("quivera-windir"), before_(desktop.viewable_top_levels()) {
    windir_.write("control.ini", saver_ini(settings));
    ChildSpec spec = desktop.on_display({.argv = {zorvane_exe()}});
    spec.argv.insert(spec.argv.end(), args.begin(), args.end());
    // The layer's settings as a user has them: none but where its files are.
    spec.unset = {"WIN16_HOST",  "WIN16_SCREEN", "WIN16_SCRIPT",       "WIN16_CLOCK",
                  "WIN16_TRACE", "WIN16_FAIL",   "XSCREENSAVER_WINDOW"};
    spec.env["WIN16_WINDIR"] = windir_.path();
    spec.env["XDG_RUNTIME_DIR"] = windir_.path();
    suppress_library_leaks(spec, windir_);
    // Applied last, so a test's own values replace those set above, WIN16_WINDIR included.
    for (const auto& [name, value] : env)
        spec.env[name] = value;
    process_ = std::make_unique<ChildProcess>(spec);
}

SaverRun::~SaverRun() {
    process_->stop();
}

std::string SaverRun::report() {
    std::string status =
        process_->running()
            ? "still running"
            : "exit status " + std::to_string(process_->wait_exit(milliseconds(0)).value_or(-1));
    std::string err = process_->error().empty() ? process_->err() : process_->error();
    return status + "; stderr: \"" + err + "\"";
}

Window SaverRun::wait_until_running(std::string& why, milliseconds limit) {
    const XRect screen = desktop_.screen();
    why = "no new window came over the whole root (" + to_string(screen) + ")";
    Window found = 0;
    wait_until(
        [&] {
            // A dead process ends the wait at once instead of using up the limit; found stays 0,
            // which marks the failure.
            if (!process_->running()) {
                why = "zorvane ended: " + report();
                return true;
            }
            std::vector<TopWindow> windows = new_windows();
            // The list runs from bottom to top, so the search from its end finds the highest
            // window that matches the root's rectangle exactly.
            auto cover = std::find_if(windows.rbegin(), windows.rend(),
                                      [&](const TopWindow& w) { return w.rect == screen; });
            if (cover == windows.rend()) {
                why = "no new window came over the whole root (" + to_string(screen) + ")";
                for (const TopWindow& w : windows)
                    why += "; a new window at " + to_string(w.rect);
                return false;
            }
            if (line_pixels(desktop_.image()) == 0) {
                why = "its window came, but no line was drawn on the screen";
                return false;
            }
            found = cover->id;
            return true;
        },
        limit, milliseconds(50));
    window_ = found;
    // Earlier polls leave their reasons in why even when a later one succeeds.
    if (found)
        why.clear();
    return found;
}

bool SaverRun::on_top() const {
    const XRect screen = desktop_.screen();
    std::vector<TopWindow> windows = desktop_.stacking();
    auto own = std::find_if(windows.begin(), windows.end(),
                            [&](const TopWindow& w) { return w.id == window_; });
    if (own == windows.end() || !own->viewable || !own->rect.contains(screen))
        return false;
    // Above it only what shows nowhere (openbox keeps a window off screen).
    return std::none_of(own + 1, windows.end(), [&](const TopWindow& w) {
        // Sharing an edge is not intersecting: on a screen 1024 wide, a window at x = 1024 does
        // not count.
        return w.viewable && w.rect.intersects(screen);
    });
}

std::vector<TopWindow> SaverRun::new_windows() const {
    std::vector<TopWindow> found;
    // Keeps the bottom to top order that wait_until_running relies on. A window that existed
    // unmapped before the start and is shown later counts as new.
    for (const TopWindow& w : desktop_.stacking())
        if (w.viewable && !before_.count(w.id))
            found.push_back(w);
    return found;
}

std::optional<int> SaverRun::unlock(std::string& why) {
    auto showing = [&] { return prompt_showing(desktop_.image()); };
    // A prompt already open may hold typed characters, so it is closed first and the password goes
    // into a fresh one.
    if (showing()) {
        desktop_.run({"xdotool", "key", "Escape"});
        if (!wait_until([&] { return !showing(); }, milliseconds(5000), milliseconds(50))) {
            why = "Escape did not close the open password prompt";
            return std::nullopt;
        }
    }
    desktop_.run({"xdotool", "key", "a"});
    // The password must wait for the prompt, or its first characters could be typed before there
    // is a field to take them.
    if (!wait_until(showing, milliseconds(10000), milliseconds(50))) {
        why = "a key did not bring up the password prompt; " + report();
        return std::nullopt;
    }
    desktop_.run({"xdotool", "type", "--delay", "30", saver_password});
    desktop_.run({"xdotool", "key", "Return"});
    std::optional<int> code = process_->wait_exit(milliseconds(10000));
    if (!code)
        why = "the right password and Return did not end the saver; " + report();
    return code;
}

} // namespace testing_support
