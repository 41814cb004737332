// The demo's capture aircraft on the windowless device (Mesa llvmpipe):
//   BM_LoadCaptureAircraft/<n>  Renderer::load_aircraft_no_livery of capture
//                               aircraft n (0 … 20, in the order of
//                               demo_capture_aircraft_paths), finished on
//                               the GPU; /21 is the demo trainer, the baseline
//   BM_CaptureFrame/<n>         one 1600 × 900 capture (render_to_rgba, shadows
//                               on) with aircraft n filling the view: /1 the
//                               heaviest (the 744: the most triangles and a
//                               2048 × 2048 glass panel repainted every
//                               frame), /2 the same airframe without a
//                               panel, /21 the trainer as the baseline, /22
//                               no aircraft
// The models should add nothing measurable to a capture frame: compare
// /2 with /22, and /1 with /2 for the panel's share.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "corvane/formats/acf.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/render/aircraft_part.hpp"
#include "corvane/render/renderer.hpp"
#include "bench_gpu.hpp"
#include "demo_capture_aircraft.hpp"

namespace {

using namespace corvane;
namespace fs = std::filesystem;

constexpr int kTrainer = 21;
constexpr int kNoAircraft = 22;

// The 21 capture aircraft and the trainer, as paths under the demo root.
const std::vector<fs::path>& aircraft_paths() {
    static const std::vector<fs::path> paths = [] {
        std::vector<fs::path> out;
        for (const std::string& p : tools::demo_capture_aircraft_paths()) out.emplace_back(p);
        out.emplace_back("Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf");
        return out;
    }();
    return paths;
}

std::optional<AcfAircraft> load(benchmark::State& state, std::size_t n) {
    const fs::path path = fs::path(CORVANE_DEMO_DIR) / aircraft_paths().at(n);
    auto acf = load_acf(path);
    if (!acf) {
        state.SkipWithError("aircraft file does not load");
        return std::nullopt;
    }
    state.SetLabel(path.parent_path().filename().string());
    return std::move(*acf);
}

void BM_LoadCaptureAircraft(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto acf = load(state, n);
    if (!acf) return;
    std::optional<Renderer> renderer = bench::bench_offscreen_renderer(state, 320, 180);
    if (!renderer) return;
    const fs::path dir = (fs::path(CORVANE_DEMO_DIR) / aircraft_paths()[n]).parent_path();
    for (auto _ : state) {
        renderer->load_aircraft_no_livery(*acf, dir);
        glFinish();
    }
    std::size_t triangles = 0;
    if (renderer->aircraft_parts)
        for (const AircraftPart& p : *renderer->aircraft_parts) triangles += p.mesh.index_count / 3;
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_LoadCaptureAircraft)->DenseRange(0, kTrainer)->Unit(benchmark::kMillisecond);

void BM_CaptureFrame(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    std::optional<Renderer> renderer = bench::bench_offscreen_renderer(state, 1600, 900);
    if (!renderer) return;
    renderer->shadows_enabled = true;
    // A 40 m aircraft seen whole from its front left quarter.
    Vec3 eye{-32.0f, 14.0f, -42.0f};
    if (n != kNoAircraft) {
        const auto acf = load(state, static_cast<std::size_t>(n));
        if (!acf) return;
        renderer->load_aircraft_no_livery(*acf, (fs::path(CORVANE_DEMO_DIR) / aircraft_paths()[static_cast<std::size_t>(n)]).parent_path());
        if (n == kTrainer) eye = {-8.0f, 3.5f, -10.5f};
    } else {
        state.SetLabel("no aircraft");
    }
    DatarefMap store;
    store.set("sim/graphics/view/view_is_external", 1.0f);
    for (int i = 0; i < 6; ++i) store.set("sim/flightmodel2/gear/deploy_ratio[" + std::to_string(i) + "]", 1.0f);
    const Vec3 at{0.0f, 5.0f, 0.0f};
    for (auto _ : state) {
        auto rgba = renderer->render_to_rgba(eye, at, at, Quat{}, store, 12.0f, {});
        if (!rgba) {
            state.SkipWithError(rgba.error().text.c_str());
            return;
        }
        benchmark::DoNotOptimize(rgba->data());
    }
}
BENCHMARK(BM_CaptureFrame)->Arg(1)->Arg(2)->Arg(kTrainer)->Arg(kNoAircraft)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
