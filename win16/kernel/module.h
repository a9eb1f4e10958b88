// The loaded modules: the program's own, with its resource image and exports.
#pragma once

#include "kernel/module_definition.h"

#include <cstdint>
#include <span>

namespace win16 {

struct Module {
    HINSTANCE instance = 0;
    const ModuleDefinition* definition = nullptr;
    std::span<const uint8_t> resources; // the compiled resource image
};

// Registers a module and returns its instance handle (never 0).
HINSTANCE load_module(const ModuleDefinition& definition, std::span<const uint8_t> resources);

// The module of an instance handle, or null.
const Module* find_module(HINSTANCE instance);

// The export named, matched without regard to case, or null.
FARPROC find_export(const Module& module, const char* name);

// The name under which some module exports proc, or null.
const char* export_name(FARPROC proc);

} // namespace win16
