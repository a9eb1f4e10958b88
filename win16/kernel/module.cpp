/*
 * Keeps the loaded modules in one table, whose handles serve as instance handles. Exports are
 * found by name within one module, but by procedure across the whole table.
 */
#include "kernel/module.h"

#include "core/handle_table.h"
#include "text/ansi.h"

namespace win16 {
namespace {

HandleTable<Module>& modules() {
    static HandleTable<Module> table;
    return table;
}

} // namespace

HINSTANCE load_module(const ModuleDefinition& definition, std::span<const uint8_t> resources) {
    // The handle is known only once the entry is in the table, so it is written back afterwards.
    // The entry holds a pointer and a view, so definition and resources must outlive it.
    HINSTANCE instance = modules().add(Module{0, &definition, resources});
    modules().get(instance)->instance = instance;
    return instance;
}

const Module* find_module(HINSTANCE instance) {
    return modules().get(instance);
}

FARPROC find_export(const Module& module, const char* name) {
    for (size_t i = 0; i < module.definition->export_count; ++i)
        if (text::compare_no_case(module.definition->exports[i].name, name) == 0)
            return module.definition->exports[i].proc;
    return nullptr;
}

const char* export_name(FARPROC proc) {
    const char* name = nullptr;
    modules().for_each([&](HINSTANCE, Module& module) {
        for (size_t i = 0; i < module.definition->export_count; ++i)
            if (module.definition->exports[i].proc == proc)
                name = module.definition->exports[i].name;
    });
    return name;
}

} // namespace win16
