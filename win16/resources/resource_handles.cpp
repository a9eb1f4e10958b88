/*
 * Keeps the handle tables behind the resource functions, with reverse maps so that a repeated find
 * or load returns the existing handle. Found entries are keyed by address, so a ResourceEntry must
 * stay where it is.
 */
#include "resources/resource_handles.h"

namespace win16::resources {

ResourceHandles& ResourceHandles::get() {
    static ResourceHandles handles;
    return handles;
}

HRSRC ResourceHandles::found_handle(HINSTANCE instance, const ResourceEntry& entry) {
    auto it = found_by_entry_.find(&entry);
    if (it != found_by_entry_.end())
        return it->second;
    HRSRC handle = found_.add(FoundResource{instance, &entry});
    if (handle)
        found_by_entry_.emplace(&entry, handle);
    return handle;
}

HGLOBAL ResourceHandles::load(HRSRC found) {
    const FoundResource* resource = found_.get(found);
    if (!resource)
        return 0;
    auto it = loaded_by_found_.find(found);
    if (it != loaded_by_found_.end()) {
        // Each repeated load needs its own free.
        ++loaded_.get(it->second)->loads;
        return it->second;
    }
    HGLOBAL handle = loaded_.add(LoadedResource{found, resource->entry->data, 1, 0});
    if (handle)
        loaded_by_found_.emplace(found, handle);
    return handle;
}

bool ResourceHandles::free(HGLOBAL handle) {
    LoadedResource* resource = loaded_.get(handle);
    if (!resource)
        return false;
    if (--resource->loads == 0) {
        // The map entry goes first, because removing the handle ends the object that resource
        // points to.
        loaded_by_found_.erase(resource->found);
        loaded_.remove(handle);
    }
    return true;
}

} // namespace win16::resources
