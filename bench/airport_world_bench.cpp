// The airport world as an airport move pays for it, on the demo KSEA world
// (three runways, its pavements, lines, signs and stands, and a terrain tile,
// so the ground is the 141 × 141 grid): the pure mesh build alone, and
// Renderer::build_airport_world with the demo tree as root (texture reads and
// decodes, the mesh build, six uploads and the windsocks), finished on the
// GPU. The frame loop blocks on the whole call.
#include <cstdio>
#include <optional>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "corvane/render/renderer.hpp"
#include "corvane/render/world/airport_world.hpp"
#include "corvane/testing/demo_world.hpp"

#include "bench_gpu.hpp"

namespace {

using namespace corvane;

const SceneWorld* demo_world() {
    static const std::optional<SceneWorld> world = test::load_demo_ksea_world();
    return world ? &*world : nullptr;
}

void BM_BuildAirportMeshesDemoKsea(benchmark::State& state) {
    const SceneWorld* world = demo_world();
    if (!world) {
        state.SkipWithError("demo KSEA not found");
        return;
    }
    std::size_t vertices = 0;
    for (auto _ : state) {
        AirportMeshes m = build_airport_meshes(*world, true, true);
        vertices = 0;
        for (const AirportMesh& a : m.meshes) vertices += a.mesh.vertices.size();
        benchmark::DoNotOptimize(m.meshes.data());
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_BuildAirportMeshesDemoKsea)->Unit(benchmark::kMillisecond);

void BM_BuildAirportWorldDemoKsea(benchmark::State& state) {
    const SceneWorld* world = demo_world();
    if (!world) {
        state.SkipWithError("demo KSEA not found");
        return;
    }
    auto renderer = bench::bench_offscreen_renderer(state, 64, 36);
    if (!renderer) return;
    const std::optional<std::filesystem::path> root = test::demo_root();
    for (auto _ : state) {
        renderer->build_airport_world(*world, root);
        glFinish();
    }
    state.counters["world_meshes"] = static_cast<double>(renderer->world_meshes.size());
}
BENCHMARK(BM_BuildAirportWorldDemoKsea)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
