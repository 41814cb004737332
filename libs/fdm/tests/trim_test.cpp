// The trim of the flight model on the demo trainer: what it cannot trim it
// says so (and changes nothing), an approach with the engines failed is
// placed gliding, apply_trim leaves the position and sets the levers, and
// the trim holds in wind as in calm air.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "corvane/fdm/flight_model.hpp"
#include "corvane/fdm/trim.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/units.hpp"
#include "fdm_fixtures.hpp"

using namespace corvane;

namespace {

constexpr float kTrimTestElevationM = test::kDemoFieldElevationM;

FlightModel trainer_aloft() {
    FlightModel m = test::demo_trainer();
    m.weather.wind_speed_mps = 0.0f;
    m.place_on_ground({}, 0.0f, 0.0f);
    m.position.y = 800.0f;
    m.on_ground = false;
    return m;
}

TrimRequest level(float kt) {
    TrimRequest r;
    r.airspeed_mps = kt / kKnotsPerMps;
    return r;
}

}  // namespace

TEST(Trim, RefusesWhatItCannotTrim) {
    FlightModel failed = trainer_aloft();
    failed.all_engines_failed = true;
    AcfAircraft rotor_file = test::simple_aircraft();
    rotor_file.prop_type_3_or_5 = true;
    const FlightModel rotorcraft(rotor_file, {}, {});
    const FlightModel wingless;
    TrimRequest flaps_too_fast = level(140.0f);
    flaps_too_fast.flap_ratio = 1.0f;
    const struct {
        const char* what;
        const FlightModel& model;
        TrimRequest request;
    } cases[] = {
        {"above Vne", trainer_aloft(), level(200.0f)},
        {"flaps out above Vfe", trainer_aloft(), flaps_too_fast},
        {"more than full throttle", trainer_aloft(), level(130.0f)},
        {"below the stall", trainer_aloft(), level(30.0f)},
        {"no airspeed", trainer_aloft(), level(0.0f)},
        {"speed not a number", trainer_aloft(), level(std::numeric_limits<float>::quiet_NaN())},
        {"a rotorcraft", rotorcraft, level(80.0f)},
        {"no wing", wingless, level(80.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(trim_flight(c.model, c.request, kTrimTestElevationM));
    }
    // With the engines failed it cannot hold level flight, but it glides.
    TrimRequest glide = level(90.0f);
    glide.glide = true;
    const Result<Trim> g = trim_flight(failed, glide, kTrimTestElevationM);
    ASSERT_TRUE(g) << g.error().text;
    EXPECT_LT(g->flight_path_deg, -3.0f);
    EXPECT_FALSE(stall_speed_mps(rotorcraft, 0.0f, false, kTrimTestElevationM));
    EXPECT_FALSE(stall_speed_mps(wingless, 0.0f, false, kTrimTestElevationM));
}

// With its engines failed an approach is placed gliding at idle, steeper
// than the glide path, at the same speed (a fast one: the trainer's
// elevator trim holds its glide without the slipstream over the tail from
// about 85 kt up).
TEST(Trim, AnApproachWithTheEnginesFailedGlides) {
    constexpr float kFloorMps = 46.0f;
    FlightModel m = trainer_aloft();
    const Result<Trim> powered = approach_trim(m, kFloorMps, -3.0f, kTrimTestElevationM);
    m.all_engines_failed = true;
    const Result<Trim> glide = approach_trim(m, kFloorMps, -3.0f, kTrimTestElevationM);
    ASSERT_TRUE(powered);
    ASSERT_TRUE(glide);
    EXPECT_EQ(powered->flight_path_deg, -3.0f);
    EXPECT_GT(powered->throttle, 0.0f);
    EXPECT_EQ(glide->throttle, 0.0f);
    EXPECT_LT(glide->flight_path_deg, -3.0f);
    EXPECT_EQ(glide->request.airspeed_mps, powered->request.airspeed_mps);
}

// apply_trim leaves the position, sets the attitude, the motion, the
// engines and the levers, and clears what a parked aircraft held.
TEST(Trim, ApplyTrimSetsTheFlightAndTheLevers) {
    FlightModel m = trainer_aloft();
    m.angular_rate = {0.3f, -0.2f, 0.1f};
    const Result<Trim> t = approach_trim(m, 36.0f, -3.0f, kTrimTestElevationM);
    ASSERT_TRUE(t);
    ControlInputs c = test::start_controls();
    c.yoke_pitch = 0.4f;
    c.left_brake = 1.0f;
    c.speedbrake = 0.5f;
    const Vec3 position = m.position;
    apply_trim(m, c, *t, std::numbers::pi_v<float> / 2.0f, kTrimTestElevationM);
    EXPECT_EQ(m.position, position);
    EXPECT_NEAR(m.heading_deg, 90.0f, 0.01f);
    EXPECT_NEAR(m.pitch_deg, t->pitch_deg, 0.01f);
    EXPECT_NEAR(m.roll_deg, 0.0f, 0.01f);
    EXPECT_NEAR(m.velocity.x, t->request.airspeed_mps * std::cos(3.0f * kRadiansPerDegree), 1e-3f);
    EXPECT_NEAR(m.vs_mps, -t->request.airspeed_mps * std::sin(3.0f * kRadiansPerDegree), 1e-3f);
    EXPECT_EQ(m.angular_rate, Vec3{});
    EXPECT_FALSE(m.on_ground);
    EXPECT_EQ(m.gear_ratio, 1.0f);
    EXPECT_GT(m.engine_rpm, 700.0f);
    EXPECT_EQ(c.throttle, t->throttle);
    EXPECT_EQ(c.elevator_trim, t->elevator_trim);
    EXPECT_EQ(c.flap_request, 0.5f);
    EXPECT_TRUE(c.gear_down);
    EXPECT_EQ(c.yoke_pitch, 0.0f);
    EXPECT_EQ(c.parking_brake, 0.0f);
    EXPECT_EQ(c.left_brake, 0.0f);
    EXPECT_EQ(c.speedbrake, 0.0f);
}

// The trim is flown through the air: in a steady wind the placed aircraft
// holds its airspeed and attitude as in calm air.
TEST(Trim, HoldsInASteadyWind) {
    FlightModel m = trainer_aloft();
    m.weather.wind_speed_mps = 10.0f;
    m.weather.wind_from_deg = 250.0f;
    const Result<Trim> t = trim_flight(m, level(80.0f), kTrimTestElevationM);
    ASSERT_TRUE(t);
    ControlInputs c = test::start_controls();
    apply_trim(m, c, *t, 0.0f, kTrimTestElevationM);
    const float pitch = m.pitch_deg;
    DatarefMap store;
    for (int i = 0; i < 40; ++i) m.step(1.0f / 20.0f, c, kTrimTestElevationM, store);
    EXPECT_NEAR(m.pitch_deg, pitch, 0.2f);
    EXPECT_NEAR(m.roll_deg, 0.0f, 0.5f);
    EXPECT_NEAR(m.vs_fpm, 0.0f, 30.0f);
}
