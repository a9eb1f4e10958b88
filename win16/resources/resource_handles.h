// The handles of FindResource (HRSRC) and LoadResource (HGLOBAL).
//
// As on Windows, finding a resource again gives the same HRSRC, and loading
// a resource that is already loaded gives the same HGLOBAL and counts the
// load; the HGLOBAL goes when FreeResource has undone every load, and is
// refused from then on.
#pragma once

#include "core/handle_table.h"
#include "resources/resource_image.h"

#include <windows.h>

#include <map>
#include <span>

namespace win16::resources {

struct FoundResource {
    HINSTANCE instance = 0;
    const ResourceEntry* entry = nullptr;
};

struct LoadedResource {
    HRSRC found = 0;
    std::span<const uint8_t> data;
    int loads = 0;
    int locks = 0;
};

class ResourceHandles {
  public:
    static ResourceHandles& get();

    // 0 only when the table is full.
    HRSRC found_handle(HINSTANCE instance, const ResourceEntry& entry);
    const FoundResource* found(HRSRC handle) const { return found_.get(handle); }

    // 0 for an unknown HRSRC or a full table.
    HGLOBAL load(HRSRC found);
    LoadedResource* loaded(HGLOBAL handle) { return loaded_.get(handle); }
    // Undoes one load; false for a handle that is not loaded.
    bool free(HGLOBAL handle);

  private:
    HandleTable<FoundResource> found_;
    std::map<const ResourceEntry*, HRSRC> found_by_entry_;
    HandleTable<LoadedResource> loaded_;
    std::map<HRSRC, HGLOBAL> loaded_by_found_;
};

} // namespace win16::resources
