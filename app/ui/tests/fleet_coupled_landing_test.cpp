// The coupled approach lands every powered aircraft of the demo fleet from
// the local map's 3 NM final, with the throttle the placement trimmed (no
// autothrottle; idle in the flare), at the window's 20 Hz: calm for all of
// them, and in 10 and 15 kt of crosswind from either side for the Vjet, the
// trainer, a twin, the 737, a heavy, a fighter and the canard delta. Each
// holds the glide path within a dot from 1,000 ft to the flare, touches
// down 150–900 m past the threshold on the runway, aligned within 5° and
// sinking under 600 ft/min, rolls out with every wheel on the pavement and
// stops on the runway within a quarter of its half width of the centreline;
// the logbook counts one landing.
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/formats/units.hpp"
#include "corvane/testing/demo_fleet.hpp"
#include "coupled_landing.hpp"

namespace corvane {
namespace {

constexpr float kLandingStepS = 1.0f / 20.0f;  // the window's slowest frame
// A jumbo rolls out for up to 40 s; the watch ends with the aircraft standing.
constexpr float kLandingRolloutWatchS = 90.0f;
constexpr float kTouchdownFromM = 150.0f;
constexpr float kTouchdownToM = 900.0f;
constexpr float kLandingAlignedDeg = 5.0f;
constexpr float kMaxSinkFpm = 600.0f;
// The roll-out stops this share of the runway's half width from the
// centreline at most.
constexpr float kStopWithinHalfWidthShare = 0.25f;

struct FleetLanding {
    test::FleetAircraft aircraft;
    float crosswind_kt;  // from the right of the final course; negative from the left
};

std::vector<FleetLanding> fleet_landings() {
    std::vector<FleetLanding> out;
    for (const test::FleetAircraft& a : test::demo_powered_fleet()) out.push_back({a, 0.0f});
    // The crosswind cases: the V-tailed jet, a single, a twin, a jet
    // airliner, a heavy, a fighter and the canard delta, each from either
    // side.
    const char* const crosswind_aircraft[] = {"Vjet", "Trainer", "Baron", "B737", "B747_400", "F22", "Viggen"};
    const float crosswinds_kt[] = {10.0f, -10.0f, 15.0f, -15.0f};
    for (const char* name : crosswind_aircraft) {
        for (const test::FleetAircraft& a : test::demo_powered_fleet()) {
            if (std::string(a.name) != name) continue;
            for (const float kt : crosswinds_kt) out.push_back({a, kt});
        }
    }
    return out;
}

std::string landing_name(const FleetLanding& l) {
    if (l.crosswind_kt == 0.0f) return std::string(l.aircraft.name) + "Calm";
    return fmt::format("{}{}{:.0f}Kt", l.aircraft.name, l.crosswind_kt > 0.0f ? "Right" : "Left",
                       std::fabs(l.crosswind_kt));
}

class FleetCoupledLanding : public ::testing::TestWithParam<FleetLanding> {};

TEST_P(FleetCoupledLanding, HoldsThePathTouchesDownInTheZoneAndStopsOnTheRunway) {
    App app = test::demo_app_with(GetParam().aircraft);
    ASSERT_FALSE(app.scene.runways.empty());
    const SceneRunway rw = app.scene.runways.front();
    const test::Landing l =
        test::fly_coupled_approach(app, kLandingStepS, GetParam().crosswind_kt, kLandingRolloutWatchS);

    EXPECT_LT(l.max_glide_path_dots, 1.0f);
    EXPECT_LT(l.max_localizer_dots, 1.0f);
    ASSERT_TRUE(l.touchdown) << "no touchdown";
    const test::RunwayPlace touchdown = test::runway_place(rw, *l.touchdown);
    EXPECT_GT(touchdown.along_m, kTouchdownFromM);
    EXPECT_LT(touchdown.along_m, kTouchdownToM);
    EXPECT_LT(std::fabs(touchdown.across_m), 0.5f * rw.width_m);
    EXPECT_LT(std::fabs(std::remainder(l.touchdown_heading_deg - rw.heading_rad * kDegreesPerRadian, 360.0f)),
              kLandingAlignedDeg);
    EXPECT_GT(l.touchdown_vs_fpm, -kMaxSinkFpm);
    // The gear's rebound off the runway (a few centimetres for a moment, on
    // some of the fleet) is part of the one landing the logbook counts.
    EXPECT_EQ(l.landings, 1u);
    EXPECT_EQ(l.max_throttle_rolling, 0.0f);
    EXPECT_TRUE(l.stopped) << "still rolling at " << length(app.flight_model.velocity) << " m/s";
    EXPECT_LT(l.max_wheel_across_rolling_m, 0.5f * rw.width_m);
    const test::RunwayPlace end = test::runway_place(rw, l.end);
    EXPECT_LT(std::fabs(end.across_m), kStopWithinHalfWidthShare * 0.5f * rw.width_m);
    EXPECT_LT(end.along_m, rw.length_m);
}

INSTANTIATE_TEST_SUITE_P(Final16L, FleetCoupledLanding, ::testing::ValuesIn(fleet_landings()),
                         [](const auto& p) { return landing_name(p.param); });

}  // namespace
}  // namespace corvane
