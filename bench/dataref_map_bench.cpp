// DatarefMap get/set on a few hundred names: hits, "[0]" fallbacks and
// misses. The allocation counter shows that `get` and an overwriting `set`
// allocate nothing.
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "corvane/formats/dataref_map.hpp"
#include "counting_allocator.hpp"

namespace {

// Builds n keys that share a 36-character prefix and differ only in the number and suffix after
// it: names(300, "[0]") ends with "some_value_299[0]".
std::vector<std::string> names(int n, const char* suffix = "") {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back("sim/flightmodel2/engines/some_value_" + std::to_string(i) + suffix);
    return out;
}

corvane::DatarefMap filled(const std::vector<std::string>& keys) {
    corvane::DatarefMap m;
    for (std::size_t i = 0; i < keys.size(); ++i) m.set(keys[i], static_cast<float>(i));
    return m;
}

template <class F>
void run(benchmark::State& state, const std::vector<std::string>& keys, F&& op) {
    // Read after the caller has built its keys and map, so their allocations stay out of the
    // difference taken below.
    const auto before = corvane::bench::bench_allocations();
    for (auto _ : state)
        for (const auto& k : keys) op(k);
    // Divides by calls, not iterations: 1000 iterations over 300 keys are 300000 calls, and one
    // allocation per call would read 1. The key list must not be empty, or the divisor is zero.
    state.counters["allocs_per_op"] = benchmark::Counter(
        static_cast<double>(corvane::bench::bench_allocations() - before) / static_cast<double>(state.iterations() * keys.size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * keys.size()));
}

void BM_GetHit(benchmark::State& state) {
    const auto keys = names(300);
    const auto m = filled(keys);
    run(state, keys, [&](const std::string& k) { benchmark::DoNotOptimize(m.get(k)); });
}
BENCHMARK(BM_GetHit);

void BM_GetElementZeroFallback(benchmark::State& state) {
    const auto m = filled(names(300));
    // The map holds the names without "[0]", so none of these keys matches exactly. They are built
    // before the loop to keep string building out of the measurement.
    const auto asked = names(300, "[0]");
    run(state, asked, [&](const std::string& k) { benchmark::DoNotOptimize(m.get(k)); });
}
BENCHMARK(BM_GetElementZeroFallback);

void BM_GetMiss(benchmark::State& state) {
    const auto m = filled(names(300));
    const auto asked = names(300, "_absent");
    run(state, asked, [&](const std::string& k) { benchmark::DoNotOptimize(m.get(k)); });
}
BENCHMARK(BM_GetMiss);

void BM_SetOverwrite(benchmark::State& state) {
    const auto keys = names(300);
    auto m = filled(keys);
    float v = 0.0f;
    // The map already holds these keys, so each set replaces a value and inserts nothing.
    run(state, keys, [&](const std::string& k) { m.set(k, v += 1.0f); });
}
BENCHMARK(BM_SetOverwrite);

}  // namespace

BENCHMARK_MAIN();
