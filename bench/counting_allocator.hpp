#pragma once
// A counting global allocator for benchmarks that check a loop allocates
// nothing. It replaces the global operator new and delete, so include it in
// exactly one translation unit of a benchmark program; read
// `bench_allocations()` before and after the measured loop.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace corvane::bench {
inline std::atomic<std::uint64_t> g_allocations{0};
inline std::uint64_t bench_allocations() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace corvane::bench

// GCC cannot see that the pair below matches.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    corvane::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
