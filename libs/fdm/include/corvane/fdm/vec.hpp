#pragma once
// Small single-precision vector and quaternion types of the flight model.
//
// Every operation is written out in 32-bit float arithmetic in a fixed order,
// so results are the same on every machine (the build disables FMA
// contraction). A quaternion (x, y, z, w) turns body axes into world axes:
//   v' = v (w² − |u|²) + 2 (u · v) u + 2 w (u × v),  u = (x, y, z).
#include <cmath>

namespace corvane {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3& operator+=(const Vec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(const Vec3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    friend constexpr bool operator==(const Vec3&, const Vec3&) = default;
};

constexpr Vec3 operator+(Vec3 a, const Vec3& b) { return a += b; }
constexpr Vec3 operator-(Vec3 a, const Vec3& b) { return a -= b; }
constexpr Vec3 operator-(const Vec3& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vec3 operator*(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator*(float s, const Vec3& a) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator/(const Vec3& a, float s) { return {a.x / s, a.y / s, a.z / s}; }

constexpr float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(const Vec3& a) { return std::sqrt(dot(a, a)); }
// Unit vector along `a`, or zero when `a` has no finite, non-zero length.
inline Vec3 normalize_or_zero(const Vec3& a) {
    const float len = length(a);
    if (!(len > 0.0f) || !std::isfinite(len)) return {};
    return a / len;
}
inline bool is_finite(const Vec3& a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
    friend constexpr bool operator==(const Quat&, const Quat&) = default;
};

// Hamilton product a ⊗ b.
constexpr Quat operator*(const Quat& a, const Quat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
constexpr Quat conjugate(const Quat& q) { return {-q.x, -q.y, -q.z, q.w}; }
inline float length(const Quat& q) { return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w); }
inline bool is_finite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Rotations by `angle_rad` about the local +x, +y and +z axes (Qx, Qy, Qz).
// Attitudes given as yaw, pitch and roll compose as Qy ⊗ Qx ⊗ Qz; a nose on
// the heading h (clockwise from north) is Qy(−h).
inline Quat quat_about_x(float angle_rad) {
    const float h = 0.5f * angle_rad;
    return Quat{std::sin(h), 0.0f, 0.0f, std::cos(h)};
}
inline Quat quat_about_y(float angle_rad) {
    const float h = 0.5f * angle_rad;
    return Quat{0.0f, std::sin(h), 0.0f, std::cos(h)};
}
inline Quat quat_about_z(float angle_rad) {
    const float h = 0.5f * angle_rad;
    return Quat{0.0f, 0.0f, std::sin(h), std::cos(h)};
}

// Body vector `v` in world axes.
constexpr Vec3 rotate(const Quat& q, const Vec3& v) {
    const Vec3 u{q.x, q.y, q.z};
    const float s = q.w * q.w - dot(u, u);
    return v * s + u * (2.0f * dot(u, v)) + cross(u, v) * (2.0f * q.w);
}
// The world y component (up) of body vector `v`: rotate(q, v).y, the same
// number, without the other two components.
constexpr float rotate_y(const Quat& q, const Vec3& v) {
    const Vec3 u{q.x, q.y, q.z};
    const float s = q.w * q.w - dot(u, u);
    return v.y * s + u.y * (2.0f * dot(u, v)) + (u.z * v.x - u.x * v.z) * (2.0f * q.w);
}
// World vector `v` in body axes (rotation by the conjugate).
constexpr Vec3 rotate_inverse(const Quat& q, const Vec3& v) { return rotate(conjugate(q), v); }

}  // namespace corvane
