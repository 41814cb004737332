#pragma once
// The measured loop of the UI benchmarks: headless UI passes as the frame
// runs them (run_ui_pass: NewFrame, the pass, EndFrame, Render) at 60
// frames a second, after four passes that lay the windows out (and load
// icons), with the heap allocations per pass as a counter. Brings in the
// counting allocator: include it in the benchmark's one file.
#include <cfloat>
#include <cstdint>

#include <benchmark/benchmark.h>
#include <imgui.h>

#include "counting_allocator.hpp"
#include "corvane/app/app.hpp"
#include "corvane/app/frame.hpp"

namespace corvane::bench {

inline constexpr float kUiPassStepS = 1.0f / 60.0f;

// No pointer over the screen.
class NoUiPointer final : public UiInputBridge {
public:
    UiScreen screen() const override { return {}; }
    void take_input(ImGuiIO& io) override { io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX); }
    void apply_output(ImGuiIO&, CockpitCursor) override {}
};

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
