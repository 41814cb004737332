// The per-frame world meshes as the live frame pays for them: build_traffic
// for 50 placements (airliners and light aircraft mixed) and
// build_ground_services with every service on, each alone and with its
// upload through the renderer's setter (finished on the GPU).
//
// Counters:
//  - allocations: heap allocations per build (this program's operator new):
//    the builder's reserved lists, and nothing else;
//  - grew: 1 when a traffic build ended with more room than it reserved up
//    front (144 vertices, 216 indices, 3 glows per placement), else 0.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "corvane/render/renderer.hpp"
#include "corvane/render/world/ground_services.hpp"
#include "corvane/render/world/traffic_meshes.hpp"

#include "bench_gpu.hpp"
#include "counting_allocator.hpp"

namespace {

using namespace corvane;

constexpr std::size_t kPlacements = 50;

// Fifty aircraft on a circle, every third one a light aircraft, banked.
std::vector<TrafficPlacement> fifty_placements() {
    std::vector<TrafficPlacement> out;
    for (std::size_t i = 0; i < kPlacements; ++i) {
        const float a = static_cast<float>(i) * 0.37f;
        const Quat heading{0.0f, std::sin(a / 2.0f), 0.0f, std::cos(a / 2.0f)};
        const Quat bank{0.0f, 0.0f, std::sin(0.1f), std::cos(0.1f)};
        out.push_back({heading * bank, {0.14f, 0.44f, 0.82f, 1.0f},
                       {3000.0f * std::cos(a), 400.0f + static_cast<float>(i), 3000.0f * std::sin(a)}, i % 3 != 0});
    }
    return out;
}

const GroundServiceState kAllServices{{0.0f, 0.2f, 0.0f, 0.98f}, {120.0f, 2.6f, -300.0f}, 1.0f, true, true};

void set_per_build(benchmark::State& state, std::size_t allocations) {
    state.counters["allocations"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void BM_BuildTraffic50(benchmark::State& state) {
    const std::vector<TrafficPlacement> placements = fifty_placements();
    bool grew = false;
    const std::size_t before = bench::bench_allocations();
    for (auto _ : state) {
        TrafficMesh t = build_traffic(placements);
        grew = grew || t.mesh.vertices.capacity() != kTrafficVerticesPerPlacement * kPlacements ||
               t.mesh.indices.capacity() != kTrafficIndicesPerPlacement * kPlacements ||
               t.glows.capacity() != kTrafficGlowsPerPlacement * kPlacements;
        benchmark::DoNotOptimize(t.mesh.vertices.data());
        benchmark::ClobberMemory();
    }
    set_per_build(state, bench::bench_allocations() - before);
    state.counters["grew"] = grew ? 1.0 : 0.0;
}
BENCHMARK(BM_BuildTraffic50)->Unit(benchmark::kMicrosecond);

void BM_BuildGroundServices(benchmark::State& state) {
    const std::size_t before = bench::bench_allocations();
    for (auto _ : state) {
        MeshBuilder m = build_ground_services(kAllServices);
        benchmark::DoNotOptimize(m.vertices.data());
        benchmark::ClobberMemory();
    }
    set_per_build(state, bench::bench_allocations() - before);
}
BENCHMARK(BM_BuildGroundServices)->Unit(benchmark::kMicrosecond);

// The setters as the frame calls them: build, two new buffers, the old
// mesh released; glFinish waits for the GPU's copy.
std::optional<Renderer> bench_renderer(benchmark::State& state) {
    if (!bench::bench_gpu_device()) {
        state.SkipWithError("no GPU device");
        return std::nullopt;
    }
    auto adopted = GpuDevice::adopt_current_context("bench_device");
    if (!adopted) {
        state.SkipWithError(adopted.error().text.c_str());
        return std::nullopt;
    }
    auto renderer = Renderer::new_offscreen(std::move(*adopted), 64, 36);
    if (!renderer) {
        state.SkipWithError(renderer.error().text.c_str());
        return std::nullopt;
    }
    return std::move(*renderer);
}

void BM_SetTraffic50(benchmark::State& state) {
    std::optional<Renderer> r = bench_renderer(state);
    if (!r) return;
    const std::vector<TrafficPlacement> placements = fifty_placements();
    for (auto _ : state) {
        r->set_traffic(placements);
        glFinish();
    }
}
BENCHMARK(BM_SetTraffic50)->Unit(benchmark::kMicrosecond);

void BM_SetGroundServices(benchmark::State& state) {
    std::optional<Renderer> r = bench_renderer(state);
    if (!r) return;
    for (auto _ : state) {
        r->set_ground_services(kAllServices);
        glFinish();
    }
}
BENCHMARK(BM_SetGroundServices)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
