// The demo fleet's own flight models trimmed and flown hands-off: every
// aircraft of the demo tree with a wing stalls in its landing configuration
// within a tenth of its file's Vso, trims level at its cruise speed and on
// the 3° glide path at its approach speed with its levers in their ranges
// (the glider glides, at idle), holds that trim in the step itself, and
// hands off in calm air keeps its attitude and speed for a minute; the
// glider's winch launch releases it into its best glide, which it holds
// hands-off. The helicopter's rotor has no wing to trim and is no row here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "corvane/fdm/atmosphere.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/fdm/trim.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/testing/demo_fleet.hpp"
#include "corvane/testing/hands_off.hpp"
#include "fdm_fixtures.hpp"

using namespace corvane;
using corvane::test::kWindowStepS;

namespace {

constexpr float kFleetElevationM = test::kDemoFieldElevationM;

struct Fleet : ::testing::TestWithParam<test::FleetAircraft> {
    // The aircraft's model in calm air, kFleetAloftM over flat ground, as built
    // from its file.
    FlightModel model() const { return test::demo_fleet_model_aloft(GetParam(), test::kFleetAloftM); }
    bool glides() const { return GetParam().kind == test::FleetKind::Glider; }

    // The approach and cruise trims the fleet is held to: on the 3° path
    // at the approach speed with approach flaps and the gear down, and level
    // at the cruise speed, clean. The glider glides in both.
    Result<Trim> approach(const FlightModel& m) const {
        const Result<float> speed = approach_speed_mps(m, kFleetElevationM);
        if (!speed) return tl::unexpected(speed.error());
        TrimRequest r;
        r.airspeed_mps = *speed;
        r.flight_path_deg = -3.0f;
        r.flap_ratio = approach_flap_ratio(m);
        r.gear_down = true;
        r.glide = glides();
        return trim_flight(m, r, kFleetElevationM);
    }
    Result<Trim> cruise(const FlightModel& m) const {
        const Result<float> speed = cruise_speed_mps(m, kFleetElevationM);
        if (!speed) return tl::unexpected(speed.error());
        TrimRequest r;
        r.airspeed_mps = *speed;
        r.glide = glides();
        return trim_flight(m, r, kFleetElevationM);
    }
};

using FleetTrim = Fleet;
using FleetHandsOff = Fleet;

void expect_levers_in_range(const Trim& t) {
    EXPECT_GE(t.throttle, 0.0f);
    EXPECT_LE(t.throttle, 1.0f);
    EXPECT_GE(t.elevator_trim, -0.5f);
    EXPECT_LE(t.elevator_trim, 0.5f);
}

// The step itself holds the trim: a second of flight from it moves the
// airspeed by under 0.1 m/s and the pitch by under 0.1°. (The trim is
// longitudinal: a single's torque, held by its aileron rig, leaves a slow
// roll that the hands-off flight bounds.)
void expect_the_step_holds(FlightModel m, const Trim& t) {
    ControlInputs c = test::start_controls();
    apply_trim(m, c, t, 0.0f, kFleetElevationM);
    DatarefMap store;
    const float pitch = m.pitch_deg;
    for (int i = 0; i < 20; ++i) m.step(kWindowStepS, c, kFleetElevationM, store);
    EXPECT_NEAR(m.tas_mps, t.request.airspeed_mps, 0.1f);
    EXPECT_NEAR(m.pitch_deg, pitch, 0.1f);
    EXPECT_NEAR(m.roll_deg, 0.0f, 0.5f);
}

}  // namespace

TEST_P(FleetTrim, StallsInItsLandingConfigurationNearItsFilesVso) {
    const FlightModel m = model();
    const auto acf = load_acf(GetParam().path());
    ASSERT_TRUE(acf);
    const Result<float> stall = stall_speed_mps(m, 1.0f, true, kFleetElevationM);
    ASSERT_TRUE(stall) << stall.error().text;
    const Atmosphere air = isa_atmosphere(m.position.y + kFleetElevationM);
    const float ias_kt = *stall * std::sqrt(air.density_kgm3 / 1.225f) * kKnotsPerMps;
    EXPECT_NEAR(ias_kt / acf->vso_kts, 1.0f, 0.1f) << ias_kt << " kt";
    // The flaps lower it: clean it is faster still.
    const Result<float> clean = stall_speed_mps(m, 0.0f, false, kFleetElevationM);
    ASSERT_TRUE(clean);
    EXPECT_GE(*clean, *stall);
}

TEST_P(FleetTrim, TrimsLevelAtItsCruiseSpeed) {
    const FlightModel m = model();
    const Result<Trim> t = cruise(m);
    ASSERT_TRUE(t) << t.error().text;
    expect_levers_in_range(*t);
    if (glides()) {
        EXPECT_LT(t->flight_path_deg, 0.0f);
    } else {
        EXPECT_EQ(t->flight_path_deg, 0.0f);
    }
    expect_the_step_holds(m, *t);
}

TEST_P(FleetTrim, TrimsOnTheGlidePathAtItsApproachSpeed) {
    const FlightModel m = model();
    const Result<float> stall = stall_speed_mps(m, approach_flap_ratio(m), true, kFleetElevationM);
    ASSERT_TRUE(stall);
    const Result<Trim> t = approach(m);
    ASSERT_TRUE(t) << t.error().text;
    EXPECT_NEAR(t->request.airspeed_mps, 1.3f * *stall, 0.01f);
    expect_levers_in_range(*t);
    if (glides()) {
        EXPECT_LT(t->flight_path_deg, 0.0f);
        EXPECT_EQ(t->throttle, 0.0f);
    } else {
        EXPECT_EQ(t->flight_path_deg, -3.0f);
    }
    expect_the_step_holds(m, *t);
}

// Hands off from its trim in calm air for a minute at the window's 20 Hz:
// pitch within 5° and bank within 10° of the start, airspeed within 15 %.
TEST_P(FleetHandsOff, HoldsItsAttitudeAndSpeedForAMinute) {
    const FlightModel start = model();
    const Result<Trim> approach_trim = approach(start);
    const Result<Trim> cruise_trim = cruise(start);
    ASSERT_TRUE(approach_trim) << approach_trim.error().text;
    ASSERT_TRUE(cruise_trim) << cruise_trim.error().text;
    for (const Trim& t : {*approach_trim, *cruise_trim}) {
        SCOPED_TRACE(t.request.gear_down ? "approach" : "cruise");
        FlightModel m = start;
        ControlInputs c = test::start_controls();
        apply_trim(m, c, t, 0.0f, kFleetElevationM);
        test::expect_held_hands_off(test::fly_hands_off(m, c, kFleetElevationM, t.request.airspeed_mps));
    }
}

// The glider's winch launch, from the ground: released 300 m up, wings
// level and trimmed for its best glide (flatter than a glide a tenth slower
// or faster), levers as the trim has them. Then hands-off for a minute at the
// window's 20 Hz: pitch within 5° and bank within 10° of the release, speed
// within 15 %, sinking as the trimmed glide does (a few hundred ft/min).
TEST(GliderWinchLaunch, ReleasesTrimmedForItsBestGlideAndGlidesHandsOff) {
    const auto glider = std::find_if(test::demo_fleet().begin(), test::demo_fleet().end(),
                                     [](const test::FleetAircraft& a) { return a.kind == test::FleetKind::Glider; });
    ASSERT_NE(glider, test::demo_fleet().end());
    FlightModel m = test::demo_fleet_model_aloft(*glider, 0.0f);
    m.place_on_ground({}, 0.5f, 0.0f);
    ControlInputs c = test::start_controls();
    c.yoke_pitch = 0.3f;
    m.winch_launch(c, kFleetElevationM);

    EXPECT_FLOAT_EQ(m.position.y, 300.0f);
    EXPECT_FALSE(m.on_ground);
    EXPECT_NEAR(m.roll_deg, 0.0f, 1e-3f);
    EXPECT_NEAR(m.heading_deg, 0.5f * kDegreesPerRadian, 0.1f);  // the nose's, leaning on a wing wheel
    EXPECT_EQ(c.yoke_pitch, 0.0f);
    EXPECT_EQ(c.parking_brake, 0.0f);
    const float speed = m.tas_mps;
    const float path_deg = std::asin(m.velocity.y / speed) * kDegreesPerRadian;
    for (const float other : {0.9f * speed, 1.1f * speed}) {
        TrimRequest r;
        r.airspeed_mps = other;
        r.glide = true;
        const Result<Trim> t = trim_flight(m, r, kFleetElevationM);
        ASSERT_TRUE(t) << t.error().text;
        EXPECT_LT(t->flight_path_deg, path_deg) << "at " << other << " m/s";
    }

    const float sink_fpm = -m.vs_fpm;
    const test::HandsOffFlight h = test::fly_hands_off(m, c, kFleetElevationM, speed);
    test::expect_held_hands_off(h);
    EXPECT_NEAR(h.mean_sink_fpm, sink_fpm, 0.1f * sink_fpm);
    EXPECT_GT(h.mean_sink_fpm, 100.0f);
    EXPECT_LT(h.mean_sink_fpm, 600.0f);
}

INSTANTIATE_TEST_SUITE_P(DemoFleet, FleetTrim, ::testing::ValuesIn(test::demo_fixed_wing_fleet()),
                         [](const auto& p) { return test::fleet_test_name(p.param); });
INSTANTIATE_TEST_SUITE_P(DemoFleet, FleetHandsOff, ::testing::ValuesIn(test::demo_fixed_wing_fleet()),
                         [](const auto& p) { return test::fleet_test_name(p.param); });
