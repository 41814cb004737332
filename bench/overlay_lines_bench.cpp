// The overlay light builders of one live night frame (PAPI and runway lights,
// approach lights, beacon sweep, carrier lights, rain) at a three-runway
// airport with pavements and four beacons, precipitation 1.0, appending into
// a line list whose storage is reused from frame to frame. Goal: at most
// 0.25 ms per frame. Also the road lights of a capture over many segments.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "corvane/fdm/scene_world.hpp"
#include "corvane/render/world/world_lights.hpp"

using namespace corvane;

namespace {

SceneRunway runway(Vec3 e1, float heading_rad, float length_m, float width_m) {
    SceneRunway r;
    r.end_1 = e1;
    r.end_2 = e1 + Vec3{std::sin(heading_rad) * length_m, 0.0f, -std::cos(heading_rad) * length_m};
    r.width_m = width_m;
    r.length_m = length_m;
    return r;
}

// Three runways (3600, 2900 and 2500 m), aprons and taxiways as pavement
// outlines with points every 12 m (enough for the full 260 blue lights), and
// four beacons.
SceneWorld night_airport() {
    SceneWorld w;
    w.runways.push_back(runway({0.0f, 0.0f, 0.0f}, 0.0f, 3600.0f, 45.0f));
    w.runways.push_back(runway({400.0f, 0.0f, 200.0f}, 0.0f, 2900.0f, 45.0f));
    w.runways.push_back(runway({-300.0f, 0.0f, -500.0f}, 1.2f, 2500.0f, 30.0f));
    for (int p = 0; p < 24; ++p) {
        ScenePavement pav;
        const float cx = -600.0f + 60.0f * static_cast<float>(p);
        for (int i = 0; i < 60; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 60.0f;
            pav.points.push_back({cx + 115.0f * std::cos(a), 0.0f, -1800.0f + 115.0f * std::sin(a)});
        }
        w.pavements.push_back(std::move(pav));
    }
    for (int b = 0; b < 4; ++b) w.beacons.push_back({{200.0f * static_cast<float>(b), 0.0f, -900.0f}, 1});
    return w;
}

void BM_NightFrameLiveLights(benchmark::State& state) {
    const SceneWorld world = night_airport();
    const Vec3 eye{10.0f, 160.0f, 2800.0f};  // on final to the first runway
    const Vec3 forward{0.0f, -0.05f, -0.9987492f};
    std::vector<DebugLine> lines;
    float t = 100.0f;
    for (auto _ : state) {
        lines.clear();
        push_papi_lights(lines, world, eye, 22.0f);
        push_approach_lights(lines, world, eye, 22.0f, t);
        push_beacon_sweep(lines, world, 22.0f, t);
        push_carrier_lights(lines, eye, 22.0f, 0.0f);
        push_rain_streaks(lines, eye, forward, 1.0f, 9.0f, t);
        benchmark::DoNotOptimize(lines.data());
        t += 1.0f / 60.0f;
    }
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_NightFrameLiveLights)->Unit(benchmark::kMicrosecond);

// A capture's road lights: a grid of 100 m road pieces, most within range.
void BM_RoadLights(benchmark::State& state) {
    std::vector<RoadSegment> roads;
    const int side = static_cast<int>(state.range(0));
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            const Vec3 a{-3000.0f + 100.0f * static_cast<float>(j), 0.0f, -3000.0f + 100.0f * static_cast<float>(i)};
            roads.push_back({a, a + Vec3{100.0f, 0.0f, 0.0f}});
        }
    }
    std::vector<DebugLine> lines;
    float t = 0.0f;
    for (auto _ : state) {
        lines.clear();
        push_road_lights(lines, roads, {0.0f, 300.0f, 0.0f}, 21.0f, t);
        benchmark::DoNotOptimize(lines.data());
        t += 1.0f / 60.0f;
    }
    state.counters["segments"] = static_cast<double>(roads.size());
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_RoadLights)->Arg(60)->ArgNames({"side"})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
