// Wiping memory that held a password (typed or stored), so that neither a
// later reader of the process's memory nor freed blocks find it. The one
// place where the layer zeroes such memory.
#pragma once

#include <cstddef>
#include <new>
#include <string>

namespace win16 {

// Zeroes the bytes; the compiler cannot drop it.
void wipe(void* p, size_t size);

// Zeroes all the string's storage, its spare room included, and empties it.
template <class Allocator>
void wipe(std::basic_string<char, std::char_traits<char>, Allocator>& text) {
    // Growing to the capacity never moves the storage.
    text.resize(text.capacity());
    wipe(text.data(), text.size());
    text.clear();
}

// An allocator that zeroes what it hands back, so that nothing a container
// held stays behind in freed memory, not even when the container grows.
template <class T> struct WipingAllocator {
    using value_type = T;

    WipingAllocator() = default;
    template <class U> WipingAllocator(const WipingAllocator<U>&) {}

    T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T))); }
    void deallocate(T* p, size_t n) {
        wipe(p, n * sizeof(T));
        ::operator delete(p);
    }

    template <class U> bool operator==(const WipingAllocator<U>&) const { return true; }
};

// Text that may hold a password: its heap storage is zeroed when let go.
// (Its short-string room inside the object is the owner's to wipe: a
// container of them uses WipingAllocator too.)
using WipedString = std::basic_string<char, std::char_traits<char>, WipingAllocator<char>>;

} // namespace win16
