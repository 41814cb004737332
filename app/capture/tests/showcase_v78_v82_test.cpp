// The showcases v78 to v82 without a GPU: the gate lines, the stills'
// attitude and nozzle constants against the turns they stand for, and each
// GIF frame's pose, plume nozzles and shown flight values.
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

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

TEST(ShowcaseV78, EightGatesStandOutAlongTheCourse) {
    const std::vector<DebugLine> gates = v78_gate_lines();
    ASSERT_EQ(gates.size(), 40u);
    // Out from the threshold against the course (−z): every gate south of it.
    for (const DebugLine& line : gates) {
        EXPECT_GT(line.start.z, kV78GateThreshold.z);
        EXPECT_GT(line.end.z, kV78GateThreshold.z);
    }
}

TEST(ShowcaseV78, TheApproachDescendsTheCourseAndLeavesTheLoadFactor) {
    struct Case {
        int i;
        Vec3 position;
        Vec3 eye;
    };
    const Case cases[] = {
        {0, {0.0f, 96.0f, 820.0f}, {10.0f, 101.5f, 838.0f}},
        {23, {0.0f, 16.0f, -100.0f}, {10.0f, 21.5f, -82.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        const V78Frame frame = v78_gif_frame(gif_fraction(c.i));
        EXPECT_TRUE(test::near(frame.position, c.position, 1e-3f));
        EXPECT_TRUE(test::near(frame.eye, c.eye, 1e-3f));
        ASSERT_TRUE(frame.flight.position);
        EXPECT_TRUE(test::near(*frame.flight.position, c.position, 1e-3f));
        EXPECT_EQ(frame.flight.heading_deg, 162.0f);
        EXPECT_EQ(frame.flight.n1_pct, 54.0f);
        // The inspectors' still set the load factor; the GIF keeps it.
        EXPECT_FALSE(frame.flight.g_load);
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
        {"v78 approach", kV78ApproachRotation, quat_about_x(-0.045f)},
        {"v80 blade elements", kV80BladeStillRotation, yaw_roll_pitch(0.68f, -0.26f, 0.06f)},
        {"v80 F-4", kV80F4StillRotation, yaw_roll_pitch(0.55f, -0.38f, 0.10f)},
        {"v82 Viggen", kV82ViggenStillRotation, yaw_roll_pitch(0.58f, -0.34f, 0.08f)},
    };
    for (const Case& c : cases) EXPECT_TRUE(test::same_rotation(c.constant, c.turns)) << c.still;

    // The plumes' nozzles sit behind the aircraft on its nose axis.
    EXPECT_TRUE(test::near(kV80F4StillNose, nose_axis(kV80F4StillRotation), 1e-5f));
    const Vec3 centre = kV80F4StillPosition - kV80NozzleAftM * kV80F4StillNose;
    const Vec3 side = kV80NozzleSideM * right_axis(kV80F4StillRotation);
    EXPECT_TRUE(test::near(kV80F4StillNozzles[0], centre - side, 1e-3f));
    EXPECT_TRUE(test::near(kV80F4StillNozzles[1], centre + side, 1e-3f));
    EXPECT_TRUE(test::near(kV82ViggenStillNose, nose_axis(kV82ViggenStillRotation), 1e-5f));
    EXPECT_TRUE(test::near(kV82ViggenStillNozzle, kV82ViggenStillPosition - kV82NozzleAftM * kV82ViggenStillNose,
                           1e-3f));
}

// ---------------------------------------------------------------------------
// v80 and v82: the jets' turns
// ---------------------------------------------------------------------------

TEST(ShowcaseV80, TheF4sTurnStartsAndEndsAtItsGivenValues) {
    struct Case {
        int i;
        Vec3 position;
        float yaw_rad;
        float drag_scale;
        float heading_deg;
        float pitch_deg;
        float mach;
    };
    const Case cases[] = {
        {0, {-1850.0f, 410.0f, -780.0f}, 0.45f, 0.95f, 334.0f, 4.8f, 0.74f},
        {23, {-1530.0f, 485.0f, -1400.0f}, 0.70f, 1.35f, 320.0f, 8.0f, 0.82f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        const V80Frame frame = v80_gif_frame(gif_fraction(c.i));
        EXPECT_TRUE(test::near(frame.position, c.position, 1e-3f));
        EXPECT_NEAR(frame.roll_deg, -18.0f, 1e-4f);
        // Yaw · roll · pitch: the roll about z comes before the pitch.
        EXPECT_TRUE(test::same_rotation(frame.rotation,
                                        yaw_roll_pitch(c.yaw_rad, -18.0f * kRadiansPerDegree, 0.08f)));
        EXPECT_NEAR(frame.g_load, 1.15f, 1e-5f);
        EXPECT_NEAR(frame.lift_scale, 0.85f * 1.15f, 1e-5f);
        EXPECT_NEAR(frame.drag_scale, c.drag_scale, 1e-5f);
        EXPECT_NEAR(*frame.flight.heading_deg, c.heading_deg, 1e-4f);
        EXPECT_NEAR(*frame.flight.pitch_deg, c.pitch_deg, 1e-5f);
        EXPECT_NEAR(*frame.flight.mach, c.mach, 1e-5f);
        EXPECT_EQ(frame.flight.n1_pct, 102.0f);
        EXPECT_NEAR(length(*frame.flight.velocity_mps), 245.0f, 1e-3f);
        EXPECT_TRUE(test::near(frame.eye, c.position + Vec3{16.0f, 5.8f, 17.5f}, 1e-3f));
    }
}

TEST(ShowcaseV82, TheViggensTurnStartsAndEndsAtItsGivenValues) {
    struct Case {
        int i;
        Vec3 position;
        float yaw_rad;
        float phase;
        float heading_deg;
        float pitch_deg;
        float mach;
    };
    const Case cases[] = {
        {0, {-1850.0f, 410.0f, -760.0f}, 0.5f, 0.0f, 330.0f, 4.5f, 0.78f},
        {23, {-1570.0f, 475.0f, -1340.0f}, 0.74f, 2.4f, 316.0f, 7.3f, 0.86f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        const V82Frame frame = v82_gif_frame(gif_fraction(c.i));
        EXPECT_TRUE(test::near(frame.position, c.position, 1e-3f));
        EXPECT_NEAR(frame.roll_deg, -16.0f, 1e-4f);
        EXPECT_TRUE(test::same_rotation(frame.rotation,
                                        yaw_roll_pitch(c.yaw_rad, -16.0f * kRadiansPerDegree, 0.07f)));
        EXPECT_NEAR(frame.vortex_phase, c.phase, 1e-6f);
        EXPECT_NEAR(*frame.flight.g_load, 1.2f, 1e-5f);
        EXPECT_NEAR(*frame.flight.heading_deg, c.heading_deg, 1e-4f);
        EXPECT_NEAR(*frame.flight.pitch_deg, c.pitch_deg, 1e-5f);
        EXPECT_NEAR(*frame.flight.mach, c.mach, 1e-5f);
        EXPECT_EQ(frame.flight.n1_pct, 101.5f);
        EXPECT_NEAR(length(*frame.flight.velocity_mps), 255.0f, 1e-3f);
        EXPECT_TRUE(test::near(frame.nozzle, frame.position - 7.8f * frame.nose, 1e-4f));
        EXPECT_TRUE(test::near(frame.target, c.position + Vec3{-1.5f, -0.4f, -1.5f}, 1e-3f));
    }
}

// Bank and load factor rise and fall symmetrically, deepest at frames 11
// and 12 alike, in both turns.
TEST(ShowcaseV80, BankAndLoadPeakInTheMiddleOfBothTurns) {
    struct Turn {
        std::string_view name;
        std::function<float(int)> roll_deg;
        std::function<float(int)> g_load;
        float deepest_roll_deg;
    };
    const float s = std::sin(3.1415927f * 11.0f / 23.0f);
    const Turn turns[] = {
        {"F-4", [](int i) { return v80_gif_frame(gif_fraction(i)).roll_deg; },
         [](int i) { return v80_gif_frame(gif_fraction(i)).g_load; }, -18.0f - 38.0f * s},
        {"Viggen", [](int i) { return v82_gif_frame(gif_fraction(i)).roll_deg; },
         [](int i) { return *v82_gif_frame(gif_fraction(i)).flight.g_load; }, -16.0f - 34.0f * s},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.name);
        for (int i = 0; i < kGifFrames; ++i) {
            EXPECT_NEAR(t.roll_deg(i), t.roll_deg(kGifFrames - 1 - i), 1e-3f) << i;
            EXPECT_NEAR(t.g_load(i), t.g_load(kGifFrames - 1 - i), 1e-4f) << i;
            EXPECT_GE(t.roll_deg(i), t.roll_deg(11) - 1e-4f) << i;
            EXPECT_LE(t.g_load(i), t.g_load(11) + 1e-5f) << i;
        }
        EXPECT_NEAR(t.roll_deg(11), t.deepest_roll_deg, 1e-4f);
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
        const V80Frame f4 = v80_gif_frame(gif_fraction(i));
        fresh_afterburner_plumes(list, f4.nozzles, f4.nose);
        ASSERT_EQ(list.size(), 12u);
        for (const Particle& p : list) {
            EXPECT_EQ(p.age, 0.0f);
            // Behind the nozzles, never ahead of the aircraft.
            EXPECT_LT(dot(p.position - f4.position, f4.nose), 0.0f);
        }
        // The two nozzles stand 1.3 m apart, one each side of the centre line.
        EXPECT_NEAR(length(f4.nozzles[1] - f4.nozzles[0]), 2.0f * kV80NozzleSideM, 1e-3f);
        EXPECT_GT(dot(f4.nozzles[1] - f4.nozzles[0], f4.right), 0.0f);

        const V82Frame viggen = v82_gif_frame(gif_fraction(i));
        fresh_afterburner_plumes(list, std::span(&viggen.nozzle, 1), viggen.nose);
        EXPECT_EQ(list.size(), 6u);
    }
}

}  // namespace
}  // namespace corvane
