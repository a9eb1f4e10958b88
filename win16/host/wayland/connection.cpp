/*
 * Opens the connection to the compositor and fills Globals from what its registry announces.
 * Listeners do the filling: each gets its Connection or Output through the data pointer, and runs
 * only while events are dispatched, here inside round_trip(). So open() needs two round trips, one
 * for the globals and one for the events of the objects bound in the first. Whatever it bound
 * belongs to the Connection, whose destructor gives it back before it disconnects.
 */
#include "host/wayland/connection.h"

#include "xdg-decoration-unstable-v1-client.h"
#include "xdg-output-unstable-v1-client.h"
#include "xdg-shell-client.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace win16::wayland {
namespace {

// A compositor may treat a client that leaves pings unanswered as hung, so each is answered at
// once with its own serial.
const xdg_wm_base_listener shell_listener = {
    .ping = [](void*, xdg_wm_base* shell, uint32_t serial) { xdg_wm_base_pong(shell, serial); },
};

// Binds the version we speak, or the compositor's if that is older.
template <typename T>
T* bind(wl_registry* registry, uint32_t name, const wl_interface& interface, uint32_t offered,
        uint32_t wanted) {
    // Binding a version above the offered one is a protocol error, which would end the connection.
    // Offered 3 and wanted 4 binds 3; offered 6 and wanted 4 binds 4.
    return static_cast<T*>(wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

} // namespace

// Stores each value as it comes, without waiting for done. The name and description events belong
// to version 4 of wl_output, and the registry listener binds at most 3.
const wl_output_listener Output::listener = {
    .geometry =
        [](void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*,
           const char*, int32_t) {
            static_cast<Output*>(data)->position_ = {x, y};
        },
    .mode =
        [](void* data, wl_output*, uint32_t flags, int32_t w, int32_t h, int32_t) {
            // A compositor may also list modes that are not in use; those must not replace the
            // current one.
            if (flags & WL_OUTPUT_MODE_CURRENT)
                static_cast<Output*>(data)->mode_ = {w, h};
        },
    .done = [](void*, wl_output*) {},
    .scale = [](void* data, wl_output*, int32_t s) { static_cast<Output*>(data)->scale_ = s; },
    .name = [](void*, wl_output*, const char*) {},
    .description = [](void*, wl_output*, const char*) {},
};

// These values are already in layout units, so area() does not divide them by the scale.
const zxdg_output_v1_listener Output::layout_listener = {
    .logical_position =
        [](void* data, zxdg_output_v1*, int32_t x, int32_t y) {
            static_cast<Output*>(data)->logical_origin_ = {x, y};
        },
    .logical_size =
        [](void* data, zxdg_output_v1*, int32_t w, int32_t h) {
            static_cast<Output*>(data)->logical_size_ = {w, h};
        },
    .done = [](void*, zxdg_output_v1*) {},
    .name = [](void*, zxdg_output_v1*, const char*) {},
    .description = [](void*, zxdg_output_v1*, const char*) {},
};

Output::Output(wl_output* output, uint32_t name) : output_(output), name_(name) {
    // The listener keeps this address, so an Output must not move; Globals holds each one by
    // unique_ptr, and growing the vector leaves it in place.
    wl_output_add_listener(output_, &listener, this);
}

Output::~Output() {
    if (layout_)
        zxdg_output_v1_destroy(layout_);
    // The release request exists only from version 3 on and tells the compositor that the output
    // is no longer used. For an older one, just the client's side can be freed.
    if (wl_output_get_version(output_) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
        wl_output_release(output_);
    else
        wl_output_destroy(output_);
}

// Does nothing without a manager or when called again. The place and size come with later events,
// so they are known only after the next round trip.
void Output::watch_layout(zxdg_output_manager_v1* manager) {
    if (layout_ || !manager)
        return;
    layout_ = zxdg_output_manager_v1_get_xdg_output(manager, output_);
    logical_ = true;
    zxdg_output_v1_add_listener(layout_, &layout_listener, this);
}

Rect Output::area() const {
    // logical_ is set as soon as the layout is asked for, before any size has come; until then the
    // size test leads to the fallback below.
    if (logical_ && logical_size_.width > 0 && logical_size_.height > 0)
        return {logical_origin_.x, logical_origin_.y, logical_origin_.x + logical_size_.width,
                logical_origin_.y + logical_size_.height};
    // A 3840x2160 mode with scale 2 at (1920, 0) gives {1920, 0, 3840, 1080}.
    int scale = std::max(1, scale_);
    return {position_.x, position_.y, position_.x + mode_.width / scale,
            position_.y + mode_.height / scale};
}

// Takes the first global of each kind and ignores repeats, except for outputs, which are all kept.
// The versions given to bind() are the highest whose events the listeners must be ready for.
const wl_registry_listener Connection::registry_listener = {
    .global =
        [](void* data, wl_registry* registry, uint32_t name, const char* interface,
           uint32_t version) {
            Globals& g = static_cast<Connection*>(data)->globals_;
            std::string_view kind = interface;
            if (kind == wl_compositor_interface.name && !g.compositor)
                g.compositor =
                    bind<wl_compositor>(registry, name, wl_compositor_interface, version, 4);
            else if (kind == wl_shm_interface.name && !g.shm)
                g.shm = bind<wl_shm>(registry, name, wl_shm_interface, version, 1);
            else if (kind == xdg_wm_base_interface.name && !g.shell) {
                g.shell = bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, 2);
                // Added right at the bind, so that no ping is dispatched without a listener.
                xdg_wm_base_add_listener(g.shell, &shell_listener, nullptr);
            } else if (kind == wl_seat_interface.name && !g.seat)
                g.seat = bind<wl_seat>(registry, name, wl_seat_interface, version, 5);
            else if (kind == wl_output_interface.name)
                g.outputs.push_back(std::make_unique<Output>(
                    bind<wl_output>(registry, name, wl_output_interface, version, 3), name));
            else if (kind == zxdg_output_manager_v1_interface.name && !g.output_layout)
                g.output_layout = bind<zxdg_output_manager_v1>(
                    registry, name, zxdg_output_manager_v1_interface, version, 2);
            else if (kind == zxdg_decoration_manager_v1_interface.name && !g.decorations)
                g.decorations = bind<zxdg_decoration_manager_v1>(
                    registry, name, zxdg_decoration_manager_v1_interface, version, 1);
        },
    .global_remove =
        [](void* data, wl_registry*, uint32_t name) {
            // An output that goes keeps its surface until the run ends; the
            // compositor shows that nowhere.
            auto& outputs = static_cast<Connection*>(data)->globals_.outputs;
            // Only the number tells what went, and that of another kind of global matches no
            // output. Erasing destroys the Output, so pointers to it must not be kept across a
            // dispatch.
            std::erase_if(outputs, [name](const auto& o) { return o->name() == name; });
        },
};

std::unique_ptr<Connection> Connection::open(std::string& error) {
    std::unique_ptr<Connection> c(new Connection);
    c->display_ = wl_display_connect(nullptr);
    if (!c->display_) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        // libwayland tries "wayland-0" when WAYLAND_DISPLAY is not set, so the message names that.
        error = std::string("cannot connect to the Wayland compositor \"") +
                (name ? name : "wayland-0") + "\": " + std::strerror(errno ? errno : ENOENT);
        return nullptr;
    }
    c->registry_ = wl_display_get_registry(c->display_);
    // The listener's data is the heap object itself, which stays where it is when the unique_ptr
    // is returned. On an early return the destructor cleans up what was bound so far.
    wl_registry_add_listener(c->registry_, &registry_listener, c.get());
    if (!c->round_trip()) {
        error = c->failure();
        return nullptr;
    }
    Globals& g = c->globals_;
    for (auto& output : g.outputs)
        output->watch_layout(g.output_layout);
    // The outputs' modes and places, and the seat's abilities.
    if (!c->round_trip()) {
        error = c->failure();
        return nullptr;
    }
    // Only these three are required. In a Connection that opens, the seat, the xdg-output manager
    // and the decoration manager may still be null, and the list of outputs empty.
    const char* missing = !g.compositor ? "wl_compositor"
                          : !g.shm      ? "wl_shm (shared-memory buffers)"
                          : !g.shell    ? "xdg_wm_base (xdg-shell)"
                                        : nullptr;
    if (missing) {
        error = std::string("the Wayland compositor offers no ") + missing;
        return nullptr;
    }
    return c;
}

Connection::~Connection() {
    if (!display_)
        return;
    // Every proxy has to go before the disconnect, which frees the display they refer to. Objects
    // made from these globals elsewhere must be gone already: Client resets its Seat first, and
    // destroying xdg_wm_base while its surfaces live is a protocol error.
    globals_.outputs.clear();
    if (globals_.decorations)
        zxdg_decoration_manager_v1_destroy(globals_.decorations);
    if (globals_.output_layout)
        zxdg_output_manager_v1_destroy(globals_.output_layout);
    if (globals_.seat)
        wl_seat_destroy(globals_.seat);
    if (globals_.shell)
        xdg_wm_base_destroy(globals_.shell);
    if (globals_.shm)
        wl_shm_destroy(globals_.shm);
    if (globals_.compositor)
        wl_compositor_destroy(globals_.compositor);
    if (registry_)
        wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

std::string Connection::failure() const {
    int code = wl_display_get_error(display_);
    // EPROTO means that the compositor rejected a request; the error number has a meaning only
    // together with the interface it is reported on.
    if (code == EPROTO) {
        const wl_interface* interface = nullptr;
        uint32_t id = 0;
        uint32_t number = wl_display_get_protocol_error(display_, &interface, &id);
        return "the Wayland compositor ended the connection for a protocol error (" +
               std::to_string(number) + " on " + (interface ? interface->name : "an object") + " " +
               std::to_string(id) + ")";
    }
    // No recorded error, a broken pipe and a reset are all told as the compositor having gone.
    if (code == 0 || code == EPIPE || code == ECONNRESET)
        return "the Wayland compositor closed the connection";
    return std::string("the connection to the Wayland compositor failed: ") + std::strerror(code);
}

} // namespace win16::wayland
