/*
 * Builds and combines 4x4 float matrices for moving points between spaces and projecting them.
 * Matrices are stored column by column, so the element at a row and column sits at index column *
 * 4 + row, and vectors are columns multiplied from the right. View space looks down negative z,
 * and both projections map depth to 0 at the near plane and 1 at the far plane. The functions keep
 * no state of their own; the view builder alone carries some between calls, in an object its
 * caller owns.
 */
#include "corvane/gpu/mat4.hpp"

#include <cmath>

namespace corvane {

// The product applies b first and then a, so a projection goes on the left of a view. The result
// is built in a separate matrix and returned by value, so r = mat4_mul(r, x) works.
Mat4 mat4_mul(const Mat4& a, const Mat4& b) {
    Mat4 r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[c * 4 + k];
            r[c * 4 + row] = sum;
        }
    return r;
}

Vec4 mat4_transform(const Mat4& m, const Vec4& v) {
    Vec4 r{};
    for (int row = 0; row < 4; ++row)
        r[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
    return r;
}

Mat4 mat4_translation(const Vec3& t) {
    Mat4 m = kIdentityMat4;
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
    return m;
}

// The columns are the images of the three unit axes under q, which makes the matrix agree with
// rotate() by construction.
Mat4 mat4_rotation(const Quat& q) {
    const Vec3 x = rotate(q, Vec3{1.0f, 0.0f, 0.0f});
    const Vec3 y = rotate(q, Vec3{0.0f, 1.0f, 0.0f});
    const Vec3 z = rotate(q, Vec3{0.0f, 0.0f, 1.0f});
    return {x.x, x.y, x.z, 0.0f, y.x, y.y, y.z, 0.0f, z.x, z.y, z.z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
}

// Rodrigues' formula, for an axis of length 1; another length would scale and skew the result. A
// quarter turn about z has c = 0, s = 1, k = 1, so the first column becomes (0, 1, 0): x turns
// towards y.
Mat4 mat4_axis_angle(const Vec3& axis, float angle_rad) {
    const float c = std::cos(angle_rad);
    const float s = std::sin(angle_rad);
    const float k = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    return {c + x * x * k,     x * y * k + z * s, x * z * k - y * s, 0.0f,
            x * y * k - z * s, c + y * y * k,     y * z * k + x * s, 0.0f,
            x * z * k + y * s, y * z * k - x * s, c + z * z * k,     0.0f,
            0.0f,              0.0f,              0.0f,              1.0f};
}

// The fourth component is dropped without a divide, which suits affine matrices. A perspective
// result needs mat4_transform() and a division by its w.
Vec3 mat4_transform_point(const Mat4& m, const Vec3& p) {
    const Vec4 r = mat4_transform(m, {p.x, p.y, p.z, 1.0f});
    return {r[0], r[1], r[2]};
}

Mat4 invert_mat4(const Mat4& m) {
    // Cofactors of the transpose (the adjugate), written out.
    Mat4 inv{};
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];

    // The first row of the adjugate times the first column of m gives the determinant, reusing the
    // cofactors above. It must not be zero: a singular matrix has no inverse and the division
    // yields infinities or NaN.
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    const float inv_det = 1.0f / det;
    for (float& v : inv) v *= inv_det;
    return inv;
}

// Needs 0 < near_m < far_m. With near 1 and far 101, r is -1.01: z = -1 gives depth 0, and z =
// -101 gives 101, which divided by w = 101 is 1.
Mat4 perspective_rh_zo(float fov_y_rad, float aspect, float near_m, float far_m) {
    const float f = 1.0f / std::tan(fov_y_rad / 2.0f);
    const float r = far_m / (near_m - far_m);
    Mat4 m{};
    m[0] = f / aspect;
    m[5] = f;
    m[10] = r;
    // Puts -z into w, so the later divide shrinks things with distance in front of the eye.
    m[11] = -1.0f;
    m[14] = near_m * r;
    return m;
}

// The visible square runs from -half to half on both axes. w stays 1, so depth is linear: with
// near 1 and far 11, z = -11 gives 1.1 - 0.1 = 1.
Mat4 orthographic_rh_zo(float half, float near_m, float far_m) {
    const float k = 1.0f / (near_m - far_m);
    Mat4 m{};
    m[0] = 1.0f / half;
    m[5] = 1.0f / half;
    m[10] = k;
    m[14] = k * near_m;
    m[15] = 1.0f;
    return m;
}

namespace {

// Within this horizontal length a unit forward vector counts as vertical.
constexpr float kVerticalTolerance = 1e-6f;

}  // namespace

// The matrix is built from memory, not directly from the arguments, so memory must start with a
// usable eye and forward in case the first view is degenerate. Views that should not influence
// each other need separate memories.
Mat4 look_at_guarded(const Vec3& eye, const Vec3& target, ViewMemory& memory, const Vec3& up) {
    // A good view replaces the memory; otherwise the last forward direction
    // is kept, from the new eye when that one is usable.
    const Vec3 forward = normalize_or_zero(target - eye);
    if (is_finite(eye) && forward != Vec3{}) {
        memory.eye = eye;
        memory.forward = forward;
    } else if (is_finite(eye)) {
        memory.eye = eye;
    }
    const Vec3& e = memory.eye;
    const Vec3& f = memory.forward;

    // Along the given up (straight up or down for the world's up), or an up
    // that is not a number: north goes up. For a unit up the side's length
    // is the sine of the angle between the view and the up.
    const Vec3 side = cross(f, up);
    // The negated comparison also catches a NaN length, which a plain "<" would let through.
    // Looking straight down, f = (0, -1, 0) gives s = (1, 0, 0) and then u = (0, 0, -1).
    const Vec3 s = !(length(side) >= kVerticalTolerance) ? normalize_or_zero(cross(f, Vec3{0.0f, 0.0f, -1.0f}))
                                                     : normalize_or_zero(side);
    // Recomputed at right angles to both s and f, since the given up may lean towards the view
    // direction.
    const Vec3 u = cross(s, f);

    Mat4 m{};
    m[0] = s.x;
    m[4] = s.y;
    m[8] = s.z;
    m[1] = u.x;
    m[5] = u.y;
    m[9] = u.z;
    m[2] = -f.x;
    m[6] = -f.y;
    m[10] = -f.z;
    // The translation is the rotated eye negated, so the eye lands on the origin; the third term
    // is positive because that row already holds -f.
    m[12] = -dot(s, e);
    m[13] = -dot(u, e);
    m[14] = dot(f, e);
    m[15] = 1.0f;
    return m;
}

}  // namespace corvane
