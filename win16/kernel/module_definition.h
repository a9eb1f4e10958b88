// What the build knows of the program as a module: its name, description and
// exports (from zorvane.def), handed to the layer at start-up.
#pragma once

#include <windows.h>

namespace win16 {

struct ExportEntry {
    const char* name;
    FARPROC proc; // null while the program does not define it
};

struct ModuleDefinition {
    const char* name;
    const char* description;
    const ExportEntry* exports;
    size_t export_count;
};

} // namespace win16
