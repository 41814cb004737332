// Showcase v62 without a GPU: the constant orientations, the King Air's
// store, the B-52's wing rock and smoke and the orbiter's separation.
#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>

#include <gtest/gtest.h>

#include "corvane/capture/showcase_v62.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/render/aircraft_model.hpp"
#include "showcase_test_support.hpp"

namespace corvane {
namespace {

using test::near;
using test::same_rotation;

// Stored as x, y, z, w. The orientation test ties it to yaw -0.32 and pitch 0.11 (w = cos 0.16 *
// cos 0.055 = 0.98574), and the wing-rock test measures against it, so it must change together
// with the climb's attitude.
constexpr Quat kB52Climb{0.05427013f, -0.1590773f, 0.008758085f, 0.9857345f};

TEST(ShowcaseV62, TheConstantOrientationsAreTheirAngles) {
    EXPECT_TRUE(same_rotation(aurora_king_air_still().aircraft_rotation, quat_about_y(0.28f) * quat_about_z(-0.18f)));
    EXPECT_TRUE(same_rotation(bird_flock_still().scene.aircraft_rotation,
                              quat_about_y(std::numbers::pi_v<float>) * quat_about_x(-0.04f)));
    EXPECT_TRUE(same_rotation(kB52Climb, quat_about_y(-0.32f) * quat_about_x(0.11f)));
}

TEST(ShowcaseV62, TheKingAirFliesWithItsLightsOnAndTheFlockIsABirdFlock) {
    const DatarefMap store = aurora_king_air_store();
    EXPECT_EQ(store.get(showcase_ref::kPropAngle[0]), 45.0f);
    // The two propellers are set 90 degrees apart, so swapped or shared values would fail.
    EXPECT_EQ(store.get(showcase_ref::kPropAngle[1]), 135.0f);
    EXPECT_EQ(store.get(showcase_ref::kNavLights), 1.0f);
    EXPECT_EQ(store.get(showcase_ref::kBeaconLights), 1.0f);
    EXPECT_EQ(store.get("sim/graphics/view/view_is_external"), 1.0f);
    const PropPlacement flock = bird_flock_still().flock;
    EXPECT_EQ(flock.kind, PropKind::BirdFlock);
    EXPECT_EQ(flock.heading, 2.4f);  // the flock's phase
}

TEST(ShowcaseV62, TheB52RocksMostInTheMiddleAndSmokesLeftToRight) {
    float largest = 0.0f;
    int largest_at = -1;
    for (int i = 0; i < kGifFrames; ++i) {
        SCOPED_TRACE(i);
        const B52ClimbFrame frame = b52_climb_frame(gif_fraction(i));
        // Turning the right axis back by the unrocked climb gives (cos r, sin r, 0) for a rock of
        // r, so the negated y below is the sine of the wing drop.
        const BodyVectors axes = body_vectors(frame.scene.aircraft_rotation);
        // The wing rock lowers the right wing against the climb's attitude.
        const float rock = -rotate_inverse(kB52Climb, axes.right).y;
        // Frames 11 and 12 lie equally far from the middle, so their rocks tie up to rounding. The
        // small margin stops rounding noise from moving the maximum on, and the check after the
        // loop accepts either frame.
        if (rock > largest + 1e-6f) {
            largest = rock;
            largest_at = i;
        }
        // Eight puffs, left to right along the wing, 3.5 m aft and 2.2 m down.
        const Vec3 p = frame.scene.aircraft_position;
        // Starts far below any wing position so that the first puff passes the ordering check.
        float previous = -1e9f;
        for (const Vec3& puff : frame.smoke) {
            const float across = dot(puff - p, axes.right);
            EXPECT_GT(across, previous);
            previous = across;
        }
        // The 2.2 m drop is along world y, while the side and aft offsets follow the rocked wing.
        EXPECT_TRUE(near(frame.smoke[0], p - 16.8f * axes.right - 3.5f * axes.fwd - Vec3{0.0f, 2.2f, 0.0f}, 1e-3f));
        EXPECT_EQ(frame.heading, axes.fwd);
        EXPECT_EQ(frame.scene.target, p);
    }
    EXPECT_TRUE(largest_at == 11 || largest_at == 12) << largest_at;
    const B52ClimbFrame first = b52_climb_frame(0.0f);
    EXPECT_EQ(first.scene.aircraft_position, (Vec3{-400.0f, 520.0f, -1400.0f}));
    EXPECT_TRUE(same_rotation(first.scene.aircraft_rotation, kB52Climb));
    EXPECT_TRUE(near(b52_climb_frame(1.0f).scene.aircraft_position, {-220.0f, 710.0f, -1820.0f}, 1e-3f));
    EXPECT_NEAR(std::sin(3.141593f * gif_fraction(11)), std::sin(3.141593f * gif_fraction(12)), 1e-6f);
}

// Separation is 0 through frame 4 and reaches 1 at the last frame. Meanwhile the orbiter's offset
// from the carrier grows from (0, 6.35, 2.5) to (0, 38.35, 26.5), 32 m up and 24 m back, and the
// carrier ends with its nose 0.08 rad down.
TEST(ShowcaseV62, TheOrbiterSeparatesFromFrame5) {
    for (int i = 0; i < kGifFrames; ++i) {
        SCOPED_TRACE(i);
        const ShuttleSeparationFrame frame = shuttle_separation_frame(gif_fraction(i));
        if (i <= 4)
            EXPECT_EQ(frame.separation, 0.0f);
        else
            EXPECT_GT(frame.separation, 0.0f);
        EXPECT_EQ(frame.orbiter.kind, PropKind::Shuttle);
    }
    const ShuttleSeparationFrame riding = shuttle_separation_frame(gif_fraction(4));
    const Vec3 p = riding.scene.aircraft_position;
    EXPECT_TRUE(near(riding.orbiter.position - p, {0.0f, 6.35f, 2.5f}, 1e-3f));
    EXPECT_TRUE(same_rotation(riding.scene.aircraft_rotation, Quat{}));
    const ShuttleSeparationFrame last = shuttle_separation_frame(1.0f);
    EXPECT_EQ(last.separation, 1.0f);
    EXPECT_TRUE(near(last.scene.aircraft_position, {-650.0f, 938.0f, -1980.0f}, 1e-3f));
    EXPECT_TRUE(near(last.orbiter.position - last.scene.aircraft_position, {0.0f, 38.35f, 26.5f}, 1e-3f));
    EXPECT_TRUE(same_rotation(last.scene.aircraft_rotation, quat_about_x(-0.08f)));
}

// The orbiter rides on the demo carrier's mounts until it separates: its
// belly lies on the highest points of the carrier under it (the tops of the
// mounts), neither above them nor sunk into them.
TEST(ShowcaseV62, TheOrbiterRestsOnTheCarriersMounts) {
    const std::filesystem::path file = std::filesystem::path(CORVANE_DEMO_DIR) / kShowcase747NasaPath;
    const auto carrier = load_acf(file);
    ASSERT_TRUE(carrier) << file;
    const AircraftPlan plan = plan_aircraft(*carrier, file.parent_path(), std::nullopt);
    // The first and the last riding frame: from frame 5 on the orbiter has left the mounts.
    for (const int i : {0, 4}) {
        SCOPED_TRACE(i);
        const ShuttleSeparationFrame frame = shuttle_separation_frame(gif_fraction(i));
        // A turned carrier would make the sums below wrong, since part offsets and vertices are
        // added to its position without rotation.
        ASSERT_TRUE(same_rotation(frame.scene.aircraft_rotation, Quat{}));  // the carrier level: parts unturned
        // The orbiter's lowest points and the box they span across.
        const MeshBuilder orbiter = build_props(std::span{&frame.orbiter, 1});
        float belly_y = std::numeric_limits<float>::max();
        for (const Vertex& v : orbiter.vertices) belly_y = std::min(belly_y, v.position[1]);
        // Inverted limits, so the first belly vertex sets both sides of the box.
        float x0 = std::numeric_limits<float>::max(), x1 = -x0, z0 = x0, z1 = -x0;
        for (const Vertex& v : orbiter.vertices) {
            // Vertices within 1 cm of the lowest count as belly; the rest would widen the box
            // beyond the area of contact.
            if (v.position[1] > belly_y + 0.01f) continue;
            x0 = std::min(x0, v.position[0]);
            x1 = std::max(x1, v.position[0]);
            z0 = std::min(z0, v.position[2]);
            z1 = std::max(z1, v.position[2]);
        }
        // The carrier's highest point under that box, as drawn at its position.
        const Vec3 p = frame.scene.aircraft_position;
        float carrier_top = -std::numeric_limits<float>::max();
        for (const AircraftPartPlan& part : plan.parts)
            for (const ObjVertex& v : part.model.vertices) {
                const Vec3 at = p + part.offset + Vec3{v.x, v.y, v.z};
                // Only vertices are tested, not the faces between them, so the mounts' tops need
                // vertices inside the box to count.
                if (at.x >= x0 && at.x <= x1 && at.z >= z0 && at.z <= z1) carrier_top = std::max(carrier_top, at.y);
            }
        // This also fails when no vertex fell inside the box, because the top then keeps its huge
        // negative start value.
        EXPECT_GT(carrier_top, p.y + 4.0f) << "the mounts stand on the carrier's back";
        EXPECT_NEAR(belly_y, carrier_top, 0.02f);
    }
}

}  // namespace
}  // namespace corvane
