// One headless UI pass as the frame runs it (run_ui_pass: NewFrame, the
// pass, EndFrame, Render), in microseconds and heap allocations per pass:
//   - EmptyUiFrame: no pass, the toolkit's frame alone (the baseline);
//   - UiPassInFlight: the program's pass with a fresh App's flags and the
//     launcher closed (HUD, key help, gauges, data output, flight strip),
//     the pointer in the menu bar's band so the bar is drawn;
//   - UiPassEveryWindow: every window of the table and every overlay on.
// Read the passes against the baseline: the pass's own cost is the
// difference. Run pinned, e.g. `taskset -c 2 build/bench/bin/bench_ui_pass`.
#include <chrono>
#include <cstdint>

#include <benchmark/benchmark.h>
#include <imgui.h>

#include "corvane/app/app.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "ui_pass_loop.hpp"

using namespace corvane;

namespace {

// The pointer in the menu bar's band, on a 1280 × 800 screen.
class BandPointer final : public UiInputBridge {
public:
    UiScreen screen() const override { return {}; }
    void take_input(ImGuiIO& io) override { io.MousePos = ImVec2(640.0f, 10.0f); }
    void apply_output(ImGuiIO&) override {}
};

App bench_app() {
    App app;
    app.ui_ctx = create_ui_context();
    app.ui_input = std::make_unique<BandPointer>();
    app.scene.icao = "KSEA";
    app.aircraft.name = "Corvane Trainer";
    app.show_launcher = false;
    return app;
}

void BM_EmptyUiFrame(benchmark::State& state) {
    App app = bench_app();
    bench::run_ui_passes(state, app);
}

void BM_UiPassInFlight(benchmark::State& state) {
    App app = bench_app();
    app.ui_pass = ui_pass;
    bench::run_ui_passes(state, app);
}

void BM_UiPassEveryWindow(benchmark::State& state) {
    App app = bench_app();
    app.ui_pass = ui_pass;
    for (const UiWindow& w : ui_window_table()) app.*(w.flag) = true;
    app.show_launcher = false;
    app.show_replay_bar = app.show_main_menu = app.show_yoke_box = true;
    app.paused = app.replay_mode = true;
    // Set "in an hour": shown for the whole run.
    app.landing_banner = LandingBanner{"SMOOTH LANDING (-180 fpm)", app.now() + std::chrono::hours(1)};
    bench::run_ui_passes(state, app);
}

}  // namespace

BENCHMARK(BM_EmptyUiFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiPassInFlight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiPassEveryWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
