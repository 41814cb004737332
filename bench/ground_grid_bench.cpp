// The ground grid as the frame pays for it while flying: build_ground_grid
// (19,881 terrain queries, radius 16000 m) on a world holding two terrain
// tiles and two runways, centred so that the grid straddles the tiles'
// common edge; and Renderer::recenter_ground_grid, which adds the upload of
// the two buffers. It runs inside a frame at most once per 4 km of flight or
// per added tile. BM_CutGroundUnderRunways: the ground left out under two
// crossing runways on flat ground, which a recentring adds when the runways
// hide the ground (area_left_out_m2: the ground no longer drawn).
//
// The "allocations" counter is the number of heap allocations per grid
// build (counted by this program's operator new): the builder's two lists,
// reserved once, and nothing else.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "corvane/fdm/scene_world.hpp"
#include "corvane/render/renderer.hpp"
#include "corvane/render/world/airport_world.hpp"
#include "corvane/render/world/ground_cover.hpp"
#include "corvane/render/world/ground_grid.hpp"

#include "bench_gpu.hpp"

namespace {

std::atomic<std::size_t> g_allocations{0};

}  // namespace

// GCC takes the malloc/free pair of a replaced operator new and delete for
// a mismatch once both are inlined; they are this program's own pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace corvane;

// A 1° tile with a 121 × 121 raster of rolling hills (0 to about 600 m).
DsfTile hills_tile(int south, int west) {
    DsfTile t;
    t.south = south;
    t.north = south + 1;
    t.west = west;
    t.east = west + 1;
    DsfRaster r;
    r.width = 121;
    r.height = 121;
    r.samples.resize(std::size_t{r.width} * r.height);
    for (std::uint32_t row = 0; row < r.height; ++row) {
        for (std::uint32_t col = 0; col < r.width; ++col) {
            const float u = static_cast<float>(col) + static_cast<float>(west) * 120.0f;
            const float v = static_cast<float>(row);
            r.samples[row * r.width + col] = 300.0f + 150.0f * std::sin(u * 0.21f) + 150.0f * std::cos(v * 0.17f);
        }
    }
    t.raster = std::move(r);
    return t;
}

// The world: origin at (47.5, −122.1), 0.1° west of the edge between tiles
// (47, −123) and (47, −122), field elevation 130 m, two crossing runways.
SceneWorld two_tile_world() {
    SceneWorld w;
    w.origin_lat = 47.5;
    w.origin_lon = -122.1;
    w.field_elevation_m = 130.0f;
    SceneRunway a;
    a.end_1 = {0, 0, 0};
    a.end_2 = {0, 0, 3000};
    SceneRunway b;
    b.end_1 = {-1200, 0, 600};
    b.end_2 = {1000, 0, 2100};
    w.runways = {a, b};
    w.insert_tile(47, -123, hills_tile(47, -123));
    w.insert_tile(47, -122, hills_tile(47, -122));
    return w;
}

void BM_BuildGroundGrid(benchmark::State& state) {
    const SceneWorld world = two_tile_world();
    const std::size_t before = g_allocations.load();
    for (auto _ : state) {
        MeshBuilder grid = build_ground_grid(world, 2000.0f, -1000.0f, kRecentredGroundRadiusM, true);
        benchmark::DoNotOptimize(grid.vertices.data());
        benchmark::ClobberMemory();
    }
    const std::size_t allocations = g_allocations.load() - before;
    state.counters["allocations"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["terrain_queries"] = kGroundGridVertices;
}
BENCHMARK(BM_BuildGroundGrid)->Unit(benchmark::kMillisecond);

// The ground left out under two crossing runways lying on flat ground
// (cut_ground_under on a grid of radius 16000 m): what a recentring adds
// to the grid build when the runways hide the ground under them.
void BM_CutGroundUnderRunways(benchmark::State& state) {
    SceneWorld world = two_tile_world();
    world.tiles.clear();
    DsfTile flat = hills_tile(47, -123);
    std::fill(flat.raster->samples.begin(), flat.raster->samples.end(), 130.0f);
    world.insert_tile(47, -123, flat);
    for (SceneRunway& rw : world.runways) {
        rw.end_1.y = world.terrain_height(rw.end_1.x, rw.end_1.z);
        rw.end_2.y = world.terrain_height(rw.end_2.x, rw.end_2.z);
        rw.width_m = 45.0f;
    }
    const MeshBuilder grid = build_ground_grid(world, 500.0f, 1000.0f, kRecentredGroundRadiusM, true);
    const std::vector<GroundCover> covers = runway_covers(world);
    // The ground's area in x-z, m².
    const auto area = [](const MeshBuilder& m) {
        double sum = 0.0;
        for (std::size_t k = 0; k + 2 < m.indices.size(); k += 3) {
            const auto& a = m.vertices[m.indices[k]].position;
            const auto& b = m.vertices[m.indices[k + 1]].position;
            const auto& c = m.vertices[m.indices[k + 2]].position;
            sum += std::fabs((b[0] - a[0]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[0] - a[0])) / 2.0;
        }
        return sum;
    };
    double left = 0.0;
    for (auto _ : state) {
        const CutGround cut = cut_ground_under(grid, covers);
        benchmark::DoNotOptimize(cut.mesh.indices.data());
        state.PauseTiming();
        if (left == 0.0) left = area(grid) - area(cut.mesh);
        state.ResumeTiming();
    }
    state.counters["area_left_out_m2"] = left;
}
BENCHMARK(BM_CutGroundUnderRunways)->Unit(benchmark::kMillisecond);

// The grid build plus the upload of its buffers, finished on the GPU.
void BM_RecenterGroundGrid(benchmark::State& state) {
    auto renderer = bench::bench_offscreen_renderer(state, 64, 36);
    if (!renderer) return;
    const SceneWorld world = two_tile_world();
    renderer->recenter_ground_grid(world, 0.0f, 0.0f);  // no world meshes yet: centre only
    MeshBuilder stand_in;
    stand_in.push_quad({}, {}, {}, {}, {1, 1, 1, 1});
    renderer->world_meshes.push_back(upload_mesh(stand_in, renderer->default_material, false));
    bool east = false;
    for (auto _ : state) {
        east = !east;  // to and fro over the tiles' edge
        renderer->recenter_ground_grid(world, east ? 4000.0f : 0.0f, -1000.0f);
        glFinish();
    }
}
BENCHMARK(BM_RecenterGroundGrid)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
