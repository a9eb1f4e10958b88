/*
 * Zeroes a block of memory; null or zero size does nothing.
 */
#include "core/wipe.h"

#include <cstring>

namespace win16 {

void wipe(void* p, size_t size) {
    if (p && size)
        explicit_bzero(p, size);
}

} // namespace win16
