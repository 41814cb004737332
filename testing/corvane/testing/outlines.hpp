#pragma once
// Long building outlines for the triangulation's tests and benchmark, in x
// and z (y 0), each simple and deterministic.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "corvane/fdm/vec.hpp"

namespace corvane::test {

// A star of `tips` tips round the origin, its points alternately at radius
// `outer` and `inner`: 2 × tips points, every other one reflex.
inline std::vector<Vec3> star_outline(int tips, double outer, double inner) {
    std::vector<Vec3> p;
    for (int k = 0; k < 2 * tips; ++k) {
        const double a = std::numbers::pi * k / tips;
        const double r = k % 2 == 0 ? outer : inner;
        p.push_back({static_cast<float>(r * std::cos(a)), 0, static_cast<float>(r * std::sin(a))});
    }
    return p;
}

// A comb of `teeth` teeth 2 m wide and 30 m long, 2 m apart, on a 10 m
// back: 4 × teeth + 2 points.
inline std::vector<Vec3> comb_outline(int teeth) {
    std::vector<Vec3> p;
    for (int k = 0; k < teeth; ++k) {
        const auto x = static_cast<float>(4 * k);
        p.insert(p.end(), {{x, 0, 0}, {x + 2, 0, 0}, {x + 2, 0, -30}, {x + 4, 0, -30}});
    }
    p.push_back({static_cast<float>(4 * teeth), 0, 10});
    p.push_back({0, 0, 10});
    return p;
}

// `n` points round a circle of `radius`, each moved in or out by up to
// `jitter` (a fixed pseudo-random sequence).
inline std::vector<Vec3> jagged_circle(int n, double radius, double jitter) {
    std::vector<Vec3> p;
    std::uint32_t x = 2463534242u;
    for (int k = 0; k < n; ++k) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const double a = 2 * std::numbers::pi * k / n;
        const double r = radius + jitter * (static_cast<double>(x % 2001) / 1000.0 - 1.0);
        p.push_back({static_cast<float>(r * std::cos(a)), 0, static_cast<float>(r * std::sin(a))});
    }
    return p;
}

}  // namespace corvane::test
