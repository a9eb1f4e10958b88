// The host on a Wayland compositor for a program whose windows stand on
// the desktop (setup): each top-level window is a window of the desktop's
// own (see DesktopWindow), placed and focused by the compositor. The
// program's screen is the outputs' layout; nothing is drawn on it. Wayland
// tells a client neither where its windows are nor lets it focus one: the
// program's positions stay its own, and the compositor focuses a new
// window as it maps it.
#pragma once

#include "gdi/blank_device.h"
#include "host/wayland/client.h"
#include "host/wayland/desktop_window.h"

#include <map>
#include <memory>
#include <string>

namespace win16::wayland {

class WaylandDesktopHost final : public Client, public HostWindows {
  public:
    // Null, with the reason in error, when there is no compositor or it
    // lacks what the host needs.
    static std::unique_ptr<WaylandDesktopHost> create(std::string& error);
    ~WaylandDesktopHost() override;

    Size screen_size() const override { return screen_; }
    gdi::Device& device() override { return *screen_device_; }
    void present(std::span<const Rect>) override { flush(); }
    void show_cursor(bool) override {} // the desktop's pointer stays the desktop's
    Rect dialog_area() const override { return dialog_area_; }
    HostWindows* windows() override { return this; }

    void open(HostWindowId id, const Rect& rect, const HostWindowAttributes& attributes) override;
    void place(HostWindowId id, const Rect& rect) override;
    void change(HostWindowId id, const HostWindowAttributes& attributes) override;
    void close(HostWindowId id) override;
    void present(HostWindowId id, const Surface& pixels, std::span<const Rect> changed) override;
    void activate(HostWindowId) override {}
    void begin_move(HostWindowId id) override;

  private:
    WaylandDesktopHost() = default;

    std::optional<Seat::Target> target_of(wl_surface* surface) const;
    const DesktopWindow* owner_of(const HostWindowAttributes& attributes) const;
    void after_events() override;
    void queue(HostEvent::Kind kind, HostWindowId id);

    std::unique_ptr<gdi::BlankDevice> screen_device_;
    Size screen_;
    Rect dialog_area_;
    std::map<HostWindowId, std::unique_ptr<DesktopWindow>> windows_;
};

} // namespace win16::wayland
