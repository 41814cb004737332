#pragma once
// 4 × 4 single-precision matrices for the renderer and the picking code:
// column-major (element [column × 4 + row]), right-handed, clip depth 0..1.
// Plain data and pure functions, no GL header.
#include <array>

#include "corvane/fdm/vec.hpp"

namespace corvane {

using Mat4 = std::array<float, 16>;
// A 4-component float vector in a uniform (x, y, z, w).
using Vec4 = std::array<float, 4>;

inline constexpr Mat4 kIdentityMat4 = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                       0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

// a × b (b applied first).
Mat4 mat4_mul(const Mat4& a, const Mat4& b);
// m × v.
Vec4 mat4_transform(const Mat4& m, const Vec4& v);
// Row r of the column-major `m`, as a plane over (x, y, z, 1).
inline Vec4 mat4_row(const Mat4& m, int r) { return Vec4{m[r], m[4 + r], m[8 + r], m[12 + r]}; }

// Translation by `t`.
Mat4 mat4_translation(const Vec3& t);
// Rotation by the quaternion `q` as the rotate() of vec.hpp turns vectors
// (no renormalisation): column i is rotate(q, axis i).
Mat4 mat4_rotation(const Quat& q);
// Right-handed rotation by `angle_rad` about the unit vector `axis`
// (Rodrigues form).
Mat4 mat4_axis_angle(const Vec3& axis, float angle_rad);
// The point (w = 1) `p` transformed by `m`, w dropped (affine `m`).
Vec3 mat4_transform_point(const Mat4& m, const Vec3& p);

// The inverse as the adjugate over the determinant. No test for a singular
// matrix: the view-projection matrices it serves are always invertible
// (a singular one gives non-finite elements, never a trap).
Mat4 invert_mat4(const Mat4& m);

// Right-handed perspective with depth 0..1: vertical field of view in
// radians, width / height, near and far planes in metres.
Mat4 perspective_rh_zo(float fov_y_rad, float aspect, float near_m, float far_m);
// Right-handed orthographic with depth 0..1 over the square −half..half.
Mat4 orthographic_rh_zo(float half, float near_m, float far_m);

// The last good view of a camera: its eye and unit forward direction. Before
// any good view the camera looks from the origin towards −z.
struct ViewMemory {
    Vec3 eye;
    Vec3 forward{0.0f, 0.0f, -1.0f};
};

// The world's up: the up of every view that does not bank with the aircraft.
inline constexpr Vec3 kWorldUp{0.0f, 1.0f, 0.0f};

// The view matrix looking from `eye` towards `target` with the unit vector
// `up` towards the top of the picture, never holding NaN:
//  - when the view is within 1e-6 of parallel to `up` (or `up` is zero or
//    not a number),
//    up becomes (0, 0, −1), so north is at the top of the picture;
//  - when |target − eye| is 0 or not finite, the forward direction of
//    `memory` is kept (and its eye, when `eye` is not finite either).
// A good view is stored in `memory` for the next call. The frame camera and
// cockpit picking both look through this function.
Mat4 look_at_guarded(const Vec3& eye, const Vec3& target, ViewMemory& memory, const Vec3& up = kWorldUp);

}  // namespace corvane
