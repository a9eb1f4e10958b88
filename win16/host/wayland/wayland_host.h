// The host on a Wayland compositor for a running saver: the screen, every
// output side by side as the compositor lays them out, is a surface of
// this process's, in pages shared with the compositor (see ScreenPages),
// shown through one fullscreen view on each output (see View), pointer
// hidden. What the layer draws is recorded finely (see DamageDevice), so
// each frame shows, and each turn of the pages copies, about what changed.
//
// It shows the screen and takes input; it locks nothing. The lock of a
// Wayland session is the compositor's (its session-lock protocol); a lock
// surface would be one more role of a View.
#pragma once

#include "host/wayland/client.h"
#include "host/wayland/damage_device.h"
#include "host/wayland/screen_pages.h"
#include "host/wayland/view.h"
#include "host/wayland/xdg_window.h"

#include <memory>
#include <string>
#include <vector>

namespace win16::wayland {

class WaylandHost final : public Client {
  public:
    // Null, with the reason in error, when there is no compositor, it lacks
    // what the host needs, or shows no output to cover.
    static std::unique_ptr<WaylandHost> create(std::string& error);
    ~WaylandHost() override;

    Size screen_size() const override { return size_; }
    gdi::Device& device() override { return *device_; }
    void present(std::span<const Rect> changed) override;
    void show_cursor(bool shown) override { seat_->show_cursor(shown); }
    Rect dialog_area() const override { return dialog_area_; }

  private:
    WaylandHost() = default;

    bool open_views(std::string& error);
    std::optional<Seat::Target> target_of(wl_surface* surface) const;
    void after_events() override;
    void before_drawing() override;

    Size size_;
    std::unique_ptr<ScreenPages> pages_;
    std::unique_ptr<DamageDevice> device_;
    std::vector<std::unique_ptr<View>> views_;
    std::vector<std::unique_ptr<XdgWindow>> windows_;
    Rect dialog_area_;
};

} // namespace win16::wayland
