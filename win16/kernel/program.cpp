/*
 * Hands the linked-in definition and resource image to load_module on first request, and gives out
 * the definition alone without registering anything.
 */
#include "kernel/program.h"

#include "kernel/module.h"

extern "C" const win16::ModuleDefinition win16_program_module;
extern "C" const uint8_t win16_program_resources[];
extern "C" const uint8_t win16_program_resources_end[];

namespace win16 {

HINSTANCE load_program_module() {
    // A static's initialiser runs only on the first call, so later calls register no second
    // module; the image's length is the distance between its two symbols.
    static HINSTANCE instance =
        load_module(win16_program_module,
                    std::span<const uint8_t>(win16_program_resources,
                                             static_cast<size_t>(win16_program_resources_end -
                                                                 win16_program_resources)));
    return instance;
}

const ModuleDefinition& program_module_definition() {
    return win16_program_module;
}

} // namespace win16
