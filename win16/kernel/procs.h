// Procedure instances, seen from inside the layer.
#pragma once

#include <windows.h>

#include <string>

namespace win16 {

// How a procedure appears in the trace: its export name, "ptr" or "0".
std::string proc_name(FARPROC proc);

// Procedure instances made and not yet freed.
int live_proc_instances();

} // namespace win16
