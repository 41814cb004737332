// The showcases v84 and v86 without a GPU: the stills' attitude constants
// against their angles, v84's bolts by the bits of the frame number and its
// storm flight, v86's banking GIF and the F-22's nozzles and plume axis.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v84.hpp"
#include "corvane/capture/showcase_v86.hpp"
#include "corvane/render/frame_render.hpp"
#include "showcase_test_support.hpp"

namespace corvane {
namespace {

// A still's attitude kept as a constant, and the turns it stands for.
struct HeldAttitude {
    const char* shot;
    Quat held;
    float yaw_rad, roll_rad, pitch_rad;
};

void expect_attitudes(std::initializer_list<HeldAttitude> table) {
    for (const HeldAttitude& a : table) {
        SCOPED_TRACE(a.shot);
        test::expect_near(yaw_roll_pitch(a.yaw_rad, a.roll_rad, a.pitch_rad), a.held, 2e-6f);
    }
}

// ---------------------------------------------------------------------------
// v84
// ---------------------------------------------------------------------------

TEST(ShowcaseV84, TheStillsAttitudesAreYawRollPitch) {
    expect_attitudes({{"cdu", kCduClimbingTurnRotation, 0.50f, -0.20f, 0.12f},
                      {"night", kJetNightClimbRotation, 0.28f, -0.14f, 0.16f},
                      {"storm", kHerculesStormRotation, 0.62f, -0.22f, 0.0f}});
}

TEST(ShowcaseV84, TheStormStillHasTwoBoltsAndTheC130FourDiscs) {
    EXPECT_EQ(hercules_storm_bolts().size(), 2u * 37u);
    const DatarefMap store = hercules_store();
    EXPECT_EQ(store.size(), 5u);
    EXPECT_EQ(test::stored_value(store, kViewIsExternalDataref), 1.0f);
    for (const char* name : {"sim/flightmodel2/engines/prop_is_disc[0]", "sim/flightmodel2/engines/prop_is_disc[1]",
                             "sim/flightmodel2/engines/prop_is_disc[2]", "sim/flightmodel2/engines/prop_is_disc[3]"})
        EXPECT_EQ(test::stored_value(store, name), 1.0f);
}

// Bits of i: the near bolt while bit 1 is clear, the far one while i mod 6
// is 4 or 5; so the frames go dark, single or double in this pattern.
TEST(ShowcaseV84, TheGifsBoltsFlashByTheFrameNumber) {
    const std::vector<int> dark = {2, 3, 6, 7, 14, 15, 18, 19};
    const std::vector<int> both = {4, 5, 16, 17};
    const auto in = [](const std::vector<int>& set, int i) { return std::find(set.begin(), set.end(), i) != set.end(); };
    for (int i = 0; i < kGifFrames; ++i) {
        SCOPED_TRACE(i);
        const std::size_t bolts = in(dark, i) ? 0u : in(both, i) ? 2u : 1u;
        EXPECT_EQ(hercules_lightning_frame(i, gif_fraction(i)).scene.lines.size(), 37u * bolts);
    }
    // Frames 10 and 11 light the far bolt alone, 0 and 1 the near one alone.
    EXPECT_TRUE(far_bolt_lit(10) && !near_bolt_lit(10));
    EXPECT_TRUE(near_bolt_lit(1) && !far_bolt_lit(1));
}

// The near bolt of frames 0 and 1 hangs from the same point relative to the
// aircraft, but with seeds 17 and 18 it takes two shapes.
TEST(ShowcaseV84, FramesZeroAndOneDrawTheNearBoltInTwoShapes) {
    const HerculesLightningFrame a = hercules_lightning_frame(0, gif_fraction(0));
    const HerculesLightningFrame b = hercules_lightning_frame(1, gif_fraction(1));
    ASSERT_EQ(a.scene.lines.size(), 37u);
    ASSERT_EQ(b.scene.lines.size(), 37u);
    const Vec3 top{-920.0f, 880.0f, -1050.0f};
    EXPECT_TRUE(test::near(a.scene.lines.front().start - a.position, top, 1e-3f));
    EXPECT_TRUE(test::near(b.scene.lines.front().start - b.position, top, 1e-3f));
    std::size_t same = 0;
    for (std::size_t k = 0; k < a.scene.lines.size(); ++k)
        if (test::near(a.scene.lines[k].end - a.position, b.scene.lines[k].end - b.position, 0.5f)) ++same;
    EXPECT_LT(same, 5u);
}

TEST(ShowcaseV84, TheC130FliesOnAndBanksMostMidway) {
    const HerculesLightningFrame first = hercules_lightning_frame(0, 0.0f);
    EXPECT_TRUE(test::near(first.position, {-1850.0f, 390.0f, -720.0f}, 1e-4f));
    EXPECT_TRUE(test::same_rotation(first.rotation, yaw_roll_pitch(0.58f, deg_to_rad(-14.0f), 0.0f)));
    EXPECT_EQ(*first.flight.heading_deg, 324.0f);
    EXPECT_EQ(*first.flight.g_load, 1.08f);
    EXPECT_TRUE(test::near(first.scene.eye, first.position + Vec3{36.0f, 9.0f, 36.0f}, 1e-4f));
    EXPECT_EQ(first.scene.hour, 19.1f);

    const HerculesLightningFrame last = hercules_lightning_frame(23, 1.0f);
    EXPECT_TRUE(test::near(last.position, {-1630.0f, 420.0f, -1160.0f}, 1e-3f));
    EXPECT_TRUE(test::same_rotation(last.rotation, yaw_roll_pitch(0.72f, deg_to_rad(-14.0f), 0.0f)));
    EXPECT_NEAR(last.roll_deg, -14.0f, 1e-5f);
    EXPECT_NEAR(*last.flight.heading_deg, 316.0f, 1e-4f);

    // Frames 11 and 12 sit either side of F = 0.5: the steepest bank and
    // the highest load factor, the same in both.
    float steepest = 0.0f;
    for (int i = 0; i < kGifFrames; ++i)
        steepest = std::min(steepest, hercules_lightning_frame(i, gif_fraction(i)).roll_deg);
    for (int i : {11, 12}) {
        SCOPED_TRACE(i);
        const HerculesLightningFrame mid = hercules_lightning_frame(i, gif_fraction(i));
        EXPECT_NEAR(mid.roll_deg, steepest, 1e-4f);
        EXPECT_NEAR(mid.roll_deg, -29.963f, 1e-3f);
        EXPECT_NEAR(*mid.flight.g_load, 1.2596f, 1e-4f);
        EXPECT_EQ(*mid.flight.roll_deg, mid.roll_deg);
    }
}

// ---------------------------------------------------------------------------
// v86
// ---------------------------------------------------------------------------

TEST(ShowcaseV86, TheStillsAttitudesAreYawRollPitch) {
    expect_attitudes({{"pfd", kG1000PfdClimbRotation, 0.56f, -0.25f, 0.08f},
                      {"glider", kGliderThermalRotation, 0.65f, -0.42f, 0.0f},
                      {"raptor", kRaptorSunsetRotation, 0.55f, -0.46f, 0.10f}});
}

// The plume's points and axis are the F-22's pose carried as constants.
TEST(ShowcaseV86, TheRaptorsNozzlesSitBehindItsNose) {
    EXPECT_TRUE(test::near(rotate(kRaptorSunsetRotation, {0.0f, 0.0f, -1.0f}), kRaptorSunsetNose, 1e-5f));
    EXPECT_TRUE(test::near(kRaptorSunsetNozzles[0],
                           kRaptorSunsetPosition + rotate(kRaptorSunsetRotation, {-0.85f, 0.0f, 7.8f}), 1e-3f));
    EXPECT_TRUE(test::near(kRaptorSunsetNozzles[1],
                           kRaptorSunsetPosition + rotate(kRaptorSunsetRotation, {0.85f, 0.0f, 7.8f}), 1e-3f));
    EXPECT_EQ(glider_thermal_scene().lines.size(), 164u);
    EXPECT_EQ(raptor_sunset_scene().lines.size(), 72u);
}

TEST(ShowcaseV86, TheBankSwingsAndTheLoadFactorFollowsIt) {
    struct Row {
        int i;
        float roll_deg;
        float g_load;
    };
    for (const Row& row : {Row{0, -22.0f, 1.16f}, Row{6, 21.9f, 1.1595f}, Row{17, -65.9f, 1.3795f},
                           Row{23, -22.0f, 1.16f}}) {
        SCOPED_TRACE(row.i);
        const PfdBankingFrame frame = pfd_banking_frame(gif_fraction(row.i));
        EXPECT_NEAR(frame.roll_deg, row.roll_deg, 0.05f);
        EXPECT_NEAR(*frame.flight.g_load, row.g_load, 1e-3f);
        EXPECT_TRUE(test::same_rotation(frame.rotation,
                                        quat_about_y(0.56f - 0.25f * gif_fraction(row.i)) *
                                            quat_about_z(deg_to_rad(frame.roll_deg)) *
                                            quat_about_x(deg_to_rad(frame.pitch_deg))));
    }
    const PfdBankingFrame first = pfd_banking_frame(0.0f);
    EXPECT_TRUE(test::near(first.position, {-1550.0f, 420.0f, -520.0f}, 1e-4f));
    EXPECT_EQ(*first.flight.heading_deg, 205.0f);
    EXPECT_EQ(first.pitch_deg, 3.5f);
    const PfdBankingFrame last = pfd_banking_frame(1.0f);
    EXPECT_TRUE(test::near(last.position, {-1410.0f, 485.0f, -800.0f}, 1e-3f));
    EXPECT_NEAR(*last.flight.heading_deg, 253.0f, 1e-4f);
    EXPECT_NEAR(last.pitch_deg, 3.5f, 1e-5f);
    EXPECT_TRUE(test::near(last.scene.target, last.position + Vec3{-10.0f, -2.0f, -8.0f}, 1e-4f));
    for (int i = 0; i < kGifFrames; ++i) {
        SCOPED_TRACE(i);
        const float heading = *pfd_banking_frame(gif_fraction(i)).flight.heading_deg;
        EXPECT_GE(heading, 205.0f);
        EXPECT_LE(heading, 253.0f + 1e-4f);
    }
}

}  // namespace
}  // namespace corvane
