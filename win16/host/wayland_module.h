// The Wayland host lives in a module of its own, loaded only when it is
// chosen, so that a run on X maps none of its libraries. The module calls
// back into the layer, which the program exports for it (module_exports.list).
#pragma once

#include "host/host.h"

#include <memory>
#include <string>

namespace win16 {

// What the module exports: a host of either mode, or null with the reason
// in error.
using WaylandHostFactory = Host* (*)(HostMode mode, std::string& error);
inline constexpr const char* wayland_module_file = "zorvane-wayland.so";
inline constexpr const char* wayland_factory_name = "win16_wayland_host";

// The Wayland host, from the module beside the program (its own folder, or
// the installed tree's library folder seen from it; never a search path
// that the environment sets); null, with the reason in error, when the
// module cannot be loaded or the host not made.
std::unique_ptr<Host> load_wayland_host(HostMode mode, std::string& error);

} // namespace win16
