/*
 * Shows the virtual screen's picture in an SDL window in one of two ways. When direct_ is set,
 * surface_ lies right in the window's pixels and drawing needs no copy; otherwise it has its own
 * storage, and convert_out copies the changed parts. rebind chooses the way and must run again
 * whenever SDL replaces the window's pixels. origin_ is where the picture's top left corner sits
 * in the window.
 */
#include "host/sdl_screen.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace win16 {
namespace {

// Copies the part both surfaces share, row by row because their pitches may differ.
void copy_pixels(const Surface& from, Surface& to) {
    auto bytes = static_cast<size_t>(std::min(from.width(), to.width())) * sizeof(uint32_t);
    for (int y = 0; y < std::min(from.height(), to.height()); ++y)
        std::memcpy(to.row(y), from.row(y), bytes);
}

SDL_Rect to_sdl(const Rect& r, Point origin) {
    return {r.left + origin.x, r.top + origin.y, r.width(), r.height()};
}

} // namespace

SdlScreen::SdlScreen(SDL_Window* window, Size size) : window_(window), size_(size) {
    rebind();
}

void SdlScreen::rebind() {
    // The old window pixels go away in SDL_GetWindowSurface: keep the picture.
    std::optional<Surface> saved;
    bool was_direct = direct_;
    // Only a picture in the window's pixels needs saving; own storage outlives the change.
    if (surface_ && was_direct) {
        saved.emplace(size_.width, size_.height);
        copy_pixels(*surface_, *saved);
    }

    window_surface_ = SDL_GetWindowSurface(window_);
    SDL_Surface* ws = window_surface_;
    origin_ = {};
    // Centres the picture. A window smaller than the screen gives 0 instead of a negative origin,
    // so the right and bottom are cut off.
    if (ws)
        origin_ = {std::max(0, (ws->w - size_.width) / 2), std::max(0, (ws->h - size_.height) / 2)};
    // Drawing straight into the window needs the same pixel format, no locking, rows of whole
    // 4-byte pixels and room for the entire screen.
    direct_ = ws && ws->format->format == SDL_PIXELFORMAT_XRGB8888 && !SDL_MUSTLOCK(ws) &&
              ws->pitch % 4 == 0 && ws->w >= size_.width && ws->h >= size_.height;
    // Blackens the border, but the picture's area too, which is why the saved picture goes back
    // afterwards and everything is presented at the end.
    if (ws)
        SDL_FillRect(ws, nullptr, SDL_MapRGB(ws->format, 0, 0, 0));

    // Placed anew in the same storage: references to the old surface now
    // refer to this one.
    if (direct_) {
        int pitch = ws->pitch / 4;
        // With a pitch of 1920 and an origin of 640,300 this is 300 * 1920 + 640 = 576640 pixels
        // in.
        uint32_t* top_left = static_cast<uint32_t*>(ws->pixels) + origin_.y * pitch + origin_.x;
        surface_.emplace(top_left, size_.width, size_.height, pitch);
        if (saved)
            copy_pixels(*saved, *surface_);
    } else if (!surface_ || was_direct) {
        surface_.emplace(size_.width, size_.height);
        if (saved)
            copy_pixels(*saved, *surface_);
    }
    present_all();
}

// The window's area is shifted into screen coordinates before clipping: an 800 x 600 window over a
// 1024 x 768 screen leaves 0,0 to 800,600.
Rect SdlScreen::visible(const Rect& r) const {
    Rect shown = surface_->bounds();
    if (window_surface_)
        shown = shown.intersect({-origin_.x, -origin_.y, window_surface_->w - origin_.x,
                                 window_surface_->h - origin_.y});
    return r.intersect(shown);
}

// r must come from visible and the window surface must exist, since nothing here keeps the write
// inside the window.
void SdlScreen::convert_out(const Rect& r) {
    SDL_Surface* ws = window_surface_;
    if (SDL_MUSTLOCK(ws) && SDL_LockSurface(ws) != 0)
        return;
    auto* target = static_cast<uint8_t*>(ws->pixels) +
                   static_cast<ptrdiff_t>(r.top + origin_.y) * ws->pitch +
                   static_cast<ptrdiff_t>(r.left + origin_.x) * ws->format->BytesPerPixel;
    SDL_ConvertPixels(r.width(), r.height(), SDL_PIXELFORMAT_XRGB8888,
                      surface_->row(r.top) + r.left, surface_->pitch() * 4, ws->format->format,
                      target, ws->pitch);
    if (SDL_MUSTLOCK(ws))
        SDL_UnlockSurface(ws);
}

void SdlScreen::present(std::span<const Rect> changed) {
    // No list of changes is needed here, as rebind ends by presenting the whole picture.
    if (!window_surface_)
        return rebind();
    std::vector<SDL_Rect> rects;
    rects.reserve(changed.size());
    for (const Rect& r : changed) {
        Rect v = visible(r);
        if (v.empty())
            continue;
        if (!direct_)
            convert_out(v);
        rects.push_back(to_sdl(v, origin_));
    }
    if (rects.empty())
        return;
    // Fails when SDL dropped the window's pixels before we saw the resize.
    if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) != 0)
        rebind();
}

void SdlScreen::present_all() {
    // Must not call rebind, which ends by calling this: without window pixels the two would
    // recurse endlessly.
    if (!window_surface_)
        return;
    if (!direct_) {
        Rect v = visible(surface_->bounds());
        if (!v.empty())
            convert_out(v);
    }
    SDL_UpdateWindowSurface(window_);
}

} // namespace win16
