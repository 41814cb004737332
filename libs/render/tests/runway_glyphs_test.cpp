// Runway designator glyphs: stroke geometry, thickness and the character set.
#include "corvane/render/world/runway_glyphs.hpp"

#include <gtest/gtest.h>

#include <string>

namespace corvane {
namespace {

// Glyph box on the ground: origin at (100, 5, 20), reading northwards (along
// −z) with its width to the east. Glyph point (u, v) is (100 + u, 5.046, 20 − v).
const Vec3 kOrigin{100, 5, 20};
const Vec3 kAlong{0, 0, -1};
const Vec3 kAcross{1, 0, 0};
const Rgba kPaint{0.95f, 0.95f, 0.93f, 1};

struct Rect {
    float u_min, u_max, v_min, v_max;
};

// The rectangle of quad q in glyph coordinates, after checking that its
// corners run (umin, vmin), (umax, vmin), (umax, vmax), (umin, vmax).
Rect quad_rect(const MeshBuilder& m, std::size_t q) {
    const auto u = [&](std::size_t k) { return m.vertices[4 * q + k].position[0] - kOrigin.x; };
    const auto v = [&](std::size_t k) { return kOrigin.z - m.vertices[4 * q + k].position[2]; };
    EXPECT_FLOAT_EQ(u(0), u(3));
    EXPECT_FLOAT_EQ(u(1), u(2));
    EXPECT_FLOAT_EQ(v(0), v(1));
    EXPECT_FLOAT_EQ(v(2), v(3));
    for (std::size_t k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(m.vertices[4 * q + k].position[1], 5.046f);
    return {u(0), u(1), v(0), v(2)};
}

void expect_rect(const Rect& r, const Rect& want, const std::string& what) {
    EXPECT_NEAR(r.u_min, want.u_min, 1e-4f) << what;
    EXPECT_NEAR(r.u_max, want.u_max, 1e-4f) << what;
    EXPECT_NEAR(r.v_min, want.v_min, 1e-4f) << what;
    EXPECT_NEAR(r.v_max, want.v_max, 1e-4f) << what;
}

TEST(RunwayDesignatorGlyph, StrokesFollowTheThicknessRule) {
    // W 6.3, H 13.23: t = 0.22 W = 1.386.
    MeshBuilder one;
    runway_designator_glyph(one, kPaint, U'1', kOrigin, kAlong, kAcross, 6.3f, 13.23f);
    ASSERT_EQ(one.vertices.size(), 8u);
    expect_rect(quad_rect(one, 0), {2.457f, 3.843f, 0.0f, 13.23f}, "stem");
    expect_rect(quad_rect(one, 1), {1.575f, 4.725f, 0.0f, 1.386f}, "foot");
    EXPECT_EQ(one.vertices[0].color, kPaint);

    // W 3: the 0.7 m floor.
    MeshBuilder zero;
    runway_designator_glyph(zero, kPaint, U'0', kOrigin, kAlong, kAcross, 3.0f, 9.0f);
    expect_rect(quad_rect(zero, 0), {0.0f, 3.0f, 0.0f, 0.7f}, "bottom bar");
    expect_rect(quad_rect(zero, 3), {2.3f, 3.0f, 0.0f, 9.0f}, "right full");

    // 'R' has a block leg instead of a diagonal; '4' its left stroke only
    // over the upper half.
    MeshBuilder r;
    runway_designator_glyph(r, kPaint, U'R', kOrigin, kAlong, kAcross, 4.0f, 9.0f);
    ASSERT_EQ(r.vertices.size(), 20u);
    expect_rect(quad_rect(r, 4), {2.6f, 4.0f, 0.0f, 4.5f}, "leg");
    expect_rect(quad_rect(r, 3), {0.0f, 4.0f, 4.5f - 0.44f, 4.5f + 0.44f}, "middle bar");
    MeshBuilder four;
    runway_designator_glyph(four, kPaint, U'4', kOrigin, kAlong, kAcross, 4.0f, 9.0f);
    expect_rect(quad_rect(four, 0), {0.0f, 0.88f, 4.5f, 9.0f}, "left upper");
}

TEST(RunwayDesignatorGlyph, CharacterSetAndQuadCounts) {
    const struct {
        char32_t c;
        std::size_t quads;
    } cases[] = {
        {U'0', 4}, {U'1', 2}, {U'2', 5}, {U'3', 4}, {U'4', 3}, {U'5', 5}, {U'6', 5}, {U'7', 2},
        {U'8', 5}, {U'9', 5}, {U'C', 3}, {U'L', 2}, {U'R', 5},
        // Nothing for anything else: the caller's slot stays empty.
        {U'A', 0}, {U'H', 0}, {U'W', 0}, {U':', 0}, {U' ', 0}, {U'l', 0}, {U'c', 0}, {U'r', 0},
        {U'\0', 0}, {U'\u00d8', 0}, {char32_t{0x10FFFF}, 0},
    };
    for (const auto& c : cases) {
        MeshBuilder m;
        m.push_quad({}, {}, {}, {}, kPaint);  // something before
        runway_designator_glyph(m, kPaint, c.c, kOrigin, kAlong, kAcross, 6.3f, 13.23f);
        EXPECT_EQ(m.vertices.size(), 4 + 4 * c.quads) << static_cast<std::uint32_t>(c.c);
        EXPECT_EQ(m.indices.size(), 6 + 6 * c.quads) << static_cast<std::uint32_t>(c.c);
    }
}

}  // namespace
}  // namespace corvane
