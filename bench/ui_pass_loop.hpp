#pragma once
// The measured loop of the UI pass benchmarks: the App's UI pass run as the
// frame runs it (run_ui_pass), after four passes that lay the windows out,
// with the heap allocations per pass as the counter "allocs_per_pass".
// Brings the counting allocator (include it in one source only).
#include <cstdint>

#include <benchmark/benchmark.h>

#include "counting_allocator.hpp"
#include "corvane/app/app.hpp"
#include "corvane/app/frame.hpp"

namespace corvane::bench {

inline constexpr float kUiPassStepS = 1.0f / 60.0f;

inline void run_ui_passes(benchmark::State& state, App& app) {
    for (int i = 0; i < 4; ++i) run_ui_pass(app, kUiPassStepS);
    const std::uint64_t before = bench_allocations();
    std::int64_t passes = 0;
    for (auto _ : state) {
        const UiRequests requests = run_ui_pass(app, kUiPassStepS);
        benchmark::DoNotOptimize(requests.quit);
        ++passes;
    }
    const auto allocations = static_cast<double>(bench_allocations() - before);
    state.counters["allocs_per_pass"] = benchmark::Counter(allocations / static_cast<double>(passes));
}

}  // namespace corvane::bench
