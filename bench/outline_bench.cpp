// Roofs of long building outlines, as a scenery file may give them (it sets
// no cap on the points of a facade): triangulate_outline on outlines of
// 2,000 (the baseline), 16,000 and 32,000 points. Goal: 32,000 points
// within 50 ms; time growing with the points, not their square (16 times
// the baseline at 32,000 points).
// Shapes: 0 a star (every other corner reflex), 1 a comb (long teeth),
// 2 a jagged circle (random radii).
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include <benchmark/benchmark.h>

#include "corvane/render/world/mesh_builder.hpp"

namespace {

using namespace corvane;

std::vector<Vec3> outline(int shape, int points) {
    std::vector<Vec3> p;
    if (shape == 0) {
        for (int k = 0; k < points; ++k) {
            const double a = 2 * std::numbers::pi * k / points;
            const double r = k % 2 == 0 ? 400.0 : 380.0;
            p.push_back({static_cast<float>(r * std::cos(a)), 0, static_cast<float>(r * std::sin(a))});
        }
    } else if (shape == 1) {
        const int teeth = (points - 2) / 4;
        for (int k = 0; k < teeth; ++k) {
            const auto x = static_cast<float>(4 * k);
            p.insert(p.end(), {{x, 0, 0}, {x + 2, 0, 0}, {x + 2, 0, -30}, {x + 4, 0, -30}});
        }
        p.push_back({static_cast<float>(4 * teeth), 0, 10});
        p.push_back({0, 0, 10});
    } else {
        // Points about 0.6 m apart round a circle, each up to 1 m in or out.
        const double radius = points * 0.6 / (2 * std::numbers::pi);
        std::uint32_t x = 2463534242u;
        for (int k = 0; k < points; ++k) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            const double a = 2 * std::numbers::pi * k / points;
            const double r = radius + static_cast<double>(x % 2001) / 1000.0 - 1.0;
            p.push_back({static_cast<float>(r * std::cos(a)), 0, static_cast<float>(r * std::sin(a))});
        }
    }
    return p;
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
