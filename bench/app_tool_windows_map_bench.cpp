// The UI pass of the demo App (as the frame runs it: run_ui_pass) with the
// local map or one avionics window open, in microseconds and heap
// allocations per pass:
//   - NoToolWindow: every window and overlay off (baseline);
//   - LocalMap: the map (256 terrain queries, a full recorder ring of 3600
//     frames, the demo navaids and fixes, the route) and the instructor
//     station;
//   - Gns530, FmcCdu, G1000Pfd: one avionics window each.
// A window's cost is its line minus the baseline (goal: map at most 100 µs,
// each avionics window at most 60 µs). Run pinned, e.g.
// `taskset -c 2 build/bench/bin/bench_app_tool_windows_map`.
#include <cstddef>

#include <benchmark/benchmark.h>

#include "corvane/app/app.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "ui_pass_loop.hpp"

using namespace corvane;

namespace {

App bench_app() {
    App app = bench::demo_app_without_windows();
    // A full minute at 60 frames a second.
    for (std::size_t i = 0; i < RecorderRing::kReserved; ++i) {
        RecorderFrame f = app.flight_model.recorder_frame(0.0f, 0.0f);
        f.position.x += static_cast<float>(i);
        f.time_s = static_cast<double>(i) / 60.0;
        app.flight_model.recorder.push(f);
    }
    return app;
}

void run_with(benchmark::State& state, bool App::*flag) {
    App app = bench_app();
    if (flag) app.*flag = true;
    bench::run_ui_passes(state, app);
}

void BM_NoToolWindow(benchmark::State& state) { run_with(state, nullptr); }
void BM_LocalMap(benchmark::State& state) { run_with(state, &App::show_map); }
void BM_Gns530(benchmark::State& state) { run_with(state, &App::show_gns530); }
void BM_FmcCdu(benchmark::State& state) { run_with(state, &App::show_cdu); }
void BM_G1000Pfd(benchmark::State& state) { run_with(state, &App::show_pfd); }

}  // namespace

BENCHMARK(BM_NoToolWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocalMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Gns530)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FmcCdu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_G1000Pfd)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
