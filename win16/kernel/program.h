// The program that the executable carries: its module definition and
// compiled resources, linked in from the build of res/.
#pragma once

#include "kernel/module_definition.h"

#include <windows.h>

namespace win16 {

// Loads the program's module (once) and returns its instance handle.
HINSTANCE load_program_module();

// The program's module definition, known before the module is loaded.
const ModuleDefinition& program_module_definition();

} // namespace win16
