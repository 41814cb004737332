// The UI pass with the aircraft windows open (weight and balance, failures,
// aircraft systems, ground services, checklists), as the frame runs it
// (run_ui_pass), over the demo trainer, in microseconds and heap
// allocations per pass:
//   - NoWindow: every window and overlay hidden (the baseline);
//   - OneWindow/i: the baseline with window i of the five open;
//   - FiveWindows: all five open.
// A window's cost is its run minus the baseline. Run pinned, e.g.
// `taskset -c 2 build/bench/bin/bench_app_tool_windows_aircraft`.
#include <array>
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "corvane/app/app.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "ui_pass_loop.hpp"

using namespace corvane;

namespace {

constexpr std::array<bool App::*, 5> kWindows = {&App::show_weight_balance, &App::show_failures,
                                                 &App::show_aircraft_systems, &App::show_ground_services,
                                                 &App::show_checklists};

App bench_app() {
    App app;
    app.ui_ctx = create_ui_context();
    app.ui_input = std::make_unique<bench::NoUiPointer>();
    app.ui_pass = ui_pass;
    const std::filesystem::path dir =
        std::filesystem::path(CORVANE_DEMO_DIR) / "Aircraft/General Aviation/Cessna 172SP";
    if (auto trainer = load_acf(dir / "Cessna_172SP.acf")) app.aircraft = std::move(*trainer);
    app.flight_model = FlightModel(app.aircraft, CORVANE_DEMO_DIR, dir);
    app.scene.icao = "KSEA";
    bench::hide_all_windows(app);
    app.profile.auto_hide_menubar = true;
    return app;
}

void BM_NoWindow(benchmark::State& state) {
    App app = bench_app();
    bench::run_ui_passes(state, app);
}

void BM_OneWindow(benchmark::State& state) {
    App app = bench_app();
    app.*kWindows[static_cast<std::size_t>(state.range(0))] = true;
    bench::run_ui_passes(state, app);
}

void BM_FiveWindows(benchmark::State& state) {
    App app = bench_app();
    for (bool App::*flag : kWindows) app.*flag = true;
    bench::run_ui_passes(state, app);
}

}  // namespace

BENCHMARK(BM_NoWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneWindow)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiveWindows)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
