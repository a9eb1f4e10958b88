// FindResource, LoadResource, LockResource, GlobalUnlock, FreeResource and
// SizeofResource. A locked resource points into the module's image, which is
// read-only: Windows 3.1 programs do not write to their resources.
#include "core/faults.h"
#include "core/trace.h"
#include "resources/module_resources.h"
#include "resources/resource_handles.h"

#include <windows.h>

using namespace win16;
using namespace win16::resources;

// The handle stands for the entry, not the call: finding the same resource again gives the same
// handle, as found_handle reuses it.
HRSRC WINAPI FindResource(HINSTANCE hInstance, LPCSTR lpName, LPCSTR lpType) {
    trace::Call call("FindResource", hInstance, lpName, lpType);
    if (faults::should_fail("FindResource"))
        return call.result(HRSRC{0});
    const ResourceEntry* entry = find_resource(hInstance, lpName, lpType);
    if (!entry)
        return call.result(HRSRC{0});
    return call.result(ResourceHandles::get().found_handle(hInstance, *entry));
}

HGLOBAL WINAPI LoadResource(HINSTANCE hInstance, HRSRC hResInfo) {
    trace::Call call("LoadResource", hInstance, hResInfo);
    if (faults::should_fail("LoadResource"))
        return call.result(HGLOBAL{0});
    ResourceHandles& handles = ResourceHandles::get();
    const FoundResource* found = handles.found(hResInfo);
    // A handle found in one module is refused with another's instance.
    if (!found || found->instance != hInstance)
        return call.result(HGLOBAL{0});
    return call.result(handles.load(hResInfo));
}

// Each successful call adds one lock, which GlobalUnlock takes off again. The address is the same
// every time, since the data is not copied or moved here.
void* WINAPI LockResource(HGLOBAL hResData) {
    trace::Call call("LockResource", hResData);
    if (faults::should_fail("LockResource"))
        return call.result(static_cast<void*>(nullptr));
    LoadedResource* resource = ResourceHandles::get().loaded(hResData);
    if (!resource)
        return call.result(static_cast<void*>(nullptr));
    ++resource->locks;
    // The cast only fits the API's return type; the bytes must still not be written.
    return call.result(static_cast<void*>(const_cast<uint8_t*>(resource->data.data())));
}

// The program's only global memory is its loaded resources.
BOOL WINAPI GlobalUnlock(HGLOBAL hMem) {
    trace::Call call("GlobalUnlock", hMem);
    LoadedResource* resource = ResourceHandles::get().loaded(hMem);
    // Stopping at zero keeps the count from going below it.
    if (!resource || resource->locks == 0)
        return call.result(BOOL{FALSE});
    --resource->locks;
    // TRUE means still locked: after two locks, the first unlock returns TRUE and the second
    // FALSE. An unknown handle or one without locks also gives FALSE.
    return call.result(BOOL{resource->locks != 0});
}

// One load is given back per call, so FALSE also comes back while other loads keep the resource;
// an unknown handle gives TRUE.
BOOL WINAPI FreeResource(HGLOBAL hResData) {
    trace::Call call("FreeResource", hResData);
    // As on Windows 3.1: FALSE when the resource was freed.
    return call.result(BOOL{!ResourceHandles::get().free(hResData)});
}

DWORD WINAPI SizeofResource(HINSTANCE hInstance, HRSRC hResInfo) {
    trace::Call call("SizeofResource", hInstance, hResInfo);
    const FoundResource* found = ResourceHandles::get().found(hResInfo);
    if (!found || found->instance != hInstance)
        return call.result(DWORD{0});
    // The size is that of the entry's data, and the resource need not be loaded first.
    return call.result(static_cast<DWORD>(found->entry->data.size()));
}
