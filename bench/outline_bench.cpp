// Roofs of long building outlines, as a scenery file may give them (it sets
// no cap on the points of a facade): triangulate_outline on outlines of
// 2,000 (the baseline), 16,000 and 32,000 points. Goal: 32,000 points
// within 50 ms; time growing with the points, not their square (16 times
// the baseline at 32,000 points).
// Shapes: 0 a star (every other corner reflex), 1 a comb (long teeth),
// 2 a jagged circle (random radii).
#include <cstdint>
#include <numbers>
#include <vector>

#include <benchmark/benchmark.h>

#include "corvane/render/world/mesh_builder.hpp"
#include "corvane/testing/outlines.hpp"

namespace {

using namespace corvane;

std::vector<Vec3> outline(int shape, int points) {
    switch (shape) {
        case 0: return test::star_outline(points / 2, 400.0, 380.0);
        case 1: return test::comb_outline((points - 2) / 4);
        default: return test::jagged_circle(points, points * 0.6 / (2 * std::numbers::pi), 1.0);  // 0.6 m apart
    }
}

void BM_TriangulateOutline(benchmark::State& state) {
    const std::vector<Vec3> points = outline(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<std::uint32_t> out;
    for (auto _ : state) {
        out.clear();
        append_outline_triangles(points, 0, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["points"] = static_cast<double>(points.size());
}

BENCHMARK(BM_TriangulateOutline)
    ->ArgNames({"shape", "points"})
    ->ArgsProduct({{0, 1, 2}, {2000, 16000, 32000}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
