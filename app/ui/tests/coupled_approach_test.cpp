// The coupled approach as the pilot starts it on the demo tree: the local
// map's 3 NM final to the first runway (16L), the autopilot master and the
// ILS approach mode on, then live frames of the trainer's flight at a fixed
// step, calm and in a crosswind of 10 and 15 kt (the trainer's demonstrated
// limit) from either side, until it stands or has rolled for a while after
// the touchdown.
#include <algorithm>
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "corvane/app/frame.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/ui/local_map.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

constexpr float kApproachLimitS = 240.0f;
constexpr float kRolloutWatchS = 20.0f;
constexpr float kLowFt = 50.0f;
constexpr float kWatchFromFt = 1000.0f;
// The approach's flare: below this height the glide path no longer counts.
constexpr float kFlareM = 15.0f;
// The localizer counts down to the height where the wings come level.
constexpr float kLocalizerDownToFt = 100.0f;
constexpr float kAlignedDeg = 5.0f;
constexpr float kStandingMps = 0.5f;

struct ApproachCase {
    const char* name;
    float step_s;
    float crosswind_kt;  // from the right of the final course; negative from the left
};

// Off the centreline and along the runway from its first end, in metres.
struct RunwayPlace {
    float across_m = 0.0f;
    float along_m = 0.0f;
};

RunwayPlace runway_place(const SceneRunway& rw, const Vec3& p) {
    const float dx = rw.end_2.x - rw.end_1.x, dz = rw.end_2.z - rw.end_1.z;
    const float length = std::hypot(dx, dz);
    const float ux = dx / length, uz = dz / length;
    const float rx = p.x - rw.end_1.x, rz = p.z - rw.end_1.z;
    return {rx * -uz + rz * ux, rx * ux + rz * uz};
}

// What the flight did from the 3 NM point to the end of the watch.
struct Landing {
    std::optional<Vec3> touchdown;
    float touchdown_vs_fpm = 0.0f;
    float touchdown_heading_deg = 0.0f;
    float max_glide_path_dots = 0.0f;    // from 1,000 ft to the flare
    float max_localizer_dots = 0.0f;     // from 1,000 ft to 100 ft
    float max_bank_low_deg = 0.0f;       // airborne below 50 ft
    float max_throttle_rolling = 0.0f;   // the throttle of each step after the touchdown
    float max_airframe_rolling_m = 0.0f; // a wingtip, the tail or the nose pressed into the ground
    Vec3 end;
};

Landing fly_coupled_approach(App& app, const ApproachCase& c) {
    FlightModel& fm = app.flight_model;
    const SceneRunway& rw = app.scene.runways.front();
    EXPECT_TRUE(place_on_final(fm, app.controls, app.scene, app.aircraft.engine_kind, kFinal3NmDistanceM));
    fm.ap_master = true;
    fm.ap_approach = true;
    fm.weather.wind_speed_mps = std::fabs(c.crosswind_kt) * kMpsPerKnot;
    const float side_deg = c.crosswind_kt >= 0.0f ? 90.0f : 270.0f;
    fm.weather.wind_from_deg = std::fmod(rw.heading_rad * kDegreesPerRadian + side_deg, 360.0f);

    Landing l;
    float rolled_s = 0.0f;
    for (float t = 0.0f; t < kApproachLimitS && rolled_s < kRolloutWatchS; t += c.step_s) {
        const bool landed = l.touchdown.has_value();
        fly_live(app, c.step_s);
        const float height_m = fm.position.y - fm.ground_height;
        const float height_ft = height_m * kFeetPerMetre;
        if (landed) {
            l.max_throttle_rolling = std::max(l.max_throttle_rolling, fm.recorder.back().throttle);
            for (const AirframeContact& a : fm.airframe_contacts) {
                l.max_airframe_rolling_m = std::max(l.max_airframe_rolling_m, a.compression_m);
            }
            rolled_s += c.step_s;
            if (length(fm.velocity) < kStandingMps) break;
        } else if (fm.touchdown_vs_fpm) {
            l.touchdown = fm.position;
            l.touchdown_vs_fpm = *fm.touchdown_vs_fpm;
            l.touchdown_heading_deg = fm.heading_deg;
        } else if (height_ft < kWatchFromFt) {
            if (height_m >= kFlareM) l.max_glide_path_dots = std::max(l.max_glide_path_dots, std::fabs(fm.gs_dev));
            if (height_ft >= kLocalizerDownToFt) {
                l.max_localizer_dots = std::max(l.max_localizer_dots, std::fabs(fm.loc_dev));
            }
            if (height_ft < kLowFt) l.max_bank_low_deg = std::max(l.max_bank_low_deg, std::fabs(fm.roll_deg));
        }
    }
    l.end = fm.position;
    return l;
}

class CoupledApproach : public ::testing::TestWithParam<ApproachCase> {};

TEST_P(CoupledApproach, HoldsThePathLandsAlignedAndRollsOutOnTheRunway) {
    App app = test::demo_ui_test_app();
    ASSERT_FALSE(app.scene.runways.empty());
    const SceneRunway rw = app.scene.runways.front();
    const Landing l = fly_coupled_approach(app, GetParam());

    EXPECT_LT(l.max_glide_path_dots, 1.0f);
    EXPECT_LT(l.max_localizer_dots, 1.0f);
    ASSERT_TRUE(l.touchdown) << "no touchdown";
    const RunwayPlace touchdown = runway_place(rw, *l.touchdown);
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
    const RunwayPlace end = runway_place(rw, l.end);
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
