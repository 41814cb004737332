// Showcase v52 without a GPU: the water level, the highway flight's path and
// the CL-415's spray, lift-off and pitch.
#include <gtest/gtest.h>

#include "corvane/capture/showcase_v52.hpp"
#include "showcase_test_support.hpp"

namespace corvane {
namespace {

using test::near;
using test::same_rotation;

TEST(ShowcaseV52, TheWaterLiesAtSeaLevelInTheLocalFrame) {
    // The local frame has its zero at the given ground elevation, so the water lies at 1.2 - 132 =
    // -130.8 m.
    EXPECT_NEAR(puget_water_level_m(132.0f), -130.8f, 1e-4f);
    EXPECT_EQ(puget_water_level_m(0.0f), 1.2f);
}

TEST(ShowcaseV52, TheHighwayFlightGlidesBetweenItsEnds) {
    const SceneWorld no_runway;
    // Without a runway the frame is the origin heading north, so the expected points below are
    // plain world coordinates.
    const RunwayFrame runway = runway_frame(no_runway);
    const Scene first = night_highway_scene(runway, no_runway, {}, 0.0f);
    const Scene last = night_highway_scene(runway, no_runway, {}, 1.0f);
    // The eye keeps its height of 145 m while it moves 520 m along z; the target moves 480 m the
    // same way, so the view direction changes slowly.
    EXPECT_TRUE(near(first.eye, {1240.0f, 145.0f, -950.0f}, 1e-3f));
    EXPECT_TRUE(near(last.eye, {1180.0f, 145.0f, -430.0f}, 1e-3f));
    EXPECT_TRUE(near(first.target, {980.0f, 10.0f, 480.0f}, 1e-3f));
    EXPECT_TRUE(near(last.target, {980.0f, 10.0f, 960.0f}, 1e-3f));
    // In the last scene the aircraft sits 50 m below the origin, away from the camera's path.
    EXPECT_EQ(last.aircraft_position, (Vec3{0.0f, -50.0f, 0.0f}));
    EXPECT_EQ(last.hour, 21.8f);
}

TEST(ShowcaseV52, TheBomberSpraysUntilFrame16AndLiftsOffFromFrame15) {
    const float water = puget_water_level_m(132.0f);
    int sprays = 0;
    for (int i = 0; i < kGifFrames; ++i) {
        SCOPED_TRACE(i);
        const float f = gif_fraction(i);
        const WaterSprayFrame frame = water_spray_frame(water, f);
        const Vec3 a = frame.scene.aircraft_position;
        // Spray and lift-off overlap: in frames 15 and 16 the aircraft is already above the water
        // and still sprays.
        ASSERT_EQ(frame.spray.has_value(), i <= 16);
        if (frame.spray) {
            ++sprays;
            // The spray starts 0.4 m below the water surface, not at the aircraft's height, so it
            // stays at the surface after lift-off.
            EXPECT_EQ(frame.spray->hull, (Vec3{a.x, water - 0.4f, a.z}));
            // The speed rises from 18 m/s at the start to about 37.5 at frame 16, the last with
            // spray.
            EXPECT_NEAR(frame.spray->speed_mps, 18.0f + 28.0f * f, 1e-4f);
        }
        if (i <= 14)
            EXPECT_EQ(a.y, water);
        else
            EXPECT_GT(a.y, water);
        if (i <= 12) {
            EXPECT_EQ(frame.pitch_rad, 0.04f);
        }
        // The rotation is rebuilt from the pitch the frame reports, which ties the two together;
        // the heading of 0.15 rad holds throughout.
        EXPECT_TRUE(
            same_rotation(frame.scene.aircraft_rotation, quat_about_y(0.15f) * quat_about_x(frame.pitch_rad)));
        EXPECT_TRUE(near(frame.scene.target, a + Vec3{0.0f, 1.0f, 0.0f}, 1e-4f));
    }
    EXPECT_EQ(sprays, 17);

    const WaterSprayFrame last = water_spray_frame(water, 1.0f);
    EXPECT_NEAR(last.pitch_rad, 0.148f, 1e-5f);
    EXPECT_NEAR(last.scene.aircraft_position.y - water, 12.274f, 1e-3f);
    // 420 m along the nose of Ry(0.15).
    const Vec3 nose = rotate(quat_about_y(0.15f), {0.0f, 0.0f, -1.0f});
    // The aircraft's own y is put into the start point so that the height cancels and only the
    // horizontal path is compared: about -62.8 m in x and -415.3 m in z.
    EXPECT_TRUE(near(last.scene.aircraft_position - Vec3{-4600.0f, last.scene.aircraft_position.y, -800.0f},
                     420.0f * Vec3{nose.x, 0.0f, nose.z}, 1e-2f));

    DatarefMap store;
    set_water_spray_values(store);
    EXPECT_EQ(store.get("sim/flightmodel2/engines/prop_is_disc[0]"), 1.0f);
    EXPECT_EQ(store.get("sim/flightmodel2/engines/prop_is_disc[1]"), 1.0f);
}

}  // namespace
}  // namespace corvane
