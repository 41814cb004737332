// One headless UI pass (run_ui_pass: NewFrame, the pass, EndFrame, Render)
// with the joystick, weather, airfoil polar, dataref inspector, plug-in
// admin, keyboard reference and logbook windows, in microseconds per pass:
//   - BarePass: the program's pass with every window and overlay off (the
//     baseline; a window's own cost is its figure minus this one);
//   - OneWindow/<row>: one of the seven windows alone, by its row in the
//     window table;
//   - AllSeven: the seven together;
//   - PluginAdmin/<n>: the plug-in admin over n generated plug-ins (past 24
//     they scroll and only the lines in view are drawn).
// Run pinned, e.g. `taskset -c 2 build/bench/bin/bench_app_tool_windows_utility`.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <imgui.h>

#include "corvane/app/app.hpp"
#include "corvane/app/frame.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "ui_pass_loop.hpp"

using namespace corvane;

namespace {

constexpr std::array<std::string_view, 7> kWindows = {
    "Joystick & Equipment",
    "Weather & Atmosphere (1:1 ZP11)",
    "Airfoil Polar & Blade-Element Inspector (NACA 2412)",
    "DataRef Inspector (4,095 ZPHM DataRefs)",
    "Plugin Admin (ZPHM 2.10)",
    "Keyboard & Controls Reference (1:1 Zephra)",
    "Pilot Logbook",
};

// The program's pass over a fresh App with every window and overlay off.
App bare_app() {
    App app;
    app.ui_ctx = create_ui_context();
    app.ui_input = std::make_unique<bench::NoUiPointer>();
    app.ui_pass = ui_pass;
    app.scene.icao = "KSEA";
    app.aircraft.name = "Corvane Trainer";
    bench::hide_all_windows(app);
    app.profile.auto_hide_menubar = true;
    return app;
}

void show(App& app, std::string_view title) {
    if (const UiWindow* w = find_ui_window(title)) app.*(w->flag) = true;
}

void BM_BarePass(benchmark::State& state) {
    App app = bare_app();
    bench::run_ui_passes(state, app);
}
BENCHMARK(BM_BarePass)->Unit(benchmark::kMicrosecond);

void BM_OneWindow(benchmark::State& state) {
    App app = bare_app();
    const std::string_view title = kWindows[static_cast<std::size_t>(state.range(0))];
    show(app, title);
    state.SetLabel(std::string(title));
    bench::run_ui_passes(state, app);
}
BENCHMARK(BM_OneWindow)->DenseRange(0, static_cast<int>(kWindows.size()) - 1)->Unit(benchmark::kMicrosecond);

void BM_AllSeven(benchmark::State& state) {
    App app = bare_app();
    for (const std::string_view title : kWindows) show(app, title);
    bench::run_ui_passes(state, app);
}
BENCHMARK(BM_AllSeven)->Unit(benchmark::kMicrosecond);

void BM_PluginAdmin(benchmark::State& state) {
    App app = bare_app();
    show(app, "Plugin Admin (ZPHM 2.10)");
    for (std::int64_t i = 0; i < state.range(0); ++i)
        app.plugins.push_back(PluginInfo{i % 3 == 0 ? PluginStatus::Compatible : PluginStatus::ArchMismatch,
                                         "windows-pe", fmt::format("plugin_{:04}/plugin.zph", i), {}, {}});
    bench::run_ui_passes(state, app);
}
BENCHMARK(BM_PluginAdmin)->Arg(24)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
