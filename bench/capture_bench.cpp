// One capture output at full size (1600 × 900) on the windowless device
// (Mesa llvmpipe), in the scene a capture sets up: the demo KSEA airport
// world and scenery, visibility 32000 m, the menu bar always drawn, the demo
// trainer on runway 16L, the camera ahead and to its right. Goal: a still or
// a UI frame within 0.5 s on 8 cores.
//   BM_CaptureStill           CaptureRun::still: frame, readback, PNG file
//   BM_CaptureUiFrame         a GIF's UI frame: two UI passes, the frame with
//                             the UI drawn over it, readback
//   BM_CaptureFrame/shadows:1 the frame and readback alone (render_to_rgba):
//                             the baseline of the two above
//   BM_CaptureFrame/shadows:0 the same without the two shadow passes
//   BM_OffscreenUiPasses      the two UI passes alone (CPU)
//   BM_EncodePng              the PNG of one frame alone (CPU)
//   BM_StormGifFrame          one frame of showcase v48's storm GIF with its
//                             readback: the 737's cockpit at night, rain
//                             streaks, PAPI and approach lights, lightning
//   BM_TouchdownGifFrame      one frame of the first showcase's touchdown GIF
//                             (its own set-up): the Torvik 737 flaring onto 16L
//                             in rain with the smoke of frame 14 (22 rings),
//                             frame and readback; goal 0.5 s on 8 cores
//   BM_ScreenshotLegs         every flown leg of the screenshot set (A1 to A3,
//                             B to E, P) on the demo tree, CPU only: the flight
//                             steps' part of the set's wall time
//   BM_ShowcaseV108WeatherUiFrame
//                             the v108 weather still's UI frame: its own run
//                             (row v108, King Air, weather window open), the
//                             UI passes, the frame with the UI, readback
//   BM_ShowcaseV94CockpitStill
//                             the v94 King Air cockpit still from the pilot's
//                             seat as the mode renders it (row v94, both GNS
//                             units, transponder, autopilot): the panel
//                             repaint, frame, readback, PNG file; goal 0.5 s
//                             on 8 cores (the panel repaint alone is
//                             panel_bench's, 1 ms)
//   BM_ShowcaseV70DialogsUiFrame
//                             the v70 dialogs still's UI frame: its own run
//                             (row v70, Cessna, three tool windows and the
//                             data rows), the UI passes, the frame, readback
//   BM_ShowcaseV70DialogsUiPasses
//                             the same state's two UI passes alone: their
//                             share of the frame above
//   BM_ShowcaseV72LandingUiFrame
//                             frame 14 of the v72 landing GIF (747, replay
//                             bar, tyre smoke of three rings), the UI passes,
//                             the frame, readback
//   BM_ShowcaseV84StormUiFrame
//                             frame 4 of the v84 storm GIF: the C-130 at
//                             dusk with both lightning bolts (74 lines) and
//                             the data rows, the UI passes, the frame,
//                             readback; goal 0.5 s on 8 cores, baseline
//                             BM_CaptureUiFrame
//   BM_ShowcaseV58RefuelStill one frame of v58's refuelling close-up: its own
//                             run (row v58), the F-4 behind the tanker with
//                             the hose; frame and readback; goal 0.5 s
//   BM_ShowcaseV62B52GifFrame one frame of v62's B-52 GIF at frame 12 (the
//                             smoke of 13 frames, eight puffs each); frame
//                             and readback; goal 0.5 s
// A still is BM_CaptureFrame + BM_EncodePng + the file write; the shadow
// passes cost the difference of the two BM_CaptureFrame. BM_StormGifFrame
// has the same goal as a still; its baseline is BM_CaptureFrame/shadows:1.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <spdlog/logger.h>
#include <unistd.h>

#include "corvane/app/app.hpp"
#include "corvane/capture/capture_harness.hpp"
#include "corvane/capture/capture_rows.hpp"
#include "corvane/capture/first_showcase.hpp"
#include "corvane/capture/flight_legs.hpp"
#include "corvane/capture/showcase_aircraft.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/capture/offscreen_ui_frame.hpp"
#include "corvane/capture/showcase_v104_v110.hpp"
#include "corvane/capture/showcase_v48.hpp"
#include "corvane/capture/showcase_v58.hpp"
#include "corvane/capture/showcase_v56_v64_terms.hpp"
#include "corvane/capture/showcase_v62.hpp"
#include "corvane/capture/showcase_v66_v76.hpp"
#include "corvane/capture/showcase_v84.hpp"
#include "corvane/capture/showcase_v92_v102.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/gpu/image.hpp"
#include "corvane/render/particle.hpp"

#include "bench_gpu.hpp"

namespace fs = std::filesystem;
using namespace corvane;

namespace {

constexpr std::string_view kTrainer = "Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf";

// The demo App, its records kept off the terminal; none when it fails.
std::optional<App> demo_app() {
    for (const char* target : {"corvane", "zph_render", "zph_render::panel"})
        logger_for(target).set_level(spdlog::level::warn);
    Cli cli;
    cli.zephra_dir = CORVANE_DEMO_DIR;
    AppEnv env;
    env.udp.bind_address = "";  // no socket
    auto app = App::create(std::move(cli), std::move(env));
    if (!app) return std::nullopt;
    return std::move(*app);
}

// A started capture run of `version`'s row over the demo tree, writing into
// `folder`; none without the GPU device or the demo tree.
std::optional<CaptureRun> start_run(int version, const fs::path& folder) {
    auto app = demo_app();
    if (!app || !bench::bench_gpu_device()) return std::nullopt;
    CaptureSettings settings;
    settings.device_factory = [](std::string_view, std::string_view) {
        return GpuDevice::adopt_current_context("bench_capture");
    };
    auto started = CaptureRun::start(std::move(*app), *capture_row(version), folder, std::move(settings));
    if (!started) {
        std::fprintf(stderr, "capture set-up: %s\n", started.error().text.c_str());
        return std::nullopt;
    }
    return std::move(*started);
}

fs::path bench_folder(std::string_view what) {
    return fs::temp_directory_path() / fmt::format("corvane_bench_{}_{}", what, ::getpid());
}

// A started run of `version`'s row writing into a scratch folder named for
// `what` (none when it does not start); the folder goes with the run.
struct OwnRun {
    fs::path folder;
    std::optional<CaptureRun> run;

    OwnRun(int version, std::string_view what) : folder(bench_folder(what)), run(start_run(version, folder)) {}
    // Whether the run started (the benchmark skipped with `missing` when
    // not), the shared device made current again.
    bool ready(benchmark::State& state, const char* missing) const {
        if (!run) {
            state.SkipWithError(missing);
            return false;
        }
        bench::bench_gpu_device();
        return true;
    }
    ~OwnRun() {
        run.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

struct CaptureFixture : OwnRun {
    Scene shot;

    CaptureFixture() : OwnRun(92, "capture") {
        if (!run) return;
        (void)run->load_aircraft(kTrainer);
        place_on_first_runway(run->app.flight_model, run->app.scene);
        const FlightModel& fm = run->app.flight_model;
        const BodyVectors b = body_vectors(fm.orientation);
        shot.aircraft_position = fm.position;
        shot.aircraft_rotation = fm.orientation;
        shot.eye = fm.position + 16.0f * b.fwd + 10.0f * b.right + Vec3{0.0f, 3.5f, 0.0f};
        shot.target = fm.position + Vec3{0.0f, 1.0f, 0.0f};
        shot.hour = 15.6f;
    }
    // The shot's frame and readback.
    Result<std::vector<std::uint8_t>> frame_rgba() {
        return run->renderer.render_to_rgba(shot.eye, shot.target, shot.aircraft_position, shot.aircraft_rotation,
                                            run->datarefs, shot.hour, shot.lines);
    }
};

// Made once for the program: the set-up alone takes seconds.
CaptureFixture* fixture(benchmark::State& state) {
    static CaptureFixture f;
    if (!f.ready(state, "no capture run (GPU device or demo tree missing)")) return nullptr;
    return &f;
}

void BM_CaptureStill(benchmark::State& state) {
    CaptureFixture* f = fixture(state);
    if (!f) return;
    for (auto _ : state) {
        if (auto r = f->run->still("bench_still.png", f->shot); !r) state.SkipWithError(r.error().text.c_str());
        f->run->records.clear();
    }
}
BENCHMARK(BM_CaptureStill)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CaptureUiFrame(benchmark::State& state) {
    CaptureFixture* f = fixture(state);
    if (!f) return;
    const Scene& s = f->shot;
    Renderer& r = f->run->renderer;
    for (auto _ : state) {
        const OffscreenUiFrame ui = render_ui_offscreen(f->run->app, r);
        auto rgba = capture_frame_rgba(r, s.eye, s.target, s.aircraft_position, s.aircraft_rotation,
                                       f->run->datarefs, s.hour, s.lines, ui.primitives, ui.textures);
        benchmark::DoNotOptimize(rgba);
    }
}
BENCHMARK(BM_CaptureUiFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CaptureFrame(benchmark::State& state) {
    CaptureFixture* f = fixture(state);
    if (!f) return;
    Renderer& r = f->run->renderer;
    r.shadows_enabled = state.range(0) != 0;
    for (auto _ : state) {
        auto rgba = f->frame_rgba();
        benchmark::DoNotOptimize(rgba);
    }
    r.shadows_enabled = true;
}
BENCHMARK(BM_CaptureFrame)->ArgName("shadows")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OffscreenUiPasses(benchmark::State& state) {
    CaptureFixture* f = fixture(state);
    if (!f) return;
    for (auto _ : state) {
        OffscreenUiFrame ui = render_ui_offscreen(f->run->app, f->run->renderer);
        benchmark::DoNotOptimize(ui);
    }
}
BENCHMARK(BM_OffscreenUiPasses)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EncodePng(benchmark::State& state) {
    CaptureFixture* f = fixture(state);
    if (!f) return;
    const auto rgba = f->frame_rgba();
    if (!rgba) {
        state.SkipWithError(rgba.error().text.c_str());
        return;
    }
    for (auto _ : state) {
        auto png = encode_png(*rgba, kCaptureWidth, kCaptureHeight);
        benchmark::DoNotOptimize(png);
    }
}
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMillisecond)->UseRealTime();

// v48's storm as its script sets it up: the 737 placed on runway 16L with the
// climb's cockpit values and route, the rain on; frame 8, lit by lightning.
struct StormFixture : OwnRun {
    DatarefMap store;
    Scene frame;

    StormFixture() : OwnRun(48, "storm") {
        if (!run) return;
        const auto jet = load_placed_737(*run, AircraftMiss::SkipsOutputs, {});
        if (!jet) {
            run.reset();
            return;
        }
        set_view_external(store, false);
        set_torvik_mcp_values(store);
        run->renderer.set_panel_route(torvik_mcp_route());
        constexpr int kLitFrame = 8;
        StormLandingFrame storm = storm_landing_frame(jet->placed, jet->loaded.eye_offset, run->app.scene, kLitFrame,
                                                      gif_fraction(kLitFrame));
        run->renderer.set_precipitation(kStormPrecipitation);
        run->renderer.set_lightning(storm.lightning);
        frame = std::move(storm.scene);
    }
};

// Frame and readback of `s` with `store`, once per iteration.
void render_frames(benchmark::State& state, Renderer& r, const Scene& s, const DatarefMap& store) {
    for (auto _ : state) {
        auto rgba = r.render_to_rgba(s.eye, s.target, s.aircraft_position, s.aircraft_rotation, store, s.hour, s.lines);
        benchmark::DoNotOptimize(rgba);
    }
}

void BM_StormGifFrame(benchmark::State& state) {
    static StormFixture f;
    if (!f.ready(state, "no storm run (GPU device or demo 737 missing)")) return;
    const Scene& s = f.frame;
    render_frames(state, f.run->renderer, s, f.store);
    state.counters["lines"] = static_cast<double>(s.lines.size());
}
BENCHMARK(BM_StormGifFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first showcase's touchdown GIF at frame 14, the last with new smoke.
struct TouchdownFixture : OwnRun {
    static constexpr int kFrame = 14;
    Scene frame;

    TouchdownFixture() : OwnRun(kFirstShowcaseSet, "touchdown") {
        if (!run) return;
        auto torvik = run->load_aircraft(kShowcase737Path, {.livery = kShowcase737Livery});
        if (!torvik) {
            run.reset();
            return;
        }
        FlightModel model(torvik->aircraft, run->app.sim_root, torvik->folder);
        place_on_first_runway(model, run->app.scene);
        fly_showcase_settle(model, run->app.scene, run->datarefs);
        run->renderer.set_precipitation(kTouchdownRain);
        const BodyVectors b = body_vectors(model.orientation);
        for (int i = 0; i <= kFrame; ++i)
            frame = touchdown_scene(run->renderer.particles, model.position, model.orientation, b, i, gif_fraction(i));
    }
};

void BM_TouchdownGifFrame(benchmark::State& state) {
    static TouchdownFixture f;
    if (!f.ready(state, "no touchdown run (GPU device or demo tree missing)")) return;
    const Scene& s = f.frame;
    render_frames(state, f.run->renderer, s, f.run->datarefs);
    state.counters["particles"] = static_cast<double>(f.run->renderer.particles.size());
}
BENCHMARK(BM_TouchdownGifFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The screenshot set's legs on fresh flight models each time: the App's
// through A1 to A3, then each flying group's from its runway placement.
void BM_ScreenshotLegs(benchmark::State& state) {
    static const std::optional<App> app = demo_app();
    if (!app) {
        state.SkipWithError("no demo App");
        return;
    }
    const fs::path root = CORVANE_DEMO_DIR;
    struct Group {
        const char* path;
        FlightLeg leg;
        std::optional<AcfAircraft> aircraft;
    };
    static std::vector<Group> groups = [&] {
        std::vector<Group> out = {
            {"Aircraft/Heavy Metal/B747-400 United/747-400 United.acf", fly_climb_out, {}},
            {"Aircraft/Helicopters/Bell 206/Jetranger.acf", fly_hover, {}},
            {"Aircraft/Fighters/FA-22 Raptor/FA-22A.acf", fly_fast_flight, {}},
            {"Aircraft/VTOL/Marines Sea Harrier/AV8B.acf", fly_vertical_takeoff, {}},
            {"Aircraft/Heavy Metal/B737-800X/b738.acf", fly_737_settle, {}},
        };
        for (Group& g : out)
            if (auto a = load_acf(root / g.path)) g.aircraft = std::move(*a);
        return out;
    }();
    int steps = 0;
    for (auto _ : state) {
        FlightModel own = app->flight_model;
        DatarefMap store = app->datarefs;
        steps += fly_app_settle(own, app->scene, store).steps;
        steps += fly_cockpit_switches(own, app->scene, store).steps;
        steps += fly_takeoff_roll(own, app->scene, store).steps;
        for (const Group& g : groups) {
            if (!g.aircraft) continue;
            FlightModel model(*g.aircraft, root, (root / g.path).parent_path());
            DatarefMap group_store;
            place_on_first_runway(model, app->scene);
            steps += g.leg(model, app->scene, group_store, {}).steps;
        }
    }
    state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScreenshotLegs)->Unit(benchmark::kMillisecond)->UseRealTime();

// The v108 weather still as the mode draws it, in a run of its own.
struct V108WeatherFixture : OwnRun {
    DatarefMap store = dialog_showcase_datarefs();

    V108WeatherFixture() : OwnRun(108, "v108") {
        if (!run) return;
        load_dialog_aircraft(*run, kShowcaseKingAir, {});
        run->app.show_weather = true;
    }
};

void BM_ShowcaseV108WeatherUiFrame(benchmark::State& state) {
    static V108WeatherFixture f;
    if (!f.ready(state, "no v108 run (GPU device or demo tree missing)")) return;
    const Scene s =
        dialog_scene(kKingAirDialogsPosition, pose_rotation(kKingAirDialogsPose), kKingAirDialogsCamera, f.store);
    Renderer& r = f.run->renderer;
    for (auto _ : state) {
        const OffscreenUiFrame ui = render_ui_offscreen(f.run->app, r);
        auto rgba = capture_frame_rgba(r, s.eye, s.target, s.aircraft_position, s.aircraft_rotation, f.store, s.hour,
                                       s.lines, ui.primitives, ui.textures);
        benchmark::DoNotOptimize(rgba);
    }
}
BENCHMARK(BM_ShowcaseV108WeatherUiFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The v94 King Air cockpit still as the mode renders it, in a run of its own.
struct V94CockpitFixture : OwnRun {
    Vec3 pilot_eye = kKingAirDefaultEyeOffset;
    DatarefMap store = autopilot_still_datarefs(kAutopilotKingAirStills[0]);

    V94CockpitFixture() : OwnRun(94, "v94") {
        if (!run) return;
        pilot_eye = eye_offset_or(run->load_aircraft(kShowcaseKingAir), kKingAirDefaultEyeOffset);
    }
};

void BM_ShowcaseV94CockpitStill(benchmark::State& state) {
    static V94CockpitFixture f;
    if (!f.ready(state, "no v94 run (GPU device or demo tree missing)")) return;
    const AutopilotCockpitStill& still = kAutopilotKingAirStills[0];
    const Scene s = seat_scene({kAutopilotCockpitPosition, pose_rotation(kAutopilotCockpitPose)}, f.pilot_eye,
                               kAutopilotKingAirView, still.hour, f.store);
    for (auto _ : state) {
        if (auto r = f.run->still(still.file, s); !r) state.SkipWithError(r.error().text.c_str());
        f.run->records.clear();
    }
}
BENCHMARK(BM_ShowcaseV94CockpitStill)->Unit(benchmark::kMillisecond)->UseRealTime();

// The v70 dialogs still and the v72 landing GIF as their modes draw them,
// each in a run of its own.
struct UiShowcaseFixture : OwnRun {
    DatarefMap store;
    Scene scene;

    UiShowcaseFixture(int version, std::string_view what) : OwnRun(version, what) {}
    void frames(benchmark::State& state, bool scene_too) {
        if (!ready(state, "no showcase run (GPU device or demo tree missing)")) return;
        Renderer& r = run->renderer;
        const Scene& s = scene;
        for (auto _ : state) {
            const OffscreenUiFrame ui = render_ui_offscreen(run->app, r);
            if (!scene_too) {
                benchmark::DoNotOptimize(ui);
                continue;
            }
            auto rgba = capture_frame_rgba(r, s.eye, s.target, s.aircraft_position, s.aircraft_rotation, store,
                                           s.hour, s.lines, ui.primitives, ui.textures);
            benchmark::DoNotOptimize(rgba);
        }
    }
};

UiShowcaseFixture& v70_dialogs() {
    static UiShowcaseFixture f(70, "v70");
    static const bool ready = [] {
        if (!f.run) return false;
        (void)f.run->load_aircraft(kShowcaseCessnaPath, kCessnaLoad);
        f.store = outside_view_store();
        show_dialogs_grid(f.run->app);
        f.scene = dialogs_grid_scene(f.store);
        return true;
    }();
    (void)ready;
    return f;
}

void BM_ShowcaseV70DialogsUiFrame(benchmark::State& state) { v70_dialogs().frames(state, true); }
BENCHMARK(BM_ShowcaseV70DialogsUiFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShowcaseV70DialogsUiPasses(benchmark::State& state) { v70_dialogs().frames(state, false); }
BENCHMARK(BM_ShowcaseV70DialogsUiPasses)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShowcaseV72LandingUiFrame(benchmark::State& state) {
    static UiShowcaseFixture f(72, "v72");
    static const bool ready = [] {
        if (!f.run) return false;
        (void)f.run->load_aircraft(kShowcase747Path);
        f.store = gear_down_store();
        App& app = f.run->app;
        set_window_shown(app, showcase_window::kLauncher, false);
        set_window_shown(app, showcase_window::kHud, false);
        app.show_data_output_rows = true;
        app.show_replay_bar = true;
        constexpr int kFrame = 14;
        const RunwayFrame runway = runway_frame(app.scene);
        for (int i = 0; i <= kFrame; ++i) {
            const ReplayLandingFrame frame = replay_landing_gif_frame(runway, gif_fraction(i));
            if (frame.smoke) emit_touchdown_smoke(f.run->renderer.particles, frame.contact_point);
            update_particles(f.run->renderer.particles, kShowcaseParticleStepS);
            app.replay_time_s = frame.replay_time_s;
            write_shown_flight(app.flight_model, frame.flight);
            f.scene = replay_landing_gif_scene(frame, f.store);
        }
        return true;
    }();
    (void)ready;
    f.frames(state, true);
}
BENCHMARK(BM_ShowcaseV72LandingUiFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frame 4 of the v84 storm GIF, one of the four with both bolts: the C-130
// with its propeller discs, the data rows, gauge row and flight strip.
void BM_ShowcaseV84StormUiFrame(benchmark::State& state) {
    static UiShowcaseFixture f(84, "v84");
    static const bool ready = [] {
        if (!f.run) return false;
        (void)f.run->load_aircraft(kShowcaseC130Path);
        f.store = hercules_store();
        show_flight_ui(f.run->app);
        constexpr int kFrame = 4;
        HerculesLightningFrame frame = hercules_lightning_frame(kFrame, gif_fraction(kFrame));
        write_shown_flight(f.run->app.flight_model, frame.flight);
        f.scene = std::move(frame.scene);
        return true;
    }();
    (void)ready;
    f.frames(state, true);
    state.counters["lines"] = static_cast<double>(f.scene.lines.size());
}
BENCHMARK(BM_ShowcaseV84StormUiFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// -- Showcases v58 and v62 ------------------------------------------------------

// One frame of a showcase's own run: its row, its aircraft, its scene.
struct ShowcaseFrameFixture : OwnRun {
    DatarefMap store = outside_view_store();
    Scene frame;

    // `scene` sets the renderer up and returns the frame, once the aircraft
    // has loaded.
    template <typename SceneFn>
    ShowcaseFrameFixture(int version, std::string_view aircraft, SceneFn scene)
        : OwnRun(version, fmt::format("v{}", version)) {
        if (run && !run->load_aircraft(aircraft)) run.reset();
        if (run) frame = scene(run->renderer);
    }
};

void bench_showcase_frame(benchmark::State& state, ShowcaseFrameFixture& f) {
    if (!f.ready(state, "no showcase run (GPU device or demo aircraft missing)")) return;
    const Scene& s = f.frame;
    render_frames(state, f.run->renderer, s, f.store);
    state.counters["lines"] = static_cast<double>(s.lines.size());
    state.counters["particles"] = static_cast<double>(f.run->renderer.particles.size());
}

void BM_ShowcaseV58RefuelStill(benchmark::State& state) {
    static ShowcaseFrameFixture f(58, kShowcaseF4Path, [](Renderer& r) {
        RefuelingShot shot = refueling_closeup_still();
        r.set_traffic(std::span{&shot.tanker, 1});
        return std::move(shot.scene);
    });
    bench_showcase_frame(state, f);
}
BENCHMARK(BM_ShowcaseV58RefuelStill)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShowcaseV62B52GifFrame(benchmark::State& state) {
    static ShowcaseFrameFixture f(62, kShowcaseB52Path, [](Renderer& r) {
        constexpr int kFrame = 12;
        Scene last;
        for (int i = 0; i <= kFrame; ++i) {
            B52ClimbFrame frame = b52_climb_frame(gif_fraction(i));
            for (const Vec3& at : frame.smoke) emit_engine_smoke(r.particles, at, frame.heading);
            update_particles(r.particles, 0.08f);
            last = std::move(frame.scene);
        }
        return last;
    });
    bench_showcase_frame(state, f);
}
BENCHMARK(BM_ShowcaseV62B52GifFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
