// Ground-service vehicles and the taxi-route ribbon as built on the CPU.
#include "corvane/render/world/ground_services.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "mesh_probe.hpp"

namespace corvane {
namespace {

using test::box_bounds;
using test::expect_vec_near;
using test::pos;

constexpr float kServicesNan = std::numeric_limits<float>::quiet_NaN();

// The default is full service: a truck ratio of 1 and both flags set give eleven boxes. With no
// rotation and a zero position, expected numbers can be written in the aircraft's own frame.
GroundServiceState all_services(float fuel_truck = 1.0f) { return {Quat{}, Vec3{}, fuel_truck, true, true}; }

// Box numbers with every service on: tug 0–3, truck 4–8, ground power 9–10.
enum ServiceBox : std::size_t { kTugBody = 0, kTruckCab = 4, kTruckBody, kTank, kHosePost, kPostBase, kCart, kCable };

TEST(GroundServices, VehiclesStandWhereTheirTablesPutThem) {
    const MeshBuilder m = build_ground_services(all_services());
    // A box brings 24 vertices, four for each of its six faces, and 36 indices. Asserting the
    // counts first keeps the box lookups below within the mesh.
    ASSERT_EQ(m.vertices.size(), 11u * 24u);
    ASSERT_EQ(m.indices.size(), 11u * 36u);
    struct Row {
        const char* what;
        std::size_t box;
        Vec3 centre;
        Vec3 half;
    };
    const Row rows[] = {
        {"tug body", kTugBody, {0, -1.75f, -19.5f}, {1.35f, 0.72f, 2.4f}},
        {"truck cab", kTruckCab, {-2.4f, -1.15f, -10.5f}, {0.65f, 1.35f, 1.15f}},
        // The truck stands on the vehicles' ground, 2.6 m below the aircraft.
        {"truck body", kTruckBody, {-3.3f, -1.15f, -10.5f}, {1.3f, 1.45f, 1.35f}},
        {"tank", kTank, {-10.65f, -1.15f, -10.5f}, {6.25f, 1.35f, 1.18f}},
        {"hose post", kHosePost, {-5.8f, -1.5f, -10.5f}, {0.35f, 1.1f, 0.35f}},
        {"post base", kPostBase, {-5.8f, -2.25f, -10.5f}, {0.55f, 0.38f, 0.95f}},
        {"cart", kCart, {5.2f, -1.88f, -14.5f}, {0.95f, 0.65f, 1.45f}},
        {"cable", kCable, {3.3f, -2.43f, -14.5f}, {1.8f, 0.08f, 0.08f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        expect_vec_near(box_bounds(m, row.box).centre(), row.centre);
        expect_vec_near(box_bounds(m, row.box).half(), row.half);
    }
    // The body's centre at −1.15 less its half height of 1.45 puts its underside at −2.6.
    EXPECT_NEAR(box_bounds(m, kTruckBody).min.y, -kServiceGroundDropM, 1e-5f);
    EXPECT_EQ(m.vertices[24 * kCart].color, kGroundPowerCartColor);
}

TEST(GroundServices, FuelTruckDrivesUpWithItsRatio) {
    struct Row {
        float ratio;
        bool drawn;
        float body_x;
        float tank_half;
    };
    // From ratio 1 to 0.5 the body moves out by 3.25 m and the tank's half length shrinks by 1 m.
    // A ratio of 1.5 gives the same numbers as 1, while 0.02, 0 and a NaN draw no truck.
    const Row rows[] = {
        {1.0f, true, -3.3f, 6.25f}, {0.5f, true, -6.55f, 5.25f}, {1.5f, true, -3.3f, 6.25f},
        {0.02f, false, 0, 0},       {0.0f, false, 0, 0},         {kServicesNan, false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ratio);
        // With both flags off the truck's five boxes come first, so the enumerators above don't
        // apply: the body is box 1 and the tank box 2.
        const MeshBuilder m = build_ground_services({Quat{}, Vec3{}, row.ratio, false, false});
        if (!row.drawn) {
            EXPECT_TRUE(m.vertices.empty() && m.indices.empty());
            continue;
        }
        ASSERT_EQ(m.vertices.size(), 5u * 24u);
        expect_vec_near(box_bounds(m, 1).centre(), {row.body_x, -1.15f, -10.5f});
        EXPECT_NEAR(box_bounds(m, 2).half().x, row.tank_half, 1e-5f);
        // The near end keeps 1.1 m from the body's centre at both lengths: it is at −4.4 for ratio
        // 1 and at −7.65 for 0.5.
        EXPECT_NEAR(box_bounds(m, 2).max.x, row.body_x - 1.1f, 1e-4f);  // the tank's near end
    }
}

TEST(GroundServices, VehiclesTurnWithTheAircraft) {
    // Heading a quarter turn to the west: the nose points along −x, the right
    // wing along −z.
    const float h = std::sqrt(0.5f);
    const Vec3 p{100, 20, -40};
    GroundServiceState state = all_services();
    // These are the sine and cosine of 45°, half the turn, about +y. The turn takes (x, z) to (z,
    // −x), so the cart at (5.2, −14.5) lands at (−14.5, −5.2) before the position is added.
    state.rotation = {0, h, 0, h};
    state.position = p;
    const MeshBuilder west = build_ground_services(state);
    ASSERT_EQ(west.vertices.size(), 11u * 24u);
    expect_vec_near(box_bounds(west, kTugBody).centre(), p + Vec3{-19.5f, -1.75f, 0});
    expect_vec_near(box_bounds(west, kTugBody).half(), {2.4f, 0.72f, 1.35f});  // its length along x
    expect_vec_near(box_bounds(west, kCart).centre(), p + Vec3{-14.5f, -1.88f, -5.2f});

    // Nose up 20°: the truck rises and tilts with the aircraft, while the
    // hose post and its base keep to the ground level under it.
    const float half_angle = 10.0f * 3.14159265f / 180.0f;
    // Only the rotation is replaced; the position stays p. The truck body, 10.5 m ahead, rises by
    // 10.5 × sin 20° ≈ 3.59 m, so its centre ends near p.y + 2.5.
    state.rotation = {std::sin(half_angle), 0, 0, std::cos(half_angle)};
    const MeshBuilder pitched = build_ground_services(state);
    EXPECT_GT(box_bounds(pitched, kTruckBody).centre().y, p.y + 2.0f);
    EXPECT_NEAR(box_bounds(pitched, kHosePost).centre().y, p.y - 1.5f, 1e-4f);
    EXPECT_NEAR(box_bounds(pitched, kPostBase).centre().y, p.y - 2.25f, 1e-4f);
}

TEST(GroundServices, NothingToServeOrABrokenRotation) {
    EXPECT_TRUE(build_ground_services({Quat{}, Vec3{}, 0.0f, false, false}).vertices.empty());

    // A zero rotation collapses every box onto its centre with zero normals;
    // one that is not a number gives points that are not numbers. Neither fails.
    GroundServiceState zero = all_services();
    zero.rotation = {0, 0, 0, 0};
    const MeshBuilder collapsed = build_ground_services(zero);
    ASSERT_EQ(collapsed.vertices.size(), 11u * 24u);
    for (const Vertex& v : collapsed.vertices) EXPECT_EQ(test::nrm(v), Vec3{});
    expect_vec_near(box_bounds(collapsed, kTugBody).half(), {});

    GroundServiceState nan = all_services();
    nan.rotation = {kServicesNan, 0, 0, 1};
    // A NaN compares equal to nothing, so only the vertex count is checked here.
    EXPECT_EQ(build_ground_services(nan).vertices.size(), 11u * 24u);
}

TEST(RouteRibbon, OneQuadPerStepLongEnough) {
    struct Row {
        const char* what;
        std::vector<Vec3> points;
        std::size_t quads;
    };
    // A step earns its quad by its length in x and z alone: the steep one climbs 30 m but covers
    // 0.1 m, so it is skipped. In the last row two of the three steps touch the bad point, which
    // leaves the one from 5 to 10.
    const Row rows[] = {
        {"no points", {}, 0},
        {"one point", {{1, 2, 3}}, 0},
        {"0.1 m apart", {{0, 0, 0}, {0.1f, 0, 0}}, 0},
        {"a steep step without horizontal length", {{0, 0, 0}, {0, 30, 0.1f}}, 0},
        {"a repeated point", {{0, 0, 0}, {0, 0, 0}, {0, 0, -10}}, 1},
        {"a repeated point inside", {{0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {5, 0, 5}}, 2},
        {"a point that is not a number", {{0, 0, 0}, {kServicesNan, 0, 0}, {5, 0, 0}, {10, 0, 0}}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const MeshBuilder m = build_route_ribbon(row.points);
        EXPECT_EQ(m.vertices.size(), 4 * row.quads);
        EXPECT_EQ(m.indices.size(), 6 * row.quads);
    }
}

TEST(RouteRibbon, QuadsLieAcrossEachStepJustAboveThePoints) {
    const Vec3 east[] = {{0, 0, 0}, {10, 0, 0}};
    const MeshBuilder m = build_route_ribbon(east);
    ASSERT_EQ(m.vertices.size(), 4u);
    // For a step heading east the order is start left, start right, end right, end left, 0.85 m to
    // either side and 0.14 m up.
    const Vec3 corners[] = {{0, 0.14f, -0.85f}, {0, 0.14f, 0.85f}, {10, 0.14f, 0.85f}, {10, 0.14f, -0.85f}};
    for (std::size_t k = 0; k < 4; ++k) {
        expect_vec_near(pos(m.vertices[k]), corners[k], 1e-6f);
        EXPECT_EQ(m.vertices[k].color, kRibbonColor);
    }
    EXPECT_EQ(m.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));

    // A sloping diagonal step: 1.7 m wide across it, following each end's height.
    const Vec3 slope[] = {{0, 5, 0}, {3, 9, -4}};
    const MeshBuilder s = build_route_ribbon(slope);
    ASSERT_EQ(s.vertices.size(), 4u);
    // The step is 5 m long in x and z, so its direction is (0.6, −0.8) and its left side (−0.8,
    // −0.6). Times 0.85 that gives (−0.68, −0.51).
    expect_vec_near(pos(s.vertices[0]), {-0.68f, 5.14f, -0.51f});
    expect_vec_near(pos(s.vertices[1]), {0.68f, 5.14f, 0.51f});
    expect_vec_near(pos(s.vertices[2]), {3.68f, 9.14f, -3.49f});
}

}  // namespace
}  // namespace corvane
