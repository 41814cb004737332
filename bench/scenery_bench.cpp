// Loading the scenery around the demo airport KSEA, as window start-up, an
// airport move and every capture set-up pay it (they block on it):
//   - BM_SceneryPlanDemo: the CPU builders of the whole load: the overlay
//     tile search and read, 250 object placements with their OBJ8 files,
//     facades, roads, autogen, forest (4500 trees) and clouds;
//   - the builders one by one on the demo world;
//   - BM_LoadSceneryDemo: Renderer::load_scenery whole, with texture
//     decoding and uploads on Mesa's software rasteriser, finished on the GPU.
// The load is meant to stay under 0.5 s.
#include <filesystem>
#include <optional>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <spdlog/logger.h>

#include "corvane/fdm/scene_world.hpp"
#include "corvane/formats/apt_dat.hpp"
#include "corvane/formats/dsf_search.hpp"
#include "corvane/formats/forest.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/formats/scenery_library.hpp"
#include "corvane/render/renderer.hpp"
#include "corvane/render/world/scenery.hpp"

#include "bench_gpu.hpp"

namespace {

using namespace corvane;

const std::filesystem::path kDemo = CORVANE_DEMO_DIR;

// The demo world at KSEA with its terrain tile, and the library.
struct DemoScene {
    SceneWorld world;
    SceneryLibrary library;
};

const DemoScene* demo() {
    static const std::optional<DemoScene> scene = []() -> std::optional<DemoScene> {
        auto airport = load_apt_dat(kDemo / "Resources/default scenery/default apt dat/Earth nav data/apt.dat", "KSEA");
        if (!airport || airport->runways.empty()) return std::nullopt;
        auto tile = load_dsf_tile(kDemo, airport->runways[0].lat_1, airport->runways[0].lon_1);
        if (!tile) return std::nullopt;
        return DemoScene{SceneWorld::build(*airport, std::move(tile->second)), build_scenery_library(kDemo)};
    }();
    return scene ? &*scene : nullptr;
}

void BM_SceneryPlanDemo(benchmark::State& state) {
    const DemoScene* s = demo();
    if (!s) {
        state.SkipWithError("no demo world");
        return;
    }
    SceneryPlan plan;
    for (auto _ : state) {
        const auto overlays = load_overlay_dsf_tiles(kDemo, s->world.origin_lat, s->world.origin_lon);
        plan = plan_scenery(s->world, kDemo, s->library, overlays, kSceneryRadiusM, kSceneryInstanceLimit);
        benchmark::DoNotOptimize(build_clouds(kSceneryCloudCoverage, kSceneryCloudBaseM));
    }
    state.counters["objects"] = static_cast<double>(plan.object_instances.size());
    state.counters["facades"] = plan.facade_count;
    state.counters["buildings"] = plan.autogen_count;
    state.counters["road_segs"] = plan.road_segment_count;
    state.counters["trees"] = plan.tree_count;
}
BENCHMARK(BM_SceneryPlanDemo)->Unit(benchmark::kMillisecond);

void BM_SceneryAutogen(benchmark::State& state) {
    const DemoScene* s = demo();
    if (!s) return state.SkipWithError("no demo world");
    for (auto _ : state) benchmark::DoNotOptimize(build_autogen(s->world));
}
BENCHMARK(BM_SceneryAutogen)->Unit(benchmark::kMillisecond);

void BM_SceneryForest(benchmark::State& state) {
    const DemoScene* s = demo();
    const auto forest = load_forest(kDemo / kForestFile);
    if (!s || !forest) return state.SkipWithError("no demo world or forest");
    for (auto _ : state) benchmark::DoNotOptimize(build_forest(s->world, *forest));
}
BENCHMARK(BM_SceneryForest)->Unit(benchmark::kMillisecond);

void BM_SceneryClouds(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(build_clouds(kSceneryCloudCoverage, kSceneryCloudBaseM));
}
BENCHMARK(BM_SceneryClouds)->Unit(benchmark::kMicrosecond);

void BM_LoadSceneryDemo(benchmark::State& state) {
    const DemoScene* s = demo();
    if (!s || !bench::bench_gpu_device()) {
        state.SkipWithError("no demo world or no GPU device");
        return;
    }
    auto adopted = GpuDevice::adopt_current_context("bench_device");
    if (!adopted) {
        state.SkipWithError(adopted.error().text.c_str());
        return;
    }
    auto renderer = Renderer::new_offscreen(std::move(*adopted), 320, 180);
    if (!renderer) {
        state.SkipWithError(renderer.error().text.c_str());
        return;
    }
    logger_for("zph_render").set_level(spdlog::level::warn);  // one summary per load otherwise
    std::uint32_t instances = 0;
    for (auto _ : state) {
        instances = renderer->load_scenery(s->world, kDemo, s->library, kSceneryRadiusM, kSceneryInstanceLimit);
        glFinish();
    }
    logger_for("zph_render").set_level(spdlog::level::info);
    state.counters["instances"] = instances;
    state.counters["meshes"] = static_cast<double>(renderer->scenery_meshes.size());
}
BENCHMARK(BM_LoadSceneryDemo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
