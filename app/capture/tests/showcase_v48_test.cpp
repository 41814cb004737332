// Showcase v48 without a GPU: the storm's lightning and descent, the cloud
// climb's ends and the rotor's dust, bob and angles.
#include <cmath>

#include <gtest/gtest.h>

#include "corvane/capture/showcase_v48.hpp"
#include "showcase_test_support.hpp"

namespace corvane {
namespace {

using test::near;
using test::same_rotation;

TEST(ShowcaseV48, TheStormFlashesInFrames8_9And18AndLandsAlongTheHeading) {
    const ShowcasePose placed = test::east_pose();
    // A default world without a runway, so the landing path rests on the placed pose alone.
    const SceneWorld no_runway;
    int flashes = 0;
    for (int i = 0; i < kGifFrames; ++i) {
        // The index and the fraction are passed side by side and must describe the same frame.
        const StormLandingFrame frame = storm_landing_frame(placed, {}, no_runway, i, gif_fraction(i));
        const bool lit = i == 8 || i == 9 || i == 18;
        EXPECT_EQ(frame.lightning, lit ? 0.85f : 0.0f) << i;
        // The comparison adds 0 or 1, so the total after the loop counts the lit frames.
        flashes += frame.lightning > 0.0f;
        // Rain around the cockpit camera: floor(0.95 · 180) streaks.
        ASSERT_EQ(frame.scene.lines.size(), 171u) << i;
        // The first streak has to start within 40 m of the eye, which shows that the rain follows
        // the camera as the aircraft descends.
        EXPECT_LT(length(frame.scene.lines[0].start - frame.scene.eye), 40.0f) << i;
    }
    EXPECT_EQ(flashes, 3);
    EXPECT_TRUE(near(storm_landing_frame(placed, {}, no_runway, 0, 0.0f).scene.aircraft_position,
                     placed.position + Vec3{0.0f, 24.0f, 0.0f}, 1e-4f));
    // Over the GIF the aircraft comes down 24 m to the placed height and moves 280 m along its
    // heading, which is positive x for the eastern pose.
    const StormLandingFrame last = storm_landing_frame(placed, {}, no_runway, 23, 1.0f);
    EXPECT_TRUE(near(last.scene.aircraft_position, placed.position + Vec3{280.0f, 0.0f, 0.0f}, 1e-4f));
    EXPECT_EQ(last.scene.aircraft_rotation, placed.rotation);
}

TEST(ShowcaseV48, TheCloudClimbTurnsFromItsFirstToItsLastFrame) {
    struct Case {
        float f;
        Vec3 position;
        float yaw, roll;
    };
    // Between the two ends the aircraft climbs 210 m, the yaw changes by 0.16 rad and the bank
    // eases from -0.24 to -0.16 rad.
    for (const Case c : {Case{0.0f, {-900.0f, 1080.0f, -2400.0f}, -0.62f, -0.24f},
                         Case{1.0f, {-360.0f, 1290.0f, -3080.0f}, -0.46f, -0.16f}}) {
        SCOPED_TRACE(c.f);
        const Scene s = cloud_climb_scene(c.f);
        EXPECT_TRUE(near(s.aircraft_position, c.position, 1e-3f));
        // The product applies the roll first, then the pitch and last the yaw, so each turn is
        // about the aircraft's own axis. Another order would give a different attitude.
        const Quat r = quat_about_y(c.yaw) * quat_about_x(0.12f) * quat_about_z(c.roll);
        EXPECT_TRUE(same_rotation(s.aircraft_rotation, r));
        EXPECT_LT(body_vectors(r).right.y, 0.0f);  // right wing down
        // Chase camera: behind, to the right and above, along the aircraft's own axes.
        const BodyVectors b = body_vectors(r);
        // The 36 m back and 26 m to the right follow the tilted body axes, but the 7.5 m up is
        // along the world's vertical.
        EXPECT_TRUE(near(s.eye, c.position - 36.0f * b.fwd + 26.0f * b.right + Vec3{0.0f, 7.5f, 0.0f}, 1e-3f));
        EXPECT_TRUE(near(s.target, c.position + Vec3{0.0f, 1.5f, 0.0f}, 1e-3f));
    }
}

TEST(ShowcaseV48, TheRotorRaisesDustEveryOtherFrameAndEndsAt1196And2185Degrees) {
    const ShowcasePose spot = test::east_pose();
    int emissions = 0;
    for (int i = 0; i < kGifFrames; ++i) {
        SCOPED_TRACE(i);
        const RotorDownwashFrame frame = rotor_downwash_frame(spot, i, gif_fraction(i));
        const Vec3 a = frame.scene.aircraft_position;
        // Dust comes on even frames, starting with frame 0, which makes twelve puffs in the 24
        // frames.
        ASSERT_EQ(frame.dust_at.has_value(), i % 2 == 0);
        if (frame.dust_at) {
            ++emissions;
            // The dust stays at a height of 0.2 m below the rotor, however high the helicopter is
            // bobbing.
            EXPECT_EQ(*frame.dust_at, (Vec3{a.x, 0.2f, a.z}));
        }
        EXPECT_EQ(a.x, spot.position.x);
        EXPECT_EQ(a.z, spot.position.z);
        // The bob keeps within 0.8 m of 5 m, and the small margin on both bounds absorbs float
        // rounding. The GIF starts at the middle height.
        EXPECT_GE(a.y, 4.2f - 1e-4f);
        EXPECT_LE(a.y, 5.8f + 1e-4f);
        EXPECT_TRUE(near(frame.scene.target, a + Vec3{0.0f, -0.6f, 0.0f}, 1e-4f));
    }
    EXPECT_EQ(emissions, 12);
    EXPECT_NEAR(rotor_downwash_frame(spot, 0, 0.0f).scene.aircraft_position.y, 5.0f, 1e-5f);
    // Ahead of the nose and to its right, along the spot's axes (east, south).
    EXPECT_TRUE(near(rotor_downwash_frame(spot, 0, 0.0f).scene.eye, {111.5f, 8.0f, -289.5f}, 1e-4f));

    DatarefMap bell;
    set_rotor_downwash_values(bell, 23);
    // The angles are 23 · 52 and 23 · 95 degrees and are stored as they run up, without being
    // wrapped to one turn.
    EXPECT_EQ(bell.get("sim/flightmodel2/engines/prop_rotation_angle_deg[0]"), 1196.0f);
    EXPECT_EQ(bell.get("sim/flightmodel2/engines/prop_rotation_angle_deg[1]"), 2185.0f);
    EXPECT_EQ(bell.get("sim/flightmodel2/engines/prop_is_disc[0]"), 1.0f);
}

}  // namespace
}  // namespace corvane
