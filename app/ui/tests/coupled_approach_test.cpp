// The coupled approach as the pilot starts it on the demo tree: the local
// map's 3 NM final to the first runway (16L), the autopilot master and the
// ILS approach mode on, then live frames of the trainer's flight at a fixed
// step, calm and in a crosswind of 10 and 15 kt (the trainer's demonstrated
// limit) from either side, until it stands or has rolled for a while after
// the touchdown.
#include <cmath>

#include <gtest/gtest.h>

#include "corvane/formats/units.hpp"
#include "coupled_landing.hpp"

namespace corvane {
namespace {

// The trainer's roll-out is watched this long after the touchdown.
constexpr float kRolloutWatchS = 20.0f;
constexpr float kAlignedDeg = 5.0f;

struct ApproachCase {
    const char* name;
    float step_s;
    float crosswind_kt;  // from the right of the final course; negative from the left
};

class CoupledApproach : public ::testing::TestWithParam<ApproachCase> {};

TEST_P(CoupledApproach, HoldsThePathLandsAlignedAndRollsOutOnTheRunway) {
    App app = test::demo_ui_test_app();
    ASSERT_FALSE(app.scene.runways.empty());
    const SceneRunway rw = app.scene.runways.front();
    const test::Landing l = test::fly_coupled_approach(app, GetParam().step_s, GetParam().crosswind_kt, kRolloutWatchS);

    EXPECT_LT(l.max_glide_path_dots, 1.0f);
    EXPECT_LT(l.max_localizer_dots, 1.0f);
    ASSERT_TRUE(l.touchdown) << "no touchdown";
    const test::RunwayPlace touchdown = test::runway_place(rw, *l.touchdown);
    EXPECT_LT(std::fabs(touchdown.across_m), 0.5f * rw.width_m);
    EXPECT_GT(touchdown.along_m, 0.0f);
    EXPECT_LT(std::fabs(std::remainder(l.touchdown_heading_deg - rw.heading_rad * kDegreesPerRadian, 360.0f)),
              kAlignedDeg);
    EXPECT_LT(l.max_bank_low_deg, 5.0f);
    EXPECT_GT(l.touchdown_vs_fpm, -400.0f);
    EXPECT_EQ(l.max_throttle_rolling, 0.0f);
    EXPECT_EQ(app.controls.throttle, 0.0f) << "the thrust lever stays where the pilot left it";
    EXPECT_EQ(l.max_airframe_rolling_m, 0.0f) << "rolled out on the wheels alone";
    // Standing or still rolling, on the runway.
    const test::RunwayPlace end = test::runway_place(rw, l.end);
    EXPECT_LT(std::fabs(end.across_m), 0.5f * rw.width_m);
    EXPECT_GT(end.along_m, touchdown.along_m);
    EXPECT_LT(end.along_m, rw.length_m);
}

constexpr ApproachCase kApproaches[] = {
    {"Calm60Hz", 1.0f / 60.0f, 0.0f},
    {"Calm20Hz", 1.0f / 20.0f, 0.0f},
    {"Right10Kt60Hz", 1.0f / 60.0f, 10.0f},
    {"Right10Kt20Hz", 1.0f / 20.0f, 10.0f},
    {"Left10Kt60Hz", 1.0f / 60.0f, -10.0f},
    {"Left10Kt20Hz", 1.0f / 20.0f, -10.0f},
    {"Right15Kt60Hz", 1.0f / 60.0f, 15.0f},
    {"Right15Kt20Hz", 1.0f / 20.0f, 15.0f},
    {"Left15Kt60Hz", 1.0f / 60.0f, -15.0f},
    {"Left15Kt20Hz", 1.0f / 20.0f, -15.0f},
};

INSTANTIATE_TEST_SUITE_P(Final16L, CoupledApproach, ::testing::ValuesIn(kApproaches),
                         [](const ::testing::TestParamInfo<ApproachCase>& param) { return param.param.name; });

}  // namespace
}  // namespace corvane
