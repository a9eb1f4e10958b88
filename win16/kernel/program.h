// The program that the executable carries: its module definition and
// compiled resources, linked in from the build of res/.
#pragma once

#include <windows.h>

namespace win16 {

// Loads the program's module (once) and returns its instance handle.
HINSTANCE load_program_module();

} // namespace win16
