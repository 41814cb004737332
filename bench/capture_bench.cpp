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
// A still is BM_CaptureFrame + BM_EncodePng + the file write; the shadow
// passes cost the difference of the two BM_CaptureFrame.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <spdlog/logger.h>
#include <unistd.h>

#include "corvane/app/app.hpp"
#include "corvane/capture/capture_harness.hpp"
#include "corvane/capture/offscreen_ui_frame.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/gpu/image.hpp"

#include "bench_gpu.hpp"

namespace fs = std::filesystem;
using namespace corvane;

namespace {

constexpr std::string_view kTrainer = "Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf";

struct CaptureFixture {
    fs::path folder = fs::temp_directory_path() / fmt::format("corvane_bench_capture_{}", ::getpid());
    std::optional<CaptureRun> run;
    Scene shot;

    CaptureFixture() {
        // Keep the set-up's and every still's records off the terminal.
        for (const char* target : {"corvane", "zph_render", "zph_render::panel"})
            logger_for(target).set_level(spdlog::level::warn);
        Cli cli;
        cli.zephra_dir = CORVANE_DEMO_DIR;
        AppEnv env;
        env.udp.bind_address = "";  // no socket
        auto app = App::create(std::move(cli), std::move(env));
        if (!app || !bench::bench_gpu_device()) return;
        CaptureSettings settings;
        settings.device_factory = [](std::string_view, std::string_view) {
            return GpuDevice::adopt_current_context("bench_capture");
        };
        auto started = CaptureRun::start(std::move(*app), *capture_row(92), folder, std::move(settings));
        if (!started) {
            std::fprintf(stderr, "capture set-up: %s\n", started.error().text.c_str());
            return;
        }
        run.emplace(std::move(*started));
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
    ~CaptureFixture() {
        run.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

// Made once for the program: the set-up alone takes seconds.
CaptureFixture* fixture(benchmark::State& state) {
    static CaptureFixture f;
    if (!f.run) {
        state.SkipWithError("no capture run (GPU device or demo tree missing)");
        return nullptr;
    }
    bench::bench_gpu_device();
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

}  // namespace

BENCHMARK_MAIN();
