// Showcase v64 without a GPU: the Harrier's descent onto the frigate, the
// rocket-assisted climb with its two bottles, and the two stills' props.
#include <gtest/gtest.h>

#include "corvane/capture/showcase_v64.hpp"
#include "showcase_test_support.hpp"

namespace corvane {
namespace {

using test::near;
using test::same_rotation;

// The descent loses 18 m while the yaw of 0.05 goes to 0 and the nose stays 0.06 rad up. At rest
// the aircraft's position is 9.0 - 7.2 = 1.8 m above the pad.
TEST(ShowcaseV64, TheHarrierSettlesOntoTheFrigatesDeck) {
    struct Case {
        int i;
        Vec3 position;
        float yaw;
    };
    // Heights above the sea: the frigate's pad top is 7.2 m up.
    const Case cases[] = {{0, {-4317.0f, 27.0f, -908.0f}, 0.05f}, {23, {-4320.0f, 9.0f, -914.0f}, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        const HarrierLandingFrame frame = harrier_landing_frame(c.i);
        EXPECT_TRUE(near(frame.scene.aircraft_position, c.position, 1e-3f));
        EXPECT_TRUE(same_rotation(frame.scene.aircraft_rotation, quat_about_y(c.yaw) * quat_about_x(0.06f)));
        // The spray point follows the aircraft 1.1 m below it, so it ends at 7.9 m, just above the
        // pad.
        EXPECT_TRUE(near(frame.spray_at, c.position - Vec3{0.0f, 1.1f, 0.0f}, 1e-3f));
    }
}

// Height grows with the square of f = i / 23, distance and pitch linearly. Frame 12 tells these
// apart: 14 + 145 * 0.272 = 53.5 m, where a straight climb would give 89.7 m.
TEST(ShowcaseV64, TheJatoClimbFiresTwoMirroredBottles) {
    struct Case {
        int i;
        Vec3 position;
        float pitch;
    };
    const Case cases[] = {{0, {0.0f, 14.0f, -300.0f}, 0.14f},
                          {12, {0.0f, 14.0f + 145.0f * (12.0f / 23.0f) * (12.0f / 23.0f), -300.0f - 320.0f * 12.0f / 23.0f},
                           0.14f + 0.44f * 12.0f / 23.0f},
                          {23, {0.0f, 159.0f, -620.0f}, 0.58f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        const JatoTakeoffFrame frame = jato_takeoff_frame(gif_fraction(c.i));
        const Vec3 p = frame.scene.aircraft_position;
        EXPECT_TRUE(near(p, c.position, 1e-3f));
        EXPECT_TRUE(same_rotation(frame.scene.aircraft_rotation, quat_about_x(c.pitch)));
        const BodyVectors axes = body_vectors(frame.scene.aircraft_rotation);
        const auto& [left, right] = frame.bottles;
        // Symmetric about the centre line, 5.2 m behind along the pitched axis.
        EXPECT_TRUE(near(0.5f * (left + right), p - 5.2f * axes.fwd - Vec3{0.0f, 0.6f, 0.0f}, 1e-3f));
        // The order is left then right, with each bottle 2.4 m from the centre line.
        EXPECT_TRUE(near(right - left, 4.8f * axes.right, 1e-3f));
        EXPECT_EQ(frame.thrust, axes.fwd);
        // The camera keeps x = 42 and follows height and distance in world axes, so the growing
        // pitch does not swing it.
        EXPECT_EQ(frame.scene.eye, (Vec3{42.0f, p.y + 12.0f, p.z + 38.0f}));
    }
}

TEST(ShowcaseV64, TheStillsCarryTheirPropsAndLines) {
    const PropStill cone = vapour_cone_still({});
    const Vec3 a{-1400.0f, 420.0f, -1800.0f};
    const BodyVectors axes = body_vectors(cone.scene.aircraft_rotation);
    EXPECT_TRUE(same_rotation(cone.scene.aircraft_rotation, quat_about_y(-0.35f)));
    EXPECT_TRUE(near(cone.scene.eye, a - 12.0f * axes.fwd + 20.0f * axes.right + Vec3{0.0f, 4.5f, 0.0f}, 1e-3f));
    EXPECT_EQ(cone.prop.kind, PropKind::VaporCone);
    EXPECT_EQ(cone.prop.position, a);
    EXPECT_EQ(cone.scene.lines.size(), 17u);  // one plume

    const PropStill sling = sling_load_still();
    const Vec3 hook{120.0f, 105.0f, -320.0f};
    const Vec3 load{118.2f, 92.5f, -317.8f};
    EXPECT_TRUE(same_rotation(sling.scene.aircraft_rotation, quat_about_y(0.45f) * quat_about_x(-0.08f)));
    // The camera looks a little nearer the hook than the load: 0.55 * 105 + 0.45 * 92.5 = 99.4 m
    // up.
    EXPECT_TRUE(near(sling.scene.target, 0.55f * hook + 0.45f * load, 1e-3f));
    EXPECT_EQ(sling.prop.kind, PropKind::SlingLoad);
    EXPECT_EQ(sling.prop.position, load);
    EXPECT_EQ(sling.scene.lines.size(), 5u);
}

}  // namespace
}  // namespace corvane
