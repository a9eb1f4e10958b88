/*
 * Shifts drawing calls from screen to window coordinates by the top-left of place_ and passes them
 * to a SurfaceDevice over the window's own surface. That surface and device are made by fit(),
 * which the constructor runs first. Saved pixels are wrapped to report a screen rectangle and
 * unwrapped on restore.
 */
#include "gdi/window_device.h"

#include <vector>

namespace win16::gdi {
namespace {

// A copy taken in the window's coordinates, told in the screen's.
class SavedOnScreen final : public SavedPixels {
  public:
    SavedOnScreen(std::unique_ptr<SavedPixels> local, Point origin)
        : local_(std::move(local)), origin_(origin) {}
    Rect rect() const override { return local_->rect().offset(origin_.x, origin_.y); }
    const SavedPixels& local() const { return *local_; }

  private:
    std::unique_ptr<SavedPixels> local_;
    // The window's origin when the copy was taken; rect() does not follow later moves.
    Point origin_;
};

} // namespace

bool WindowDevice::fit(const Rect& place) {
    // With no surface yet, the first call always goes on to make one.
    bool same_size =
        surface_ && place.width() == place_.width() && place.height() == place_.height();
    // Set before the early return, so that a mere move still shifts later drawing.
    place_ = place;
    if (same_size)
        return false;
    // The device refers to the old surface, so it goes first.
    device_.reset();
    // An empty place still gets one pixel each way.
    surface_ = std::make_unique<Surface>(std::max(1, place.width()), std::max(1, place.height()));
    device_ = std::make_unique<SurfaceDevice>(*surface_);
    surface_->dirty().mark(surface_->bounds());
    return true;
}

void WindowDevice::fill(const Rect& r, uint32_t colour) {
    device_->fill(local(r), colour);
}

void WindowDevice::xor_rect(const Rect& r, uint32_t mask) {
    device_->xor_rect(local(r), mask);
}

// For a window at (5, 2), screen point (6, 2) is local (1, 0); the added 7 restores the sum 8.
void WindowDevice::xor_checkered(const Rect& r, int phase, uint32_t mask) {
    // The pattern follows screen coordinates, wherever the window is.
    device_->xor_checkered(local(r), phase + place_.left + place_.top, mask);
}

void WindowDevice::draw_line(std::span<const Rect> clip, Point from, Point to, uint32_t colour) {
    std::vector<Rect> inside;
    inside.reserve(clip.size());
    for (const Rect& r : clip)
        inside.push_back(local(r));
    device_->draw_line(inside, local(from), local(to), colour);
}

void WindowDevice::draw_ink(const InkMask& mask, Point at, const Rect& part, uint32_t colour) {
    device_->draw_ink(mask, local(at), local(part), colour);
}

void WindowDevice::set_pixel(Point p, uint32_t colour) {
    device_->set_pixel(local(p), colour);
}

uint32_t WindowDevice::pixel(Point p) {
    return device_->pixel(local(p));
}

std::unique_ptr<SavedPixels> WindowDevice::save(const Rect& r) {
    std::unique_ptr<SavedPixels> local_copy = device_->save(local(r));
    // rect() and local() dereference the wrapped copy, so a null one is never wrapped.
    if (!local_copy)
        return nullptr;
    return std::make_unique<SavedOnScreen>(std::move(local_copy), Point{place_.left, place_.top});
}

void WindowDevice::restore(const SavedPixels& saved, const Rect& part) {
    const auto& copy = static_cast<const SavedOnScreen&>(saved);
    device_->restore(copy.local(), local(part));
}

} // namespace win16::gdi
