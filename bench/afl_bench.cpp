// Airfoil coefficient lookups: the built-in 361-row polar and the demo
// trainer's wing polar, over a sweep of angles that also exercises the
// wrap-around. Reported as lookups per second.
#include <vector>

#include <benchmark/benchmark.h>

#include "corvane/formats/afl.hpp"

namespace {

std::vector<float> angle_sweep() {
    std::vector<float> a;
    for (int i = 0; i < 4096; ++i) a.push_back(-250.0f + static_cast<float>(i) * 0.1221f);
    return a;
}

void run(benchmark::State& state, const corvane::AirfoilTable& table) {
    const std::vector<float> angles = angle_sweep();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto c = table.coefficients(angles[i]);
        benchmark::DoNotOptimize(c);
        i = (i + 1) & 4095;
    }
    state.counters["lookups_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate);
}

void BM_CoefficientsBuiltIn(benchmark::State& state) { run(state, corvane::AirfoilTable::default_symmetric()); }

void BM_CoefficientsDemoWing(benchmark::State& state) {
    const auto table = corvane::load_afl(
        CORVANE_DEMO_DIR "/Aircraft/General Aviation/Cessna 172SP/airfoils/CRV_trainer_wing.afl");
    if (!table) {
        state.SkipWithError("demo airfoil missing");
        return;
    }
    run(state, *table);
}

}  // namespace

BENCHMARK(BM_CoefficientsBuiltIn);
BENCHMARK(BM_CoefficientsDemoWing);
BENCHMARK_MAIN();
