// Showcase v54 without a GPU: the constant orientations, the 747's path with
// its fire, and the catapult run with its steam, lift-off and pitch.
#include <gtest/gtest.h>

#include "corvane/capture/showcase_v54.hpp"
#include "showcase_test_support.hpp"

namespace corvane {
namespace {

using test::near;
using test::same_rotation;

TEST(ShowcaseV54, TheConstantOrientationsAreTheGivenOnes) {
    EXPECT_TRUE(same_rotation(moonlit_bank_rotation(), {-0.013378f, 0.222705f, -0.058453f, 0.973040f}));
    EXPECT_TRUE(same_rotation(engine_fire_rotation(), {-0.006231f, -0.124519f, 0.049589f, 0.990958f}));
    EXPECT_TRUE(near(engine_fire_heading(), {0.247404f, 0.0f, -0.968912f}, 1e-5f));
    // The 737 turns right wing down.
    EXPECT_LT(body_vectors(moonlit_bank_rotation()).right.y, 0.0f);
}

TEST(ShowcaseV54, The747FliesItsFireFromTheLeftWing) {
    const EngineFireFrame first = engine_fire_frame(0.0f);
    const EngineFireFrame last = engine_fire_frame(1.0f);
    EXPECT_TRUE(near(first.scene.aircraft_position, {-180.0f, 240.0f, -400.0f}, 1e-4f));
    EXPECT_TRUE(near(last.scene.aircraft_position, {-76.09f, 240.0f, -806.94f}, 0.01f));
    EXPECT_TRUE(near(last.fire.velocity, 75.0f * engine_fire_heading(), 1e-4f));
    // On the left wing, 11.9 m out and 2 m aft, below the aircraft's centre.
    const Vec3 local = rotate_inverse(engine_fire_rotation(), first.fire.at - first.scene.aircraft_position);
    EXPECT_NEAR(local.x, -11.9f, 0.2f);
    EXPECT_NEAR(local.z, 2.0f, 0.2f);
    EXPECT_LT(first.fire.at.y, first.scene.aircraft_position.y - 1.0f);
    EXPECT_TRUE(first.scene.lines.empty());
}

TEST(ShowcaseV54, TheCatapultSteamsUntilFrame16AndLaunchesNoseUp) {
    for (int i = 0; i < kGifFrames; ++i) {
        SCOPED_TRACE(i);
        const float f = gif_fraction(i);
        const CatapultLaunchFrame frame = catapult_launch_frame({}, f);
        const Vec3 a = frame.scene.aircraft_position;
        EXPECT_EQ(frame.steam_at.has_value(), i <= 16);
        if (i <= 15)
            EXPECT_EQ(a.y, 22.2f);  // on the deck
        else
            EXPECT_GT(a.y, 22.2f);
        const float pitch = std::asin(body_vectors(frame.scene.aircraft_rotation).fwd.y);
        if (i <= 14)
            EXPECT_EQ(pitch, 0.0f);
        else
            EXPECT_GT(pitch, 0.0f);
        EXPECT_EQ(frame.scene.eye.x, -4379.0f);
        // Never in the island (x −4377.5 … −4364.5, y 20 … 42, z 203 … 247)
        // nor so close to its west face that the near plane cuts it.
        const Vec3 e = frame.scene.eye;
        const bool beside_island = e.x > -4377.5f - 1.0f && e.x < -4364.5f + 1.0f;
        const bool level_with_island = e.y > 20.0f - 1.0f && e.y < 42.0f + 1.0f;
        const bool along_island = e.z > 203.0f - 1.0f && e.z < 247.0f + 1.0f;
        EXPECT_FALSE(beside_island && level_with_island && along_island) << test::text(e);
        EXPECT_EQ(frame.scene.target, (Vec3{-4404.0f, a.y + 1.0f, a.z}));
        EXPECT_GT(frame.scene.lines.size(), 34u);  // both plumes, then the carrier's lights
    }
    EXPECT_EQ(catapult_launch_frame({}, 0.0f).steam_at, (Vec3{-4404.0f, 20.2f, 265.0f}));
    const CatapultLaunchFrame last = catapult_launch_frame({}, 1.0f);
    EXPECT_NEAR(last.scene.aircraft_position.y, 27.832f, 1e-3f);
    EXPECT_EQ(last.scene.aircraft_position.z, 90.0f);
    EXPECT_TRUE(same_rotation(last.scene.aircraft_rotation, quat_about_x(0.147f)));
}

}  // namespace
}  // namespace corvane
