/*
 * Runs a program without a display, against a script. Time is the counter now_, which moves only
 * in wait_event: to the next step, to the caller's deadline or to the script's end, without real
 * waiting. wait_event hands out input steps as events and carries out screenshot steps itself.
 * When no step is left and the caller would still wait, it ends the process, since nothing more
 * could happen.
 */
#include "host/headless/headless_host.h"

#include "core/config.h"
#include "host/desktop_picture.h"
#include "host/headless/png_writer.h"
#include "host/screen_size.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace win16 {
namespace {

// The run ends in the middle of the program: nothing more of it may run, so
// no destructors or exit handlers, only what has been written goes out.
[[noreturn]] void end_run(int status) {
    // _Exit need not flush the C streams, so buffered output could be lost without this.
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace

// The cursor starts in the middle, at 320,240 on a 640x480 screen, so a click before the first
// move lands there.
HeadlessHost::HeadlessHost(Size screen, Script script, long long calendar_start)
    : screen_(screen.width, screen.height), script_(std::move(script)),
      calendar_start_(calendar_start), cursor_{screen.width / 2, screen.height / 2} {}

std::optional<HostEvent> HeadlessHost::wait_event(uint64_t deadline_ms) {
    // A deadline already past must not turn the clock back: at 100 ms with deadline 50 the limit
    // is 100, so a step at 100 is still handed out, while one at 120 has to wait.
    const uint64_t limit = std::max(now_, deadline_ms);
    while (next_ < script_.steps.size()) {
        const ScriptStep& step = script_.steps[next_];
        if (step.at_ms > limit) {
            now_ = limit;
            return std::nullopt;
        }
        const auto* shot = std::get_if<Screenshot>(&step.action);
        // The screen is as the program leaves it only when it has nothing
        // left to do but wait: a poll takes no screenshot.
        if (shot && deadline_ms <= now_)
            return std::nullopt;
        now_ = std::max(now_, step.at_ms);
        ++next_;
        if (shot) {
            take_shot(step, *shot);
            continue;
        }
        HostEvent event = std::get<HostEvent>(step.action);
        if (event.kind == HostEvent::Kind::MouseMove) {
            cursor_ = {event.x, event.y};
        } else {
            // Only moves carry a position in the script. Buttons and keys take the cursor's place
            // now, which the program may have changed with set_cursor_pos since the last move.
            event.x = cursor_.x;
            event.y = cursor_.y;
        }
        return event;
    }
    // A timer already due runs before the end; so does one before the
    // script's last wait is over.
    if (deadline_ms <= now_)
        return std::nullopt;
    // With the last step at 100 ms and a final "wait 400", the script ends at 500: a deadline of
    // 300 sets the clock to 300 and returns, one of 500 or later ends the run.
    if (deadline_ms < script_.end_ms) {
        now_ = deadline_ms;
        return std::nullopt;
    }
    now_ = std::max(now_, script_.end_ms);
    script_ran_out();
}

long long HeadlessHost::calendar_seconds() const {
    // Whole seconds only: at 1999 ms the calendar has moved on by one.
    return calendar_start_ + static_cast<long long>(now_ / 1000);
}

void HeadlessHost::set_cursor_pos(Point p) {
    // The last pixel is the limit: x 700 on a screen 640 wide becomes 639.
    cursor_ = {std::clamp(p.x, 0, screen_.width() - 1), std::clamp(p.y, 0, screen_.height() - 1)};
}

void HeadlessHost::draw_desktop(Surface& screen) {
    draw_sample_desktop(screen);
}

void HeadlessHost::take_shot(const ScriptStep& step, const Screenshot& shot) {
    std::string error;
    if (!write_png(screen_, shot.path, error)) {
        std::fprintf(stderr, "%s:%d: cannot write the screenshot %s: %s\n", script_.file.c_str(),
                     step.line, shot.path.c_str(), error.c_str());
        end_run(2);
    }
}

void HeadlessHost::script_ran_out() {
    if (script_.file.empty())
        std::fprintf(stderr,
                     "headless host: the script ran out at %llu ms (WIN16_SCRIPT is not set); "
                     "the run ends with status 3\n",
                     static_cast<unsigned long long>(now_));
    else
        std::fprintf(stderr,
                     "headless host: the script %s ran out at %llu ms; the run ends with "
                     "status 3\n",
                     script_.file.c_str(), static_cast<unsigned long long>(now_));
    end_run(3);
}

std::unique_ptr<Host> create_headless_host() {
    std::string error;
    std::optional<Size> size = configured_screen_size({640, 480}, error);
    if (!size) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return nullptr;
    }
    Script script;
    if (!config().script.empty()) {
        try {
            script = load_script(config().script, *size);
        } catch (const ScriptError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            end_run(2);
        }
    }
    long long start = config().clock.value_or(static_cast<long long>(std::time(nullptr)));
    return std::make_unique<HeadlessHost>(*size, std::move(script), start);
}

} // namespace win16
