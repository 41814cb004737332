// Showcase v50 without a GPU: the 747's gear, pitch cap, bank and climb,
// and the F-4's roll.
#include <gtest/gtest.h>

#include "corvane/capture/showcase_v50.hpp"
#include "showcase_test_support.hpp"

namespace corvane {
namespace {

using test::near;
using test::same_rotation;

TEST(ShowcaseV50, TheGearRetractsFromFrame9AndIsUpFromFrame19) {
    for (int i = 0; i < kGifFrames; ++i) {
        // The ratio must be exactly 1 before the retraction and exactly 0 after it, so it has to
        // be held at both ends. Frame 18, at about 0.78 of the GIF, is the last with any gear
        // showing.
        const float g = wingflex_gear_ratio(gif_fraction(i));
        if (i <= 8)
            EXPECT_EQ(g, 1.0f) << i;
        else if (i <= 18)
            EXPECT_TRUE(g > 0.0f && g < 1.0f) << i << ": " << g;
        else
            EXPECT_EQ(g, 0.0f) << i;
    }
    EXPECT_NEAR(wingflex_gear_ratio(gif_fraction(18)), 0.048f, 5e-4f);

    DatarefMap store;
    set_wingflex_values(store, gif_fraction(18));
    for (int leg = 0; leg < 6; ++leg) {
        SCOPED_TRACE(leg);
        // The six legs share one ratio, so they retract together.
        EXPECT_EQ(store.get(fmt::format("sim/flightmodel2/gear/deploy_ratio[{}]", leg)),
                  wingflex_gear_ratio(gif_fraction(18)));
        // The tyres turn 900 degrees over the GIF; frame 18 gives about 704.3, which is not
        // wrapped to one turn.
        EXPECT_NEAR(store.get(fmt::format("sim/flightmodel2/gear/tire_rotation_angle_deg[{}]", leg)),
                    900.0f * 18.0f / 23.0f, 1e-3f);
    }
    // The flex grows in a straight line from 1.5 to 6.7 degrees and is about 5.57 at this frame.
    EXPECT_NEAR(store.get("sim/flightmodel2/wing/wing_flex_deg"), 1.5f + 5.2f * 18.0f / 23.0f, 1e-5f);
    // Six gear ratios, six tyre angles and the wing flex make 13, so the checks above cover the
    // entire store.
    EXPECT_EQ(store.size(), 13u);
}

TEST(ShowcaseV50, TheWingflexClimbCapsItsPitchAndBanksFromMidGif) {
    const ShowcasePose spot = test::east_pose();
    for (int i = 0; i < kGifFrames; ++i) {
        SCOPED_TRACE(i);
        const float f = gif_fraction(i);
        const Scene s = wingflex_climb_scene(spot, f);
        const BodyVectors b = body_vectors(s.aircraft_rotation);
        // The bank turns about the nose and leaves the forward vector alone, so the pitch can be
        // read from it in the banked frames too.
        const float pitch = std::asin(b.fwd.y);
        if (i >= 21)
            EXPECT_NEAR(pitch, 0.16f, 1e-5f);
        else
            EXPECT_NEAR(pitch, 0.18f * f, 1e-5f);
        // The right wing dips from frame 12 on.
        if (i <= 11)
            EXPECT_NEAR(b.right.y, 0.0f, 1e-6f);
        else
            EXPECT_LT(b.right.y, 0.0f);
        // The camera keeps to the spot's axes, not the pitch and bank.
        EXPECT_TRUE(near(s.eye - s.aircraft_position, {34.0f, 9.0f, 38.0f}, 1e-3f));
    }
    EXPECT_TRUE(
        near(wingflex_climb_scene(spot, 0.0f).aircraft_position, spot.position + Vec3{0.0f, 4.2f, 0.0f}, 1e-4f));
    const Scene last = wingflex_climb_scene(spot, 1.0f);
    EXPECT_TRUE(near(last.aircraft_position, spot.position + Vec3{580.0f, 108.9625f, 0.0f}, 1e-3f));
    // A negative angle about z lowers the right wing, and it is applied before the pitch and the
    // spot's heading.
    EXPECT_TRUE(same_rotation(last.aircraft_rotation, spot.rotation * quat_about_x(0.16f) * quat_about_z(-0.11f)));
}

TEST(ShowcaseV50, TheRollTurnsOnceWithTheCameraFixedOnTheNose) {
    const Scene first = afterburner_roll_scene({}, 0.0f);
    const Scene last = afterburner_roll_scene({}, 1.0f);
    // A full turn can flip the quaternion's sign although q and -q are the same rotation, so the
    // attitudes are compared as rotations.
    EXPECT_TRUE(same_rotation(first.aircraft_rotation, last.aircraft_rotation));
    EXPECT_TRUE(same_rotation(first.aircraft_rotation, Quat{0.038843f, -0.237512f, 0.009506f, 0.970561f}));
    EXPECT_TRUE(near(first.aircraft_position, {-420.0f, 520.0f, -1400.0f}, 1e-3f));
    EXPECT_TRUE(near(last.aircraft_position, {-140.0f, 610.0f, -1880.0f}, 1e-3f));
    // The camera's offset in the first frame serves as the reference for the rest. It stays the
    // same in world axes, so the aircraft visibly rolls in front of a camera that only travels
    // along.
    const Vec3 offset = first.eye - first.aircraft_position;
    for (int i = 0; i < kGifFrames; ++i) {
        SCOPED_TRACE(i);
        const Scene s = afterburner_roll_scene({}, gif_fraction(i));
        EXPECT_TRUE(near(s.eye - s.aircraft_position, offset, 1e-3f));
        EXPECT_EQ(s.target, s.aircraft_position);
        EXPECT_EQ(s.lines.size(), 34u);  // two afterburner plumes
    }
    EXPECT_EQ(afterburner_roll_scene({}, 0.5f).hour, 18.4f);
}

}  // namespace
}  // namespace corvane
