/*
 * Parses a module's resources on first request and keeps the result by instance, so later lookups
 * share it.
 */
#include "resources/module_resources.h"

#include "kernel/module.h"

#include <map>

namespace win16::resources {

const ResourceImage& resources_of(HINSTANCE instance) {
    // Modules stay loaded for the whole run, so their parsed images do too.
    static std::map<HINSTANCE, ResourceImage> parsed;
    static const ResourceImage none;
    const Module* module = find_module(instance);
    if (!module)
        return none;
    // Map nodes do not move on insertion, so references returned earlier stay valid when another
    // module is added.
    auto it = parsed.find(instance);
    if (it == parsed.end())
        it = parsed.emplace(instance, ResourceImage::parse(module->resources)).first;
    return it->second;
}

const ResourceEntry* find_resource(HINSTANCE instance, LPCSTR name, LPCSTR type) {
    return resources_of(instance).find(ResourceId::from_argument(type),
                                       ResourceId::from_argument(name));
}

} // namespace win16::resources
