/*
 * Replaces the executable's global operator new and delete: the allocating forms tally each
 * request in one shared total before calling malloc, and the deleting forms only free, leaving the
 * total as it was.
 */
#include "support/counting_new.h"

#include <cstdlib>
#include <new>

// These are the process's allocator: they give and take back malloc's blocks.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

counting_new::Counts total;

// A request for 0 bytes asks malloc for 1, because malloc(0) may return null, which callers would
// take as failure; bytes still grows by 0.
void* counted(size_t size) noexcept {
    ++total.calls;
    total.bytes += size;
    return std::malloc(size ? size : 1);
}

} // namespace

const counting_new::Counts& counting_new::counts() {
    return total;
}

void* operator new(size_t size) {
    if (void* p = counted(size))
        return p;
    throw std::bad_alloc();
}

// Counted once, inside the operator new it forwards to, which also throws on failure.
void* operator new[](size_t size) {
    return operator new(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete[](void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
