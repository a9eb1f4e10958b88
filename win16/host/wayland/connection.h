// The connection to the Wayland compositor and the globals the host binds:
// the compositor, shared memory, xdg-shell, the seat, the outputs, and
// where the compositor has them, xdg-output (outputs' places in its layout)
// and xdg-decoration (so that the program's own frames are the only ones).
#pragma once

#include "gdi/geometry.h"

#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct xdg_wm_base;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct zxdg_output_v1_listener;
struct zxdg_decoration_manager_v1;

namespace win16::wayland {

// An output of the compositor and where it lies in the compositor's layout.
class Output {
  public:
    Output(wl_output* output, uint32_t name);
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    wl_output* output() const { return output_; }
    uint32_t name() const { return name_; }
    // In the compositor's logical coordinates: from xdg-output where it is
    // there, else from the mode and the scale.
    Rect area() const;
    // Device pixels for each unit of the compositor's layout.
    int scale() const { return scale_ > 1 ? scale_ : 1; }
    void watch_layout(zxdg_output_manager_v1* manager);

  private:
    static const wl_output_listener listener;
    static const zxdg_output_v1_listener layout_listener;

    wl_output* output_;
    uint32_t name_;
    zxdg_output_v1* layout_ = nullptr;
    Point position_; // from wl_output.geometry
    Size mode_;      // the current mode, in pixels
    int scale_ = 1;
    Point logical_origin_; // from xdg-output
    Size logical_size_;
    bool logical_ = false;
};

struct Globals {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* shell = nullptr;
    wl_seat* seat = nullptr;
    zxdg_output_manager_v1* output_layout = nullptr;
    zxdg_decoration_manager_v1* decorations = nullptr;
    std::vector<std::unique_ptr<Output>> outputs;
};

class Connection {
  public:
    // Null, with the reason in error, when there is no compositor to
    // connect to or it lacks what the host needs.
    static std::unique_ptr<Connection> open(std::string& error);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    wl_display* display() const { return display_; }
    const Globals& globals() const { return globals_; }
    int fd() const { return wl_display_get_fd(display_); }
    // Why the connection failed, once a call has said it did.
    std::string failure() const;
    // Sends and receives until the compositor has handled all sent before;
    // false when the connection failed.
    bool round_trip() { return wl_display_roundtrip(display_) >= 0; }

  private:
    Connection() = default;
    static const wl_registry_listener registry_listener;

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    Globals globals_;
};

} // namespace win16::wayland
