// One headless UI pass as the frame runs it (run_ui_pass: NewFrame, the
// pass, EndFrame, Render), in microseconds and heap allocations per pass:
//   - EmptyUiFrame: no pass, the toolkit's frame alone (the baseline);
//   - UiPassInFlight: the program's pass with a fresh App's flags and the
//     launcher closed (HUD, key help, gauges, data output, flight strip),
//     the pointer in the menu bar's band so the bar is drawn;
//   - UiPassEveryWindow: every window of the table and every overlay on;
//   - UiPassHudAndAircraftMenu: the in-flight pass with the demo tree's
//     aircraft listed, the pointer on the bar's "Aircraft" title and that
//     menu open (its switch list holds every aircraft);
//   - QueuedInput/0 and /1: EmptyUiFrame (/0) and UiPassInFlight (/1)
//     with their input through the UI input queue, which is given a key
//     tap, a typed letter, a click and a wheel step whenever it has handed
//     the last ones over (every few passes): read the allocations against
//     those two, the queue itself should add none;
//   - LauncherPass/2 and /500: the launcher open over 2 or 500 generated
//     aircraft, every second one with an icon picture. Every pass filters
//     the list, looks up each entry's icon once (file-system checks, and a
//     folder listing for each entry without one) and orders the cards; the
//     12 shown icons are textures from the first pass on;
//   - LocalMapRoute/100 and /100000: the demo App with the local map open
//     (as app_tool_windows_map's LocalMap, without the recorder ring) over
//     a route of 100,000 waypoints flown row by row over 600 × 600 NM, the
//     map at 8 NM showing about a hundred of them on the aircraft's row
//     (/100000), and over those hundred alone (/100): the long route's pass
//     should cost about what its visible part does (goal: within 2×);
//   - LocalMapPlanInView/100, /1500, /52000 and /100000: the same over
//     plans strewn within 7.5 NM of KSEA, every waypoint in view; the map
//     draws at most 128 of them, so the long plans' passes should cost
//     within 1.5 times the 100-waypoint one's.
// Read the passes against the baseline: the pass's own cost is the
// difference. Run pinned, e.g. `taskset -c 2 build/bench/bin/bench_ui_pass`.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <imgui.h>
#include <unistd.h>

#include "corvane/app/app.hpp"
#include "corvane/app/frame.hpp"
#include "corvane/formats/aircraft_list.hpp"
#include "corvane/formats/fs.hpp"
#include "corvane/gpu/image.hpp"
#include "corvane/testing/long_plans.hpp"
#include "corvane/testing/queued_ui_input.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "corvane/ui/ui_probe.hpp"
#include "ui_pass_loop.hpp"

using namespace corvane;
namespace fs = std::filesystem;

namespace {

// The pointer in the menu bar's band, on a 1280 × 800 screen.
class BandPointer final : public UiInputBridge {
public:
    UiScreen screen() const override { return {}; }
    void take_input(ImGuiIO& io) override { io.MousePos = ImVec2(640.0f, 10.0f); }
    void apply_output(ImGuiIO&, CockpitCursor) override {}
};

// A pointer the benchmark moves and clicks with, on a 1280 × 800 screen.
class ScriptedPointer final : public UiInputBridge {
public:
    ImVec2 pos{640.0f, 10.0f};
    bool down = false;

    UiScreen screen() const override { return {}; }
    void take_input(ImGuiIO& io) override {
        io.MousePos = pos;
        io.MouseDown[0] = down;
    }
    void apply_output(ImGuiIO&, CockpitCursor) override {}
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

void BM_QueuedInput(benchmark::State& state) {
    App app = bench_app();
    if (state.range(0) == 1) app.ui_pass = ui_pass;
    auto made = std::make_unique<test::QueuedUiInput>();
    test::QueuedUiInput& input = *made;
    input.pointer = ImVec2(640.0f, 10.0f);
    app.ui_input = std::move(made);
    // Taps on a key no window binds and clicks away from every window.
    const auto feed = [&input] {
        if (input.queue.waiting() > 0) return;
        input.queue.key(kKeyF6, true);
        input.queue.text("x");
        input.queue.key(kKeyF6, false);
        input.queue.button(0, true, 640.0f, 500.0f);
        input.queue.button(0, false, 640.0f, 500.0f);
        input.queue.wheel(0.0f, 1.0f);
    };
    bench::run_ui_passes(state, app, feed);
}

void BM_UiPassHudAndAircraftMenu(benchmark::State& state) {
    App app = bench_app();
    app.ui_pass = ui_pass;
    app.aircraft_list = list_aircraft(CORVANE_DEMO_DIR);
    auto input = std::make_unique<ScriptedPointer>();
    ScriptedPointer& pointer = *input;
    app.ui_input = std::move(input);
    {
        // The menu's title found with the probe, which is gone before the
        // measured passes; then a click on it.
        std::optional<UiProbe> probe(std::in_place);
        for (int i = 0; i < 2; ++i) run_ui_pass(app, bench::kUiPassStepS);
        const UiProbeItem* title = probe->find("Aircraft");
        if (!title) {
            state.SkipWithError("no \"Aircraft\" menu drawn");
            return;
        }
        pointer.pos = title->centre();
        run_ui_pass(app, bench::kUiPassStepS);
        pointer.down = true;
        run_ui_pass(app, bench::kUiPassStepS);
        pointer.down = false;
        run_ui_pass(app, bench::kUiPassStepS);
        if (!probe->find("Fire Carrier Catapult Launch")) {
            state.SkipWithError("the Aircraft menu did not open");
            return;
        }
    }
    bench::run_ui_passes(state, app);
}

// A tree of `count` aircraft folders under a fresh temporary folder, every
// second one with a 64 × 32 icon picture; removed with the value.
class AircraftTree {
public:
    explicit AircraftTree(int count)
        : root_(fs::temp_directory_path() / fmt::format("corvane_bench_launcher_{}_{}", ::getpid(), count)) {
        fs::remove_all(root_);
        const std::vector<std::uint8_t> rgba(std::size_t{64} * 32 * 4, 140);
        const auto png = encode_png(rgba, 64, 32);
        for (int i = 0; i < count; ++i) {
            const fs::path folder = root_ / "Aircraft" / fmt::format("Type {:03}", i);
            fs::create_directories(folder);
            const fs::path acf = folder / fmt::format("type_{:03}.acf", i);
            (void)write_file_atomic(acf, std::string_view("A\n1000 Version\n"));
            if (i % 2 == 1 && png) (void)write_file_atomic(folder / fmt::format("type_{:03}_icon11.png", i), *png);
            entries_.push_back(AircraftEntry{fmt::format("Type {:03} (Generated)", i), "Generated", acf});
        }
    }
    ~AircraftTree() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    AircraftTree(const AircraftTree&) = delete;
    AircraftTree& operator=(const AircraftTree&) = delete;

    const fs::path& root() const { return root_; }
    const std::vector<AircraftEntry>& entries() const { return entries_; }

private:
    fs::path root_;
    std::vector<AircraftEntry> entries_;
};

void BM_LauncherPass(benchmark::State& state) {
    const AircraftTree tree(static_cast<int>(state.range(0)));
    App app = bench_app();
    app.ui_pass = ui_pass;
    app.sim_root = tree.root();
    app.liveries = {"Default"};
    app.aircraft_list = tree.entries();
    app.show_launcher = true;
    bench::run_ui_passes(state, app);
    state.counters["textures"] = static_cast<double>(app.aircraft_icon_textures.size());
}

// The demo App with the local map open over `route`.
void run_local_map(benchmark::State& state, std::vector<RouteWaypoint> route) {
    App app = bench::demo_app_without_windows();
    app.show_map = true;
    app.fms_route.set_waypoints(std::move(route));
    bench::run_ui_passes(state, app);
}

void BM_LocalMapRoute(benchmark::State& state) {
    std::vector<RouteWaypoint> route = test::raster_plan(100'000);
    if (state.range(0) < 100'000) {
        // The hundred waypoints about KSEA on the aircraft's row, in view.
        const auto half = static_cast<std::ptrdiff_t>(state.range(0) / 2);
        const auto at = route.begin() + static_cast<std::ptrdiff_t>(test::kRasterKseaIndex);
        route = std::vector<RouteWaypoint>(at - half, at + half);
    }
    run_local_map(state, std::move(route));
}

void BM_LocalMapPlanInView(benchmark::State& state) {
    run_local_map(state, test::scattered_plan(static_cast<std::size_t>(state.range(0))));
}

}  // namespace

BENCHMARK(BM_EmptyUiFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiPassInFlight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiPassEveryWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueuedInput)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiPassHudAndAircraftMenu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LauncherPass)->Arg(2)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocalMapRoute)->Arg(100)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocalMapPlanInView)->Arg(100)->Arg(1'500)->Arg(52'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
