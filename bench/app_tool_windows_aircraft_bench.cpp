// The UI pass with the aircraft windows open (weight and balance, failures,
// aircraft systems, ground services, checklists), as the frame runs it
// (run_ui_pass), over the demo trainer, in microseconds per pass:
//   - NoWindow: every window and overlay hidden (the baseline);
//   - OneWindow/i: the baseline with window i of the five open;
//   - FiveWindows: all five open.
// A window's cost is its run minus the baseline. Run pinned, e.g.
// `taskset -c 2 build/bench/bin/bench_app_tool_windows_aircraft`.
#include <array>
#include <cfloat>
#include <cstdint>
#include <filesystem>

#include <benchmark/benchmark.h>
#include <imgui.h>

#include "corvane/app/app.hpp"
#include "corvane/app/frame.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/ui/ui_pass.hpp"

using namespace corvane;

namespace {

constexpr float kStepS = 1.0f / 60.0f;

constexpr std::array<bool App::*, 5> kWindows = {&App::show_weight_balance, &App::show_failures,
                                                 &App::show_aircraft_systems, &App::show_ground_services,
                                                 &App::show_checklists};

// No pointer over the window, a 1280 × 800 screen.
class NoPointer final : public UiInputBridge {
public:
    UiScreen screen() const override { return {}; }
    void take_input(ImGuiIO& io) override { io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX); }
    void apply_output(ImGuiIO&, CockpitCursor) override {}
};

App bench_app() {
    App app;
    app.ui_ctx = create_ui_context();
    app.ui_input = std::make_unique<NoPointer>();
    app.ui_pass = ui_pass;
    const std::filesystem::path dir =
        std::filesystem::path(CORVANE_DEMO_DIR) / "Aircraft/General Aviation/Cessna 172SP";
    if (auto trainer = load_acf(dir / "Cessna_172SP.acf")) app.aircraft = std::move(*trainer);
    app.flight_model = FlightModel(app.aircraft, CORVANE_DEMO_DIR, dir);
    app.scene.icao = "KSEA";
    for (const UiWindow& w : ui_window_table()) app.*(w.flag) = false;
    app.show_data_output_rows = app.show_gauge_row = app.show_flight_strip = false;
    app.profile.auto_hide_menubar = true;
    return app;
}

void run(benchmark::State& state, App& app) {
    for (int i = 0; i < 4; ++i) run_ui_pass(app, kStepS);  // windows laid out
    for (auto _ : state) {
        const UiRequests requests = run_ui_pass(app, kStepS);
        benchmark::DoNotOptimize(requests.quit);
    }
}

void BM_NoWindow(benchmark::State& state) {
    App app = bench_app();
    run(state, app);
}

void BM_OneWindow(benchmark::State& state) {
    App app = bench_app();
    app.*kWindows[static_cast<std::size_t>(state.range(0))] = true;
    run(state, app);
}

void BM_FiveWindows(benchmark::State& state) {
    App app = bench_app();
    for (bool App::*flag : kWindows) app.*flag = true;
    run(state, app);
}

}  // namespace

BENCHMARK(BM_NoWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneWindow)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiveWindows)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
