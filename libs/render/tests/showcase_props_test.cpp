// Showcase props (balloons, ferry, orbiter, bird flock, vapour cone, sling
// load) as built on the CPU.
#include "corvane/render/world/showcase_props.hpp"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "mesh_probe.hpp"

namespace corvane {
namespace {

using test::box_bounds;
using test::expect_vec_near;
using test::nrm;
using test::pos;

constexpr Rgba kRed{0.9f, 0.1f, 0.1f, 1.0f};
constexpr float kPi = std::numbers::pi_v<float>;

MeshBuilder one(PropKind kind, float heading = 0.0f, Vec3 at = {}, Rgba color = kRed) {
    const PropPlacement p{at, heading, color, kind};
    return build_props({&p, 1});
}

TEST(ShowcaseProps, EachKindBuildsItsCounts) {
    struct Row {
        PropKind kind;
        std::size_t vertices, indices;
    };
    const Row rows[] = {
        {PropKind::Balloon, 144, 216},  {PropKind::Ferry, 96, 144},      {PropKind::BirdFlock, 72, 216},
        {PropKind::Shuttle, 216, 324},  {PropKind::VaporCone, 30, 168}, {PropKind::SlingLoad, 72, 108},
        {static_cast<PropKind>(9), 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.kind));
        const MeshBuilder m = one(row.kind, 0.3f, {1, 2, 3});
        EXPECT_EQ(m.vertices.size(), row.vertices);
        EXPECT_EQ(m.indices.size(), row.indices);
        // A heading that is not a number never fails: the same counts.
        EXPECT_EQ(one(row.kind, std::numeric_limits<float>::quiet_NaN()).vertices.size(), row.vertices);
    }
    EXPECT_TRUE(build_props({}).vertices.empty());
}

TEST(ShowcaseProps, BoxesSitWhereTheKindPutsThem) {
    // Balloon envelope: y 8.5 … 19.5, x −7.5 … 7.5, in the prop's colour.
    const MeshBuilder balloon = one(PropKind::Balloon);
    const test::BoxBounds envelope = box_bounds(balloon, 0);
    EXPECT_NEAR(envelope.min.y, 8.5f, 1e-5f);
    EXPECT_NEAR(envelope.max.y, 19.5f, 1e-5f);
    EXPECT_NEAR(envelope.min.x, -7.5f, 1e-5f);
    EXPECT_NEAR(envelope.max.x, 7.5f, 1e-5f);
    EXPECT_EQ(balloon.vertices[0].color, kRed);
    EXPECT_NEAR(box_bounds(balloon, 5).min.y, -1.1f, 1e-5f);  // the basket's floor
    EXPECT_NEAR(box_bounds(balloon, 1).max.y, 23.3f, 1e-5f);  // the crown

    // Ferry hull: along z, along x at a quarter turn.
    const test::BoxBounds hull = box_bounds(one(PropKind::Ferry), 0);
    EXPECT_NEAR(hull.min.z, -48.0f, 1e-4f);
    EXPECT_NEAR(hull.max.z, 48.0f, 1e-4f);
    const test::BoxBounds turned = box_bounds(one(PropKind::Ferry, kPi / 2), 0);
    EXPECT_NEAR(turned.min.x, -48.0f, 1e-3f);
    EXPECT_NEAR(turned.max.x, 48.0f, 1e-3f);
    EXPECT_NEAR(turned.max.z, 11.0f, 1e-3f);

    // The orbiter turns as a whole: its dark nose ahead, behind at π.
    const Vec3 p{10, 50, -20};
    expect_vec_near(box_bounds(one(PropKind::Shuttle, 0, p), 2).centre(), p + Vec3{0, 0.7f, -16.8f});
    expect_vec_near(box_bounds(one(PropKind::Shuttle, kPi, p), 2).centre(), p + Vec3{0, 0.7f, 16.8f});

    // Sling load: an orange box between two dark plates whose faces lie
    // 1.08 m and 1.28 m from P.
    const Rgba orange{0.8f, 0.5f, 0.1f, 1.0f};
    const MeshBuilder sling = one(PropKind::SlingLoad, 0, p, orange);
    EXPECT_EQ(sling.vertices[0].color, orange);
    EXPECT_EQ(sling.vertices[24].color, (Rgba{0.18f, 0.2f, 0.22f, 1.0f}));
    EXPECT_NEAR(box_bounds(sling, 1).min.y - p.y, 1.08f, 1e-5f);
    EXPECT_NEAR(box_bounds(sling, 1).max.y - p.y, 1.28f, 1e-5f);
    EXPECT_NEAR(box_bounds(sling, 2).max.y - p.y, -1.08f, 1e-5f);
    EXPECT_NEAR(box_bounds(sling, 2).min.y - p.y, -1.28f, 1e-5f);
}

TEST(ShowcaseProps, FlockAndConeGeometry) {
    // The flock is push_bird_flock with 18 birds and the heading as phase.
    const Vec3 c{0, 300, 0};
    MeshBuilder flock;
    flock.push_bird_flock(c, 2.5f, kPropBirdCount);
    const MeshBuilder built = one(PropKind::BirdFlock, 2.5f, c, {0, 0, 0, 0});
    ASSERT_EQ(built.vertices.size(), flock.vertices.size());
    for (std::size_t k = 0; k < flock.vertices.size(); ++k) EXPECT_EQ(pos(built.vertices[k]), pos(flock.vertices[k]));
    EXPECT_EQ(built.indices, flock.indices);
    EXPECT_NE(pos(one(PropKind::BirdFlock, 3.0f, c).vertices[0]), pos(built.vertices[0]));

    const MeshBuilder cone = one(PropKind::VaporCone);
    ASSERT_EQ(cone.vertices.size(), 30u);
    expect_vec_near(pos(cone.vertices[0]), {0, 0, -3.5f});
    expect_vec_near(nrm(cone.vertices[0]), {0, 0, -1});
    expect_vec_near(pos(cone.vertices[1]), {7.4f, 0, 4.2f});
    expect_vec_near(pos(cone.vertices[29]), pos(cone.vertices[1]));  // the ring closes
    EXPECT_NEAR(length(nrm(cone.vertices[8])), 1.0f, 1e-5f);
    EXPECT_EQ(cone.vertices[0].color[3], 0.85f);
    EXPECT_EQ(cone.vertices[1].color[3], 0.42f);
    EXPECT_EQ(cone.vertices[29].uv, (std::array<float, 2>{1.0f, 1.0f}));
    // Each side in both windings.
    EXPECT_EQ(std::vector<std::uint32_t>(cone.indices.begin(), cone.indices.begin() + 6),
              (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 1}));
    EXPECT_EQ(cone.indices.back(), 28u);
    // A quarter turn carries its apex to −x.
    expect_vec_near(pos(one(PropKind::VaporCone, kPi / 2).vertices[0]), {-3.5f, 0, 0});
}

TEST(ShowcaseProps, BoxesComeBeforeConesAndFlocks) {
    const std::vector<PropPlacement> props = {
        {{0, 0, 0}, 0, kRed, PropKind::VaporCone},
        {{0, 0, 0}, 1, kRed, PropKind::BirdFlock},
        {{50, 0, 0}, 0, kRed, PropKind::Balloon},
    };
    const MeshBuilder m = build_props(props);
    ASSERT_EQ(m.vertices.size(), 144u + 30u + 72u);
    EXPECT_EQ(m.vertices[0].color, kRed);                         // balloon envelope first
    expect_vec_near(pos(m.vertices[144]), {0, 0, -3.5f});          // then the cone's apex
    EXPECT_EQ(m.indices[216], 144u);                               // indexed from its own base
    EXPECT_EQ(m.indices[216 + 168], 174u);                         // then the flock
}

}  // namespace
}  // namespace corvane
