/*
 * Opens a library with dlopen, looks up its functions by name and keeps the latest failure as
 * text.
 */
#include "core/shared_library.h"

#include <dlfcn.h>

namespace win16 {

// RTLD_NOW binds the library's undefined symbols here, so a missing one fails the load and not a
// later call.
SharedLibrary::SharedLibrary(const char* name) : handle_(dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_)
        error_ = dlerror();
}

void* SharedLibrary::symbol(const char* name) {
    if (!handle_)
        return nullptr;
    dlerror();
    void* found = dlsym(handle_, name);
    if (!found)
        error_ = std::string("no ") + name + " in the library";
    return found;
}

} // namespace win16
