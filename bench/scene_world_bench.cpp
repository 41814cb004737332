// Queries of the airport scene world: terrain height (asked several times a
// frame and 19,881 times per ground-grid build) and taxi routes between local
// points on a large taxi network.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "corvane/fdm/scene_world.hpp"
#include "corvane/testing/demo_world.hpp"

using namespace corvane;

namespace {

// The demo KSEA with its terrain tile, as the application builds it.
const SceneWorld& demo_world() {
    static const SceneWorld world = [] {
        auto w = test::load_demo_ksea_world();
        if (!w) {
            std::fprintf(stderr, "demo KSEA or its terrain tile not found\n");
            std::exit(1);
        }
        return std::move(*w);
    }();
    return world;
}

// One ground-grid build's worth of queries: 141 × 141 points over ±16 km.
void BM_TerrainHeightGroundGrid(benchmark::State& state) {
    const SceneWorld& w = demo_world();
    constexpr int kSide = 141;
    constexpr float kStep = 32000.0f / (kSide - 1);
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < kSide; ++i) {
            for (int j = 0; j < kSide; ++j) {
                sum += w.terrain_height(-16000.0f + kStep * static_cast<float>(j), -16000.0f + kStep * static_cast<float>(i));
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_TerrainHeightGroundGrid)->Unit(benchmark::kMicrosecond);

// A single query on a runway and one in open terrain.
void BM_TerrainHeightPoint(benchmark::State& state) {
    const SceneWorld& w = demo_world();
    const float x = state.range(0) == 0 ? w.runways[0].center.x : 12000.0f;
    const float z = w.runways[0].center.z;
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.terrain_height(x, z));
    }
}
BENCHMARK(BM_TerrainHeightPoint)->Arg(0)->Arg(1)->ArgNames({"open"});

// A square grid taxi network of side × side nodes (every fourth east edge a
// runway edge), routed corner to corner from local points.
SceneWorld grid_world(int side) {
    AptAirport ap;
    ap.icao = "GRID";
    ap.runways.push_back({"09", "27", 47.0, -122.0, 47.0, -121.98, 45.0f, 1});
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            ap.taxi_nodes.push_back({"both", "", 47.0 + r * 0.0005, -122.0 + c * 0.0007, r * side + c});
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            const int id = r * side + c;
            if (c + 1 < side) ap.taxi_edges.push_back({"E", id, id + 1, false, (id % 4) == 0});
            if (r + 1 < side) ap.taxi_edges.push_back({"N", id, id + side, false, false});
        }
    return SceneWorld::build(ap);
}

void BM_SceneTaxiRoute(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const SceneWorld w = grid_world(side);
    const Vec3 from = w.geo_to_local(47.0, -122.0);
    const Vec3 to = w.geo_to_local(47.0 + (side - 1) * 0.0005, -122.0 + (side - 1) * 0.0007);
    for (auto _ : state) {
        auto route = w.taxi_route(from, to);
        if (!route) {
            state.SkipWithError("no route");
            return;
        }
        benchmark::DoNotOptimize(route->local_points.data());
    }
    state.counters["nodes"] = static_cast<double>(side * side);
}
BENCHMARK(BM_SceneTaxiRoute)->Arg(40)->Arg(60)->Arg(80)->ArgNames({"side"})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
