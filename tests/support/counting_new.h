// Every operator new of the process counted: link counting_new.cpp into a
// test executable, and read the counts around what is measured.
#pragma once

#include <cstddef>

namespace counting_new {

struct Counts {
    size_t calls = 0;
    size_t bytes = 0;
};

// Since the process started.
const Counts& counts();

} // namespace counting_new
