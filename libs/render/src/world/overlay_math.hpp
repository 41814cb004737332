#pragma once
// Small 32-bit helpers shared by the overlay line builders.
#include <cmath>

#include "corvane/fdm/vec.hpp"

namespace corvane::overlay {

// Fractional part keeping the sign of x: x − trunc(x), in −1 .. 1.
inline float frac(float x) { return x - std::trunc(x); }

// Distance in the x-z plane.
inline float horizontal_distance(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

inline float distance(const Vec3& a, const Vec3& b) { return length(a - b); }

// Point a fraction l of the way from a to b, written l·b + (1 − l)·a.
inline Vec3 blend(const Vec3& a, const Vec3& b, float l) { return b * l + a * (1.0f - l); }

}  // namespace corvane::overlay
