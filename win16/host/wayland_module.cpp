#include "host/wayland_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace win16 {
namespace {

// The kernel's link to the running executable names it with every
// symbolic link resolved, so the module is the one installed beside it.
fs::path module_path() {
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    fs::path own = program.parent_path() / wayland_module_file;
    if (fs::exists(own, error))
        return own;
    return (program.parent_path() / WIN16_MODULES_FROM_PROGRAM / wayland_module_file)
        .lexically_normal();
}

WaylandHostFactory load_factory(std::string& error) {
    fs::path path = module_path();
    if (path.empty()) {
        error = "the Wayland host cannot be found: the program's own path is unknown";
        return nullptr;
    }
    // Loaded once, for the life of the process: the host's code is in it.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        error = "the Wayland host cannot be loaded: " + std::string(why ? why : path.string());
        return nullptr;
    }
    auto factory = reinterpret_cast<WaylandHostFactory>(dlsym(module, wayland_factory_name));
    if (!factory)
        error = "the Wayland host cannot be loaded: " + path.string() + " is not one";
    return factory;
}

} // namespace

std::unique_ptr<Host> load_wayland_host(HostMode mode, std::string& error) {
    static std::string why;
    static WaylandHostFactory factory = load_factory(why);
    if (!factory) {
        error = why;
        return nullptr;
    }
    return std::unique_ptr<Host>(factory(mode, error));
}

} // namespace win16
