#pragma once
// The measured loop of the UI benchmarks: headless UI passes as the frame
// runs them (run_ui_pass: NewFrame, the pass, EndFrame, Render) at 60
// frames a second, after four passes that lay the windows out (and load
// icons), with the heap allocations per pass as a counter. Brings in the
// counting allocator: include it in the benchmark's one file.
#include <cfloat>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include <benchmark/benchmark.h>
#include <imgui.h>

#include "counting_allocator.hpp"
#include "corvane/app/app.hpp"
#include "corvane/app/frame.hpp"
#include "corvane/ui/ui_pass.hpp"

namespace corvane::bench {

inline constexpr float kUiPassStepS = 1.0f / 60.0f;

// No pointer over the screen.
class NoUiPointer final : public UiInputBridge {
public:
    UiScreen screen() const override { return {}; }
    void take_input(ImGuiIO& io) override { io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX); }
    void apply_output(ImGuiIO&, CockpitCursor) override {}
};

// Every window of the table, the data rows, gauge row and flight strip off.
inline void hide_all_windows(App& app) {
    for (const UiWindow& w : ui_window_table()) app.*(w.flag) = false;
    app.show_data_output_rows = app.show_gauge_row = app.show_flight_strip = false;
}

// The demo App as the program makes it with quick start (no socket, the
// clock standing still), every window and overlay off, no pointer, the
// program's UI pass. Exits when it cannot be made.
inline App demo_app_without_windows() {
    Cli cli;
    cli.zephra_dir = CORVANE_DEMO_DIR;
    cli.quick_start = true;
    AppEnv env;
    env.udp.bind_address = "";
    env.now = [] { return AppClock::time_point(std::chrono::seconds(1000)); };
    auto made = App::create(std::move(cli), std::move(env));
    if (!made) {
        std::fprintf(stderr, "App::create: %s\n", made.error().text.c_str());
        std::exit(1);
    }
    App app = std::move(*made);
    hide_all_windows(app);
    app.ui_input = std::make_unique<NoUiPointer>();
    app.ui_pass = ui_pass;
    return app;
}

// `before_pass` runs before each pass, the laying-out ones too (input fed
// to the pass).
template <typename BeforePass = void (*)()>
void run_ui_passes(benchmark::State& state, App& app, BeforePass before_pass = [] {}) {
    for (int i = 0; i < 4; ++i) {
        before_pass();
        run_ui_pass(app, kUiPassStepS);
    }
    const std::uint64_t before = bench_allocations();
    std::int64_t passes = 0;
    for (auto _ : state) {
        before_pass();
        const UiRequests requests = run_ui_pass(app, kUiPassStepS);
        benchmark::DoNotOptimize(requests.quit);
        ++passes;
    }
    const auto allocations = static_cast<double>(bench_allocations() - before);
    state.counters["allocs_per_pass"] = benchmark::Counter(allocations / static_cast<double>(passes));
}

}  // namespace corvane::bench
