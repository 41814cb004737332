// Showcase v60 without a GPU: the constant orientations, the helideck
// landing, the orbiter's path and the F-22's vapour trail.
#include <optional>

#include <gtest/gtest.h>

#include "corvane/capture/showcase_v60.hpp"
#include "showcase_test_support.hpp"

namespace corvane {
namespace {

using test::near;
using test::same_rotation;

// The factors apply from the right: roll first, then pitch, then yaw. Roll leaves the nose axis
// alone, so the orbiter's forward y is sin(0.42) = 0.40776.
TEST(ShowcaseV60, TheConstantOrientationsAreTheirAngles) {
    const Quat orbiter = quat_about_y(-0.45f) * quat_about_x(0.42f) * quat_about_z(-0.22f);
    const Quat raptor = quat_about_y(-0.55f) * quat_about_x(0.14f) * quat_about_z(-0.42f);
    EXPECT_TRUE(same_rotation(orbiter_reentry_rotation(), orbiter));
    EXPECT_TRUE(same_rotation(raptor_contrails_rotation(), raptor));
    EXPECT_TRUE(near(body_vectors(orbiter).fwd, {0.3971623f, 0.4077605f, -0.8221883f}, 1e-5f));
    // These scaled axes are offsets that the later tests use again: 34 m to the orbiter's side for
    // the camera and 6.8 m to each of the F-22's wingtips. Their negative y shows the right wing
    // low.
    EXPECT_TRUE(near(34.0f * body_vectors(orbiter).right, {31.19329f, -6.774944f, 11.70807f}, 1e-3f));
    EXPECT_TRUE(near(6.8f * body_vectors(raptor).right, {5.495568f, -2.745643f, 2.915508f}, 1e-4f));
    EXPECT_TRUE(same_rotation(oil_rig_still().aircraft_rotation, quat_about_y(0.6f)));
}

// The rotor angle is 58 degrees per frame and is not wrapped at 360: frame 12 gives 696 and frame
// 23 gives 1334. Downwash starts between frames 12 and 13.
TEST(ShowcaseV60, TheJetRangerSettlesOntoTheHelideck) {
    struct Case {
        int i;
        Vec3 position;
        Quat rotation;
        float rotor_deg;
        bool downwash;
    };
    const Case cases[] = {
        {0, {-4610.0f, 44.6f, -426.0f}, quat_about_y(0.55f) * quat_about_x(-0.08f), 0.0f, false},
        {12, {}, {}, 696.0f, false},
        {13, {}, {}, 754.0f, true},
        {23, {-4628.0f, 28.6f, -450.0f}, quat_about_y(0.55f), 1334.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        const RigLandingFrame frame = rig_landing_frame(c.i, gif_fraction(c.i));
        EXPECT_EQ(frame.rotor_deg, c.rotor_deg);
        EXPECT_EQ(frame.downwash, c.downwash);
        EXPECT_TRUE(frame.scene.lines.empty());
        // The middle cases carry empty poses and exist for the rotor and downwash alone.
        if (c.i == 0 || c.i == 23) {
            EXPECT_TRUE(near(frame.scene.aircraft_position, c.position, 1e-3f));
            EXPECT_TRUE(same_rotation(frame.scene.aircraft_rotation, c.rotation));
        }
    }
}

TEST(ShowcaseV60, TheOrbiterFliesAlongItsNoseWithPlasmaAhead) {
    const Vec3 v{0.3971623f, 0.4077605f, -0.8221883f};
    const ReentryPlasmaFrame first = reentry_plasma_frame(0.0f, std::nullopt);
    const ReentryPlasmaFrame last = reentry_plasma_frame(1.0f, std::nullopt);
    EXPECT_EQ(first.scene.aircraft_position, (Vec3{0.0f, 42000.0f, 0.0f}));
    // 480 m along the nose climbs 195.7 m, but the base height falls by 220 m, so the orbiter ends
    // about 24 m lower though its nose points up. Floats near 42000 are about 0.004 apart, so a
    // tolerance much below 5e-3 would fail on rounding.
    EXPECT_TRUE(near(last.scene.aircraft_position, 480.0f * v + Vec3{0.0f, 41780.0f, 0.0f}, 5e-3f));
    EXPECT_TRUE(near(last.nose, last.scene.aircraft_position + 14.0f * v - Vec3{0.0f, 1.5f, 0.0f}, 5e-3f));
    // Without a drawn model the nose is 14 m along the nose axis, where a
    // model's nose turned by the pose would put it.
    EXPECT_TRUE(near(reentry_plasma_frame(1.0f, Vec3{0.0f, 0.0f, -14.0f}).nose, last.nose, 5e-3f));
    EXPECT_EQ(last.heading, v);
    EXPECT_EQ(last.scene.target, last.scene.aircraft_position);
    const Vec3 w34{31.19329f, -6.774944f, 11.70807f};
    // w34 is 34 m along the right axis, so the eye sits ahead of the orbiter, to its side and 8 m
    // higher.
    EXPECT_TRUE(near(last.scene.eye, last.scene.aircraft_position + 32.0f * v + w34 + Vec3{0.0f, 8.0f, 0.0f}, 5e-3f));
}

TEST(ShowcaseV60, TheRaptorTrailsVapourFromBothWingtips) {
    const RaptorContrailsStill still = raptor_contrails_still({});
    const Vec3 a{-750.0f, 1220.0f, -2100.0f};
    const BodyVectors axes = body_vectors(raptor_contrails_rotation());
    ASSERT_EQ(still.vapour.size(), 32u);
    // Points alternate left, right, so pair k is at 2k and 2k + 1. Its middle lies 4.5 * k metres
    // behind the aircraft: 0 for the first pair, 13.5 for k = 3.
    for (int k = 0; k < kVapourTrailPoints; ++k) {
        SCOPED_TRACE(k);
        const Vec3 left = still.vapour[static_cast<std::size_t>(2 * k)];
        const Vec3 right = still.vapour[static_cast<std::size_t>(2 * k + 1)];
        const Vec3 mid = 0.5f * (left + right);
        EXPECT_TRUE(near(mid, a - 4.5f * static_cast<float>(k) * axes.fwd, 2e-3f));
        EXPECT_TRUE(near(right - left, 13.6f * axes.right, 2e-3f));
    }
    EXPECT_EQ(still.scene.lines.size(), 34u);  // two plumes of 17 lines
    EXPECT_EQ(still.scene.target, a);
    EXPECT_TRUE(near(still.scene.eye, {-747.4844f, 1216.475f, -2079.646f}, 1e-3f));
}

}  // namespace
}  // namespace corvane
