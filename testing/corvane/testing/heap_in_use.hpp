#pragma once
// The bytes the process holds on the heap now, for tests of what a long
// input costs and what is given back after it: the live allocations as the
// sanitizer's allocator counts them in a sanitized build (freed blocks
// waiting in its quarantine are not counted), as glibc's malloc does
// otherwise (blocks it maps on their own included).
#include <cstddef>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count (GCC ships no header declaring it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace corvane::test {

inline std::size_t heap_in_use_bytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = ::mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

}  // namespace corvane::test
