// The host on a real display through SDL: a window that covers the display
// (Fullscreen) or an ordinary one holding the virtual desktop (Desktop).
#pragma once

#include "host/host.h"
#include "host/sdl_screen.h"
#include "sound/audio_output.h"

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace win16 {

// SDL's video part, for as long as it lives.
class SdlVideo {
  public:
    SdlVideo();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    bool ok() const { return ok_; }

  private:
    bool ok_;
};

class SdlHost final : public SoftwareHost {
  public:
    // Null, with the reason in error, when SDL's video or the window cannot
    // be had. The size comes from WIN16_SCREEN, else from the mode.
    static std::unique_ptr<SdlHost> create(HostMode mode, std::string& error);

    Size screen_size() const override { return size_; }
    Surface& screen() override { return screen_->surface(); }
    void present(std::span<const Rect> changed) override { screen_->present(changed); }

    std::optional<HostEvent> wait_event(uint64_t deadline_ms) override;
    uint64_t now_ms() const override;
    long long calendar_seconds() const override;

    void show_cursor(bool shown) override;
    Point cursor_pos() const override { return cursor_; }
    void set_cursor_pos(Point p) override;

    void draw_desktop(Surface& screen) override;
    AudioOutput* audio() override { return audio_.get(); }
    void set_fullscreen(bool fullscreen) override;

    // What tests look at.
    SDL_Window* window() const { return window_.get(); }
    bool drawing_in_window_pixels() const { return screen_->direct(); }

  private:
    struct DestroyWindow {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    };

    SdlHost(std::unique_ptr<SdlVideo> video, Size size);

    std::optional<HostEvent> translate(const SDL_Event& event);
    std::optional<HostEvent> key_event(const SDL_KeyboardEvent& key);
    Point to_screen(int window_x, int window_y) const;

    std::unique_ptr<SdlVideo> video_;
    Size size_;
    std::unique_ptr<SDL_Window, DestroyWindow> window_;
    std::unique_ptr<SdlScreen> screen_;
    std::unique_ptr<AudioOutput> audio_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    Point cursor_;
    bool fullscreen_ = false;
};

} // namespace win16
