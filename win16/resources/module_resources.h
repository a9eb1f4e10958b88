// The resources of a loaded module, parsed once from its image.
#pragma once

#include "resources/resource_image.h"

#include <windows.h>

namespace win16::resources {

// The module's resources; none for an instance that is no module.
const ResourceImage& resources_of(HINSTANCE instance);

// A resource by name and type, each MAKEINTRESOURCE(n), "#n" or a name; or null.
const ResourceEntry* find_resource(HINSTANCE instance, LPCSTR name, LPCSTR type);

} // namespace win16::resources
