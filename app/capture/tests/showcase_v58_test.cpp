// Showcase v58 without a GPU: the constant orientations, the heights above
// sea level, the F-4's place behind the tanker and the water drop's timing.
#include <gtest/gtest.h>

#include "corvane/capture/showcase_v58.hpp"
#include "showcase_test_support.hpp"

namespace corvane {
namespace {

using test::near;
using test::same_rotation;

// The F-4's place in the tanker's frame: metres ahead (negative: behind),
// to the right and above.
Vec3 in_tanker_frame(const Vec3& p, const Vec3& tanker) {
    // Height is taken straight from world y, which holds because the tanker only yaws: its forward
    // and right axes are level, so the three numbers are independent.
    const Vec3 d = p - tanker;
    return {dot(d, tanker_fwd()), dot(d, tanker_right()), d.y};
}

TEST(ShowcaseV58, TheConstantOrientationsAreTheirAngles) {
    EXPECT_TRUE(same_rotation(tanker_rotation(), quat_about_y(-0.28f)));
    // The heading exists twice, as a quaternion and as separate axis vectors. A yaw of -0.28 must
    // give about (0.276, 0, -0.961) for both, or places measured along the axes would no longer
    // fit the tanker's drawn attitude.
    const BodyVectors axes = body_vectors(tanker_rotation());
    EXPECT_TRUE(near(axes.fwd, tanker_fwd(), 1e-5f));
    EXPECT_TRUE(near(axes.right, tanker_right(), 1e-5f));
    EXPECT_TRUE(same_rotation(balloons_ferry_still(0.0f).scene.aircraft_rotation,
                              quat_about_y(0.35f) * quat_about_z(-0.14f)));
}

// The argument lowers the scene: with 100 the ferry, which floats at sea level, gets y = -100, and
// the props and the eye stand 100 m lower than with 0.
TEST(ShowcaseV58, TheBalloonSceneKeepsItsHeightAboveSeaLevel) {
    const BalloonsFerryStill high = balloons_ferry_still(100.0f);
    EXPECT_EQ(high.scene.aircraft_position.y, 15.0f);
    EXPECT_EQ(high.props[3].kind, PropKind::Ferry);
    EXPECT_EQ(high.props[3].position.y, -100.0f);
    const BalloonsFerryStill sea = balloons_ferry_still(0.0f);
    for (std::size_t k = 0; k < high.props.size(); ++k) {
        EXPECT_EQ(sea.props[k].position.y - high.props[k].position.y, 100.0f) << k;
        EXPECT_EQ(sea.props[k].kind, k < 3 ? PropKind::Balloon : PropKind::Ferry) << k;
    }
    EXPECT_EQ(sea.scene.eye.y - high.scene.eye.y, 100.0f);
}

// Over the approach the tanker flies 260 m while the gap shrinks from 51.2 m to 33.2 m, so the F-4
// covers 278 m and rises 2.2 m relative to the tanker.
TEST(ShowcaseV58, TheF4ClosesOnTheTankersDrogue) {
    struct Case {
        const char* name;
        RefuelingShot shot;
        Vec3 tanker;
        float behind_m;
        float below_m;
    };
    const Vec3 t0 = kTankerStart;
    const Case cases[] = {
        {"close-up", refueling_closeup_still(), t0, 33.5f, 6.2f},
        {"frame 0", refueling_rendezvous_frame(0.0f), t0, 51.2f, 8.4f},
        {"frame 23", refueling_rendezvous_frame(1.0f), t0 + 260.0f * tanker_fwd(), 33.2f, 6.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(near(c.shot.tanker.position, c.tanker, 1e-3f));
        EXPECT_TRUE(c.shot.tanker.large);
        EXPECT_TRUE(near(in_tanker_frame(c.shot.scene.aircraft_position, c.tanker), {-c.behind_m, 0.0f, -c.below_m},
                         2e-3f));
        EXPECT_TRUE(same_rotation(c.shot.scene.aircraft_rotation, tanker_rotation()));
        EXPECT_FALSE(c.shot.scene.lines.empty());  // the hose and drogue
    }
    const RefuelingShot last = refueling_rendezvous_frame(1.0f);
    EXPECT_TRUE(near(in_tanker_frame(last.scene.eye, last.tanker.position), {-38.0f, 26.0f, -0.3f}, 2e-3f));
    // The target, 22 m back and 4.6 m down, lies between the tanker and the F-4, which is 33.2 m
    // back and 6.2 m down.
    EXPECT_TRUE(near(in_tanker_frame(last.scene.target, last.tanker.position), {-22.0f, 0.0f, -4.6f}, 2e-3f));
}

// Water falls in frames 7 to 16 and smoke ends after 15, so one frame shows water without smoke.
// The nose comes up at 13, while the water is still falling.
TEST(ShowcaseV58, TheBomberDropsWaterOverTheFire) {
    for (int i = 0; i < kGifFrames; ++i) {
        SCOPED_TRACE(i);
        const WaterDropFrame frame = water_drop_frame(i, gif_fraction(i));
        EXPECT_EQ(frame.smoke, i <= 15);
        EXPECT_EQ(frame.water_at.has_value(), i >= 7 && i <= 16);
        // The forward axis has unit length, so the arcsine of its height is the pitch in radians;
        // the trip through a quaternion rounds, hence the tolerance.
        const float pitch = std::asin(body_vectors(frame.scene.aircraft_rotation).fwd.y);
        EXPECT_NEAR(pitch, i <= 12 ? -0.06f : 0.14f, 1e-5f);
        const Vec3 p = frame.scene.aircraft_position;
        EXPECT_EQ(p.x, 380.0f);
        if (frame.water_at) {
            EXPECT_EQ(*frame.water_at, (Vec3{380.0f, p.y - 1.2f, p.z}));
        }
    }
    EXPECT_TRUE(near(water_drop_frame(0, 0.0f).scene.aircraft_position, {380.0f, 37.0f, -180.0f}, 1e-4f));
    EXPECT_TRUE(near(water_drop_frame(23, 1.0f).scene.aircraft_position, {380.0f, 37.0f, -460.0f}, 1e-4f));
}

}  // namespace
}  // namespace corvane
