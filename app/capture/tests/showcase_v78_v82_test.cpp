// The showcases v78 to v82 without a GPU: the gate lines, the stills'
// attitude and nozzle constants against the turns they stand for, and each
// GIF frame's pose, plume nozzles and shown flight values.
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/app/camera.hpp"
#include "corvane/capture/showcase_v78_v82.hpp"
#include "corvane/formats/units.hpp"
#include "showcase_test_support.hpp"

namespace corvane {
namespace {

// ---------------------------------------------------------------------------
// v78
// ---------------------------------------------------------------------------

// Where a point stands against a runway: metres past its threshold along
// its course (negative before it), to the right of its centreline, and over
// the threshold.
struct OnRunway {
    float past_m, right_m, up_m;
};
OnRunway on_runway(const SceneRunway& r, const Vec3& p) {
    const Vec3 along = normalize_or_zero(Vec3{r.end_2.x - r.end_1.x, 0.0f, r.end_2.z - r.end_1.z});
    const Vec3 right{-along.z, 0.0f, along.x};
    const Vec3 d = p - r.end_1;
    return {dot(d, along), dot(d, right), d.y};
}

// The tunnel and the Columbia's approaches on runways of two courses: the
// gate centres every 220 m back from the threshold and every GIF point on
// the centreline and on the 3° glide path 14 m over the threshold; the GIF
// from 1220 m to 300 m before it at 52 m/s down the path, the nose and the
// chase camera along the course, the camera looking 8 m over the threshold.
TEST(ApproachGates, TheTunnelAndThePathFollowTheRunwaysApproach) {
    const float sin_h = std::sin(163.0f * kRadiansPerDegree), cos_h = std::cos(163.0f * kRadiansPerDegree);
    const SceneWorld worlds[] = {
        test::one_runway_world({120.0f, 4.0f, -60.0f}, {120.0f + 3000.0f * sin_h, 4.0f, -60.0f - 3000.0f * cos_h}),
        test::one_runway_world({-500.0f, 30.0f, 900.0f}, {-500.0f, 30.0f, -1100.0f}),
    };
    for (const SceneWorld& world : worlds) {
        const SceneRunway& r = world.runways.front();
        SCOPED_TRACE(fmt::format("heading {:.0f}", r.heading_rad * kDegreesPerRadian));
        const RunwayFrame runway = runway_frame(world);
        const auto expect_on_glide_path = [&](const Vec3& p, float before_m) {
            const OnRunway at = on_runway(r, p);
            EXPECT_NEAR(at.past_m, -before_m, 1e-2f);
            EXPECT_NEAR(at.right_m, 0.0f, 1e-2f);
            EXPECT_NEAR(at.up_m, 14.0f + before_m * std::tan(3.0f * kRadiansPerDegree), 0.02f);
        };

        const std::vector<DebugLine> gates = ils_gate_lines(runway);
        ASSERT_EQ(gates.size(), 40u);
        for (int k = 1; k <= 8; ++k) {
            SCOPED_TRACE(fmt::format("gate {}", k));
            // A gate's first and third lines start at opposite corners.
            const auto first = static_cast<std::size_t>(5 * (k - 1));
            expect_on_glide_path(0.5f * (gates[first].start + gates[first + 2].start), 220.0f * static_cast<float>(k));
        }

        const GatesApproachStill still = gates_approach_still(runway);
        expect_on_glide_path(still.position, 920.0f);
        EXPECT_TRUE(test::near(nose_axis(still.rotation), Vec3{runway.along.x * std::cos(0.04f), -std::sin(0.04f),
                                                               runway.along.z * std::cos(0.04f)},
                               1e-5f));

        for (int i = 0; i < kGifFrames; ++i) {
            SCOPED_TRACE(i);
            const GatesApproachFrame frame = gates_approach_gif_frame(runway, gif_fraction(i));
            expect_on_glide_path(frame.position, 1220.0f - 920.0f * gif_fraction(i));
            ASSERT_TRUE(frame.flight.position && frame.flight.velocity_mps);
            EXPECT_TRUE(test::near(*frame.flight.position, frame.position, 0.0f));
            const Vec3 v = *frame.flight.velocity_mps;
            EXPECT_NEAR(on_runway(r, r.end_1 + v).past_m, 52.0f, 1e-3f);
            EXPECT_NEAR(on_runway(r, r.end_1 + v).right_m, 0.0f, 1e-3f);
            EXPECT_NEAR(-v.y / 52.0f, std::tan(3.0f * kRadiansPerDegree), 1e-5f);
            EXPECT_TRUE(test::near(nose_axis(frame.rotation), Vec3{runway.along.x * std::cos(0.045f),
                                                                   -std::sin(0.045f), runway.along.z * std::cos(0.045f)},
                                   1e-5f));
            // The chase camera: right of the course, behind and over the aircraft.
            const OnRunway eye = on_runway(r, frame.eye), at = on_runway(r, frame.position);
            EXPECT_NEAR(eye.right_m - at.right_m, 10.0f, 1e-2f);
            EXPECT_NEAR(at.past_m - eye.past_m, 18.0f, 1e-2f);
            EXPECT_NEAR(eye.up_m - at.up_m, 5.5f, 1e-2f);
            EXPECT_TRUE(test::near(frame.target, r.end_1 + Vec3{0.0f, 8.0f, 0.0f}, 1e-3f));
            // The UI's heading follows the drawn nose; the inspectors' still
            // set the load factor and the GIF keeps it.
            EXPECT_FALSE(frame.flight.heading_deg);
            EXPECT_FALSE(frame.flight.g_load);
            EXPECT_EQ(frame.flight.n1_pct, 54.0f);
        }
    }
}

// ---------------------------------------------------------------------------
// The stills' constants
// ---------------------------------------------------------------------------

TEST(ShowcaseV80, TheStillsConstantsAreTheTurnsTheyName) {
    struct Case {
        std::string_view still;
        Quat constant;
        Quat turns;
    };
    const Case cases[] = {
        {"v78 approach", kGatesGifApproachRotation, quat_about_x(-0.045f)},
        {"v80 blade elements", kBladeElementsStillRotation, yaw_roll_pitch(0.68f, -0.26f, 0.06f)},
        {"v80 F-4", kF4AfterburnerStillRotation, yaw_roll_pitch(0.55f, -0.38f, 0.10f)},
        {"v82 Viggen", kViggenVortexStillRotation, yaw_roll_pitch(0.58f, -0.34f, 0.08f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.still);
        test::expect_near(c.constant, c.turns, 2e-6f);
    }

    // The plumes' nozzles sit behind the aircraft on its nose axis.
    EXPECT_TRUE(test::near(kF4AfterburnerStillNose, nose_axis(kF4AfterburnerStillRotation), 1e-5f));
    const Vec3 centre = kF4AfterburnerStillPosition - kF4NozzleAftM * kF4AfterburnerStillNose;
    const Vec3 side = kF4NozzleSideM * right_axis(kF4AfterburnerStillRotation);
    EXPECT_TRUE(test::near(kF4AfterburnerStillNozzles[0], centre - side, 1e-3f));
    EXPECT_TRUE(test::near(kF4AfterburnerStillNozzles[1], centre + side, 1e-3f));
    EXPECT_TRUE(test::near(kViggenVortexStillNose, nose_axis(kViggenVortexStillRotation), 1e-5f));
    EXPECT_TRUE(test::near(kViggenVortexStillNozzle,
                           kViggenVortexStillPosition - kViggenNozzleAftM * kViggenVortexStillNose, 1e-3f));
}

// ---------------------------------------------------------------------------
// v80 and v82: the jets' turns
// ---------------------------------------------------------------------------

JetTurnFrame f4_turn(int i) { return f4_turn_gif_frame(gif_fraction(i)).turn; }
JetTurnFrame viggen_turn(int i) { return viggen_turn_gif_frame(gif_fraction(i)).turn; }

// Both turns at their first and last frames: the bank is back at its start,
// the load factor too, the shown values have run their ramps.
TEST(ShowcaseV80, BothTurnsStartAndEndAtTheirGivenValues) {
    struct Case {
        std::string_view jet;
        int i;
        JetTurnFrame (*turn)(int);
        Vec3 position;
        float yaw_rad, roll_deg, pitch_rad, g_load;
        float heading_deg, pitch_deg, mach, n1_pct, speed_mps;
        Vec3 eye_offset;
    };
    const Case cases[] = {
        {"F-4", 0, f4_turn, {-1850.0f, 410.0f, -780.0f}, 0.45f, -18.0f, 0.08f, 1.15f, 334.0f, 4.8f, 0.74f, 102.0f,
         245.0f, {16.0f, 5.8f, 17.5f}},
        {"F-4", 23, f4_turn, {-1530.0f, 485.0f, -1400.0f}, 0.70f, -18.0f, 0.08f, 1.15f, 320.0f, 8.0f, 0.82f, 102.0f,
         245.0f, {16.0f, 5.8f, 17.5f}},
        {"Viggen", 0, viggen_turn, {-1850.0f, 410.0f, -760.0f}, 0.5f, -16.0f, 0.07f, 1.2f, 330.0f, 4.5f, 0.78f, 101.5f,
         255.0f, {16.5f, 5.4f, 18.0f}},
        {"Viggen", 23, viggen_turn, {-1570.0f, 475.0f, -1340.0f}, 0.74f, -16.0f, 0.07f, 1.2f, 316.0f, 7.3f, 0.86f,
         101.5f, 255.0f, {16.5f, 5.4f, 18.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} frame {}", c.jet, c.i));
        const JetTurnFrame t = c.turn(c.i);
        EXPECT_TRUE(test::near(t.position, c.position, 1e-3f));
        EXPECT_NEAR(t.roll_deg, c.roll_deg, 1e-4f);
        // Yaw · roll · pitch: the roll about z comes before the pitch.
        test::expect_near(t.rotation, yaw_roll_pitch(c.yaw_rad, c.roll_deg * kRadiansPerDegree, c.pitch_rad), 2e-6f);
        EXPECT_NEAR(t.g_load, c.g_load, 1e-5f);
        ASSERT_TRUE(t.flight.position && t.flight.velocity_mps && t.flight.heading_deg && t.flight.pitch_deg &&
                    t.flight.roll_deg && t.flight.mach && t.flight.g_load && t.flight.n1_pct);
        EXPECT_TRUE(test::near(*t.flight.position, c.position, 1e-3f));
        EXPECT_NEAR(length(*t.flight.velocity_mps), c.speed_mps, 1e-3f);
        EXPECT_GT(dot(*t.flight.velocity_mps, t.nose), 0.0f);
        EXPECT_NEAR(*t.flight.heading_deg, c.heading_deg, 1e-4f);
        EXPECT_NEAR(*t.flight.pitch_deg, c.pitch_deg, 1e-5f);
        EXPECT_EQ(*t.flight.roll_deg, t.roll_deg);
        EXPECT_NEAR(*t.flight.mach, c.mach, 1e-5f);
        EXPECT_EQ(*t.flight.g_load, t.g_load);
        EXPECT_EQ(*t.flight.n1_pct, c.n1_pct);
        EXPECT_TRUE(test::near(t.eye, c.position + c.eye_offset, 1e-3f));
    }
}

// The F-4's vectors: lift scale with the load factor, drag scale 0.95 → 1.35.
TEST(ShowcaseV80, TheVectorScalesFollowTheLoadAndTheFrames) {
    struct Case {
        int i;
        float drag_scale;
    };
    for (const Case c : {Case{0, 0.95f}, Case{11, 0.95f + 0.4f * 11.0f / 23.0f}, Case{23, 1.35f}}) {
        SCOPED_TRACE(c.i);
        const F4TurnFrame f4 = f4_turn_gif_frame(gif_fraction(c.i));
        EXPECT_NEAR(f4.lift_scale, 0.85f * f4.turn.g_load, 1e-6f);
        EXPECT_NEAR(f4.drag_scale, c.drag_scale, 1e-5f);
    }
}

// The Viggen's vortex phase grows 0 → 2.4; its nozzle trails 7.8 m behind.
TEST(ShowcaseV82, TheVortexPhaseGrowsAndTheNozzleTrails) {
    struct Case {
        int i;
        float phase;
    };
    for (const Case c : {Case{0, 0.0f}, Case{11, 2.4f * 11.0f / 23.0f}, Case{23, 2.4f}}) {
        SCOPED_TRACE(c.i);
        const ViggenTurnFrame viggen = viggen_turn_gif_frame(gif_fraction(c.i));
        EXPECT_NEAR(viggen.vortex_phase, c.phase, 1e-5f);
        EXPECT_TRUE(test::near(viggen.nozzle, viggen.turn.position - 7.8f * viggen.turn.nose, 1e-4f));
        EXPECT_TRUE(test::near(viggen.turn.target, viggen.turn.position + Vec3{-1.5f, -0.4f, -1.5f}, 1e-3f));
    }
}

// Bank and load factor rise and fall symmetrically, deepest at frames 11
// and 12 alike, in both turns.
TEST(ShowcaseV80, BankAndLoadPeakInTheMiddleOfBothTurns) {
    struct Turn {
        std::string_view jet;
        JetTurnFrame (*turn)(int);
        float deepest_roll_deg;
    };
    const float s = std::sin(3.1415927f * 11.0f / 23.0f);
    const Turn turns[] = {{"F-4", f4_turn, -18.0f - 38.0f * s}, {"Viggen", viggen_turn, -16.0f - 34.0f * s}};
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.jet);
        const JetTurnFrame deepest = t.turn(11);
        for (int i = 0; i < kGifFrames; ++i) {
            const JetTurnFrame a = t.turn(i);
            const JetTurnFrame b = t.turn(kGifFrames - 1 - i);
            EXPECT_NEAR(a.roll_deg, b.roll_deg, 1e-3f) << i;
            EXPECT_NEAR(a.g_load, b.g_load, 1e-4f) << i;
            EXPECT_GE(a.roll_deg, deepest.roll_deg - 1e-4f) << i;
            EXPECT_LE(a.g_load, deepest.g_load + 1e-5f) << i;
        }
        EXPECT_NEAR(deepest.roll_deg, t.deepest_roll_deg, 1e-4f);
    }
}

// Each frame's list holds only its own fresh plumes, whatever the frame
// before left: twelve for the F-4's two nozzles, six for the Viggen.
TEST(ShowcaseV80, EveryFrameDrawsOnlyItsOwnFreshPlumes) {
    std::vector<Particle> list;
    for (int k = 0; k < 200; ++k) emit_afterburner_plume(list, Vec3{0.0f, 0.0f, 0.0f}, Vec3{0.0f, 0.0f, -1.0f});
    update_particles(list, 0.01f);
    ASSERT_FALSE(list.empty());
    for (const int i : {0, 11, 23}) {
        SCOPED_TRACE(i);
        const F4TurnFrame f4 = f4_turn_gif_frame(gif_fraction(i));
        fresh_afterburner_plumes(list, f4.nozzles, f4.turn.nose);
        ASSERT_EQ(list.size(), 12u);
        for (const Particle& p : list) {
            EXPECT_EQ(p.age, 0.0f);
            // Behind the nozzles, never ahead of the aircraft.
            EXPECT_LT(dot(p.position - f4.turn.position, f4.turn.nose), 0.0f);
        }
        // The two nozzles stand 1.3 m apart, one each side of the centre line.
        EXPECT_NEAR(length(f4.nozzles[1] - f4.nozzles[0]), 2.0f * kF4NozzleSideM, 1e-3f);
        EXPECT_GT(dot(f4.nozzles[1] - f4.nozzles[0], f4.turn.right), 0.0f);

        const ViggenTurnFrame viggen = viggen_turn_gif_frame(gif_fraction(i));
        fresh_afterburner_plumes(list, std::span(&viggen.nozzle, 1), viggen.turn.nose);
        EXPECT_EQ(list.size(), 6u);
    }
}

}  // namespace
}  // namespace corvane
