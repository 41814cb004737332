// Showcase v56 without a GPU: the runway frame's fall-backs, the winch
// launch and the 737's fleet still.
#include <gtest/gtest.h>

#include "corvane/capture/showcase_v56.hpp"
#include "showcase_test_support.hpp"

namespace corvane {
namespace {

using test::near;
using test::one_runway_world;
using test::same_rotation;

// Each case feeds one world through runway_start_frame and compares the start point, the two level
// axes and the rotation. A world that gives no direction, because it has no runway or its ends
// coincide, falls back to heading north, which is -z, with +x to the right.
TEST(ShowcaseV56, TheRunwayFrameStands35MetresDownTheFirstRunway) {
    struct Case {
        const char* name;
        SceneWorld world;
        Vec3 start;
        Vec3 fwd;
        Vec3 right;
    };
    const Case cases[] = {
        {"no runway", SceneWorld{}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f}},
        {"east", one_runway_world({100.0f, 0.0f, -20.0f}, {1100.0f, 0.0f, -20.0f}), {135.0f, 0.0f, -20.0f},
         {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
        // The 35 m run along the 3-D line: a sloping runway loses a little x.
        {"sloping north", one_runway_world({0.0f, 0.0f, 0.0f}, {0.0f, 30.0f, -40.0f}), {0.0f, 21.0f, -28.0f},
         {0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f}},
        {"coincident ends", one_runway_world({50.0f, 2.0f, 60.0f}, {50.0f, 2.0f, 60.0f}), {50.0f, 2.0f, 60.0f},
         {0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunwayStartFrame rwy = runway_start_frame(c.world);
        // The sloping runway is 50 m long in three dimensions, so 35 m is 0.7 of it: 0.7 * 30 = 21
        // m up and 0.7 * 40 = 28 m north. Its heading still has no vertical part.
        EXPECT_TRUE(near(rwy.start, c.start, 1e-3f));
        EXPECT_TRUE(near(rwy.fwd, c.fwd, 1e-5f));
        EXPECT_TRUE(near(rwy.right, c.right, 1e-5f));
        // The body's nose axis is -z, so turning it by the rotation must give the same heading as
        // the separate fwd vector.
        EXPECT_TRUE(near(rotate(rwy.rotation, Vec3{0.0f, 0.0f, -1.0f}), c.fwd, 1e-5f));
    }
}

// Height follows 1.5 + 145 * f^1.35 and distance 210 * f, with f = i / 23. Pitch grows as 0.12 +
// 0.42 * f up to 0.48: frame 19 gives 0.467, still free, and frame 20 would give 0.485, so it is
// held. Those two neighbours pin the cap.
TEST(ShowcaseV56, TheGliderClimbsOnTheWinchCableWithItsPitchCapped) {
    const RunwayStartFrame rwy = runway_start_frame(SceneWorld{});
    struct Case {
        int i;
        Vec3 position;
        float pitch;
    };
    const Case cases[] = {
        {0, {0.0f, 1.5f, 0.0f}, 0.12f},
        {19, {0.0f, 1.5f + 145.0f * std::pow(19.0f / 23.0f, 1.35f), -210.0f * 19.0f / 23.0f},
         0.12f + 0.42f * 19.0f / 23.0f},
        {20, {0.0f, 1.5f + 145.0f * std::pow(20.0f / 23.0f, 1.35f), -210.0f * 20.0f / 23.0f}, 0.48f},
        {23, {0.0f, 146.5f, -210.0f}, 0.48f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        const WinchLaunchFrame frame = winch_launch_frame(rwy, gif_fraction(c.i));
        const Vec3 p = frame.scene.aircraft_position;
        EXPECT_TRUE(near(p, c.position, 1e-3f));
        EXPECT_TRUE(same_rotation(frame.scene.aircraft_rotation, quat_about_x(c.pitch)));
        // The hook offset stays in the runway's axes: turned by the capped pitch of 0.48 it would
        // sit about 1.2 m higher, far outside the tolerance.
        EXPECT_TRUE(near(frame.hook, p + Vec3{0.0f, -0.4f, -2.5f}, 1e-4f));
        // The winch stands still 420 m ahead, twice the 210 m the glider covers, so one exact
        // value serves all the cases.
        EXPECT_EQ(frame.winch, (Vec3{0.0f, 1.5f, -420.0f}));
        // The camera uses the runway's axes, not the pitched ones.
        EXPECT_TRUE(near(frame.scene.eye, p + Vec3{24.0f, 4.5f, -14.0f}, 1e-3f));
        EXPECT_TRUE(near(frame.scene.target, p + Vec3{0.0f, -3.0f, -6.0f}, 1e-3f));
        EXPECT_EQ(frame.scene.hour, 15.6f);
        // The cable runs from the hook and ends at the winch.
        ASSERT_FALSE(frame.scene.lines.empty());
        EXPECT_TRUE(near(frame.scene.lines.front().start, frame.hook, 1e-3f));
        EXPECT_TRUE(near(frame.scene.lines.back().end, frame.winch, 1e-3f));
    }
}

TEST(ShowcaseV56, TheFleetStandsAroundThe737AtTheRunwayStart) {
    const FullFleetStill still = full_fleet_still(runway_start_frame(SceneWorld{}));
    const Vec3 a{0.0f, 3.2f, 0.0f};
    EXPECT_EQ(still.scene.aircraft_position, a);
    EXPECT_TRUE(same_rotation(still.scene.aircraft_rotation, Quat{}));
    EXPECT_TRUE(near(still.scene.eye, {-28.0f, 14.7f, -32.0f}, 1e-4f));
    EXPECT_TRUE(near(still.scene.target, {0.0f, 6.2f, -12.0f}, 1e-4f));
    EXPECT_EQ(still.services.position, a);
    EXPECT_EQ(still.services.fuel_truck, 0.9f);
    EXPECT_TRUE(still.services.pushback_tug && still.services.ground_power);
    // The order matters: index 0 climbs and index 1 rolls, and the eastward check below relies on
    // it by reading traffic[1].
    const auto& [climbing, rolling] = still.traffic;
    EXPECT_TRUE(climbing.large && rolling.large);
    EXPECT_TRUE(same_rotation(climbing.rotation, quat_about_x(0.14f)));
    EXPECT_TRUE(near(climbing.position, {-26.0f, 25.2f, -110.0f}, 1e-4f));
    EXPECT_TRUE(near(rolling.position, {42.0f, 4.6f, -55.0f}, 1e-4f));

    // On a runway heading east the whole scene turns with it.
    const FullFleetStill east =
        full_fleet_still(runway_start_frame(one_runway_world({0.0f, 0.0f, 0.0f}, {1000.0f, 0.0f, 0.0f})));
    // 35 m to the start frame plus 55 m ahead gives x = 90, and 42 m to the right of east is z =
    // +42.
    EXPECT_TRUE(near(east.traffic[1].position, {35.0f + 55.0f, 4.6f, 42.0f}, 1e-3f));
}

TEST(ShowcaseV56, TheNightGifRunsTheLightsClocks) {
    const SceneWorld world = one_runway_world({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -2000.0f});
    const BeaconSweepFrame first = beacon_sweep_frame(world, 0.0f);
    const BeaconSweepFrame last = beacon_sweep_frame(world, 1.0f);
    EXPECT_EQ(first.road_time_s, 0.0f);
    EXPECT_EQ(last.road_time_s, 4.0f);
    EXPECT_EQ(first.scene.aircraft_position, (Vec3{0.0f, -50.0f, 0.0f}));
    EXPECT_EQ(first.scene.hour, 21.8f);
    EXPECT_FALSE(first.scene.lines.empty());
    EXPECT_EQ(first.scene.lines.size(), last.scene.lines.size());
}

TEST(ShowcaseV56, GearDownStoreSetsEveryLegAndTheOutsideView) {
    const DatarefMap store = gear_down_store(showcase_ref::kGearLegs);
    // Each leg has its own dataref name, so the loop catches a store that fills in only some of
    // them.
    for (int leg = 0; leg < showcase_ref::kGearLegs; ++leg)
        EXPECT_EQ(store.get(showcase_ref::gear_deploy(leg)), 1.0f) << leg;
    EXPECT_EQ(store.get("sim/graphics/view/view_is_external"), 1.0f);
}

}  // namespace
}  // namespace corvane
