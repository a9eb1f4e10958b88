// The virtual screen inside an SDL window: straight in the window's pixels
// where they are 32-bit XRGB and large enough, else in pixels of its own that
// present() converts. A window larger than the screen shows it centred on
// black.
//
// The window's pixels are replaced when the window changes size; rebind()
// then moves the screen onto the new ones. The Surface object stays where
// it is, so references to it stay good.
#pragma once

#include "gdi/surface.h"

#include <SDL.h>

#include <optional>
#include <span>

namespace win16 {

class SdlScreen {
  public:
    SdlScreen(SDL_Window* window, Size size);
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;

    Surface& surface() { return *surface_; }
    // False when the window gives no pixels to draw into (SDL_GetError says why).
    bool has_window_pixels() const { return window_surface_ != nullptr; }
    bool direct() const { return direct_; }
    // Where the screen's top-left lies in the window.
    Point origin() const { return origin_; }

    void present(std::span<const Rect> changed);
    void present_all();
    // The window's pixels were replaced: keeps the picture, shows it all.
    void rebind();

  private:
    // The part of r that the window shows.
    Rect visible(const Rect& r) const;
    void convert_out(const Rect& r);

    SDL_Window* window_;
    Size size_;
    SDL_Surface* window_surface_ = nullptr;
    std::optional<Surface> surface_;
    bool direct_ = false;
    Point origin_;
};

} // namespace win16
