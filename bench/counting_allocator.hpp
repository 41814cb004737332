#pragma once
// A counting global allocator for benchmarks that report allocations per
// call. It replaces the global operator new and delete, so a benchmark
// program includes it from its one translation unit only.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace corvane_bench {
// Calls of operator new since the program started.
inline std::atomic<std::uint64_t> allocations{0};
}  // namespace corvane_bench

// GCC cannot see that the pair below matches.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    corvane_bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
