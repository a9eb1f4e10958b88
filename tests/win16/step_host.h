// A host for the dialog manager's tests: events are given out as soon as
// the program looks for them, and test steps run whenever the program has
// nothing left to do.
#pragma once

#include "gdi/surface.h"
#include "host/host.h"

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace dialog_test {

using win16::HostEvent;

// Events are given out as soon as the program looks for them; a step runs
// when the program has done everything before it and would wait. Waiting
// with nothing left to run and no timer is an error of the test.
class StepHost : public win16::SoftwareHost {
  public:
    StepHost(int width = 640, int height = 480) : screen_(width, height) {}

    void then(std::function<void()> step) { steps_.push_back({std::move(step), false}); }
    // Lets the clock run on to the next timer, once.
    void pass_time() { steps_.push_back({{}, true}); }

    void push(HostEvent e) { events_.push_back(std::move(e)); }
    void key_down(uint16_t vk, unsigned modifiers = 0, std::string text = {}) {
        HostEvent e;
        e.kind = HostEvent::Kind::KeyDown;
        e.vk = vk, e.modifiers = modifiers, e.text = std::move(text);
        push(e);
    }
    void key_up(uint16_t vk, unsigned modifiers = 0) {
        HostEvent e;
        e.kind = HostEvent::Kind::KeyUp;
        e.vk = vk, e.modifiers = modifiers;
        push(e);
    }
    // Press and release; text is what the key types.
    void key(uint16_t vk, unsigned modifiers = 0, std::string text = {}) {
        key_down(vk, modifiers, std::move(text));
        key_up(vk, modifiers);
    }
    // A letter typed without Alt.
    void type(char c) {
        key(static_cast<uint16_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c), 0, std::string(1, c));
    }
    void alt(char letter) {
        key(static_cast<uint16_t>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter),
            HostEvent::Alt);
    }
    void move(int x, int y) {
        HostEvent e;
        e.kind = HostEvent::Kind::MouseMove;
        e.x = x, e.y = y;
        push(e);
    }
    void button(HostEvent::Kind kind, int x, int y) {
        move(x, y);
        HostEvent e;
        e.kind = kind;
        e.x = x, e.y = y;
        push(e);
    }
    void click(int x, int y) {
        button(HostEvent::Kind::ButtonDown, x, y);
        button(HostEvent::Kind::ButtonUp, x, y);
    }

    win16::Size screen_size() const override { return {screen_.width(), screen_.height()}; }
    win16::Surface& screen() override { return screen_; }
    void present(std::span<const win16::Rect>) override {}
    std::optional<HostEvent> wait_event(uint64_t deadline) override {
        if (auto e = next_event())
            return e;
        if (deadline <= now_)
            return std::nullopt; // a poll
        if (!steps_.empty() && !(steps_.front().pass_time && deadline == no_deadline)) {
            Step step = std::move(steps_.front());
            steps_.pop_front();
            if (step.pass_time) {
                now_ = deadline;
                return std::nullopt;
            }
            step.run();
            return next_event();
        }
        if (deadline == no_deadline)
            throw std::runtime_error("the program would wait for ever: the test has no step left");
        now_ = deadline;
        return std::nullopt;
    }
    uint64_t now_ms() const override { return now_; }
    long long calendar_seconds() const override { return 1000000; }
    void show_cursor(bool) override {}
    win16::Point cursor_pos() const override { return cursor_; }
    void set_cursor_pos(win16::Point p) override { cursor_ = p; }
    void draw_desktop(win16::Surface& s) override {
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                s.set_pixel(x, y, 0x00008080);
    }
    win16::AudioOutput* audio() override { return nullptr; }
    void set_fullscreen(bool) override {}

    bool steps_left() const { return !steps_.empty(); }

    // The monitor where dialogs land, as on a screen of several.
    win16::Rect dialog_area() const override {
        return dialog_area_ ? *dialog_area_ : win16::Host::dialog_area();
    }
    void set_dialog_area(win16::Rect area) { dialog_area_ = area; }

  private:
    std::optional<HostEvent> next_event() {
        if (events_.empty())
            return std::nullopt;
        HostEvent e = std::move(events_.front());
        events_.pop_front();
        if (e.kind == HostEvent::Kind::MouseMove)
            cursor_ = {e.x, e.y};
        else
            e.x = cursor_.x, e.y = cursor_.y;
        return e;
    }

    win16::Surface screen_;
    std::deque<HostEvent> events_;
    struct Step {
        std::function<void()> run;
        bool pass_time;
    };
    std::deque<Step> steps_;
    uint64_t now_ = 0;
    win16::Point cursor_{0, 0};
    std::optional<win16::Rect> dialog_area_;
};

} // namespace dialog_test
