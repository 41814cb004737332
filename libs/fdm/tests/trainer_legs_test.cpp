// The demo trainer flown headless with fixed scripted controls: the
// screenshot set's take-off leg, a hands-off minute at cruise, and full
// nose-wheel steering at taxi speeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "corvane/fdm/flight_model.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "fdm_fixtures.hpp"

using namespace corvane;

namespace {

constexpr float kFieldElevation = test::kDemoFieldElevationM;
constexpr float kRunwayHeadingRad = 2.8f;

// The screenshot set's default control set: the start controls with the
// panel lit, the fuel pump, the beacon and the navigation lights on.
ControlInputs default_controls() {
    ControlInputs c = test::start_controls();
    c.instrument_brightness = 0.85f;
    c.panel_brightness = 0.85f;
    c.fuel_pump = true;
    c.beacon = true;
    c.nav_lights = true;
    return c;
}

struct LegExtremes {
    bool lifted_off = false;
    float max_pitch_deg = -1000.0f;
    float max_bank_deg = 0.0f;
    float min_airborne_ias_kt = 1000.0f;
    float climb_m = 0.0f;
};

// The settle leg, the cockpit-GIF leg and the take-off leg of the
// screenshot set on flat ground at the field elevation.
LegExtremes fly_takeoff_leg(FlightModel& m) {
    DatarefMap store;
    m.place_on_ground({}, kRunwayHeadingRad, 0.0f);
    for (int i = 0; i < 90; ++i) m.step(1.0f / 60.0f, default_controls(), kFieldElevation, store);
    for (int i = 0; i < 24; ++i) {
        const float f = static_cast<float>(i) / 23.0f;
        ControlInputs c = default_controls();
        c.yoke_pitch = 0.55f * std::sin(3.14159265f * f);
        c.yoke_roll = 0.75f * std::sin(2.0f * 3.14159265f * f);
        c.throttle = std::min(1.2f * f, 1.0f);
        c.mixture = 1.0f - 0.35f * f;
        c.flap_request = f;
        c.elevator_trim = 0.6f * f - 0.3f;
        c.fuel_pump = (i & 4) == 0;
        c.pitot_heat = i >= 16;
        c.landing_lights = i >= 8;
        c.strobe_lights = i >= 12;
        m.step(1.0f / 30.0f, c, kFieldElevation, store);
    }

    m.place_on_ground({}, kRunwayHeadingRad, 0.0f);
    ControlInputs c = default_controls();
    c.throttle = 1.0f;
    c.flap_request = 0.33f;
    c.parking_brake = 0.0f;
    c.elevator_trim = 0.06f;
    c.landing_lights = true;
    c.strobe_lights = true;
    LegExtremes x;
    float liftoff_height = 0.0f;
    for (int i = 0; i < 840; ++i) {
        m.ground_height = 0.0f;
        if (m.ias_kt > 50.0f) c.yoke_pitch = 0.24f;
        c.yoke_roll = (i >= 661 && i <= 719) ? 0.1f : 0.0f;
        m.step(1.0f / 60.0f, c, kFieldElevation, store);
        if (!m.on_ground && !x.lifted_off) {
            x.lifted_off = true;
            liftoff_height = m.position.y;
        }
        if (x.lifted_off) {
            x.max_pitch_deg = std::max(x.max_pitch_deg, m.pitch_deg);
            x.max_bank_deg = std::max(x.max_bank_deg, std::fabs(m.roll_deg));
            x.min_airborne_ias_kt = std::min(x.min_airborne_ias_kt, m.ias_kt);
        }
    }
    x.climb_m = m.position.y - liftoff_height;
    return x;
}

}  // namespace

TEST(TrainerLegs, TakeoffLegClimbsAtASteadyAttitude) {
    const AcfAircraft acf = test::demo_trainer_acf();
    FlightModel m = test::demo_trainer();
    const LegExtremes x = fly_takeoff_leg(m);
    ASSERT_TRUE(x.lifted_off);
    EXPECT_GT(x.climb_m, 10.0f);
    EXPECT_LT(x.max_pitch_deg, 15.0f);
    EXPECT_LT(x.max_bank_deg, 10.0f);
    EXPECT_GT(x.min_airborne_ias_kt, 1.2f * acf.vso_kts);
}

TEST(TrainerLegs, HandsOffAtCruiseFliesStraightForAMinute) {
    FlightModel m = test::demo_trainer();
    DatarefMap store;
    m.place_on_ground({}, 0.0f, 0.0f);
    m.on_ground = false;
    m.position.y = 900.0f;
    m.velocity = {0.0f, 0.0f, -52.0f};  // about 100 kt, heading north
    ControlInputs c = default_controls();
    c.parking_brake = 0.0f;
    c.throttle = 0.75f;
    float max_bank = 0.0f;
    for (int i = 0; i < 60 * 60; ++i) {
        m.step(1.0f / 60.0f, c, kFieldElevation, store);
        max_bank = std::max(max_bank, std::fabs(m.roll_deg));
    }
    EXPECT_LT(max_bank, 10.0f);
    EXPECT_FALSE(m.on_ground);
}

TEST(TrainerLegs, FullNoseWheelSteeringAtTaxiSpeedsDoesNotTipOver) {
    for (const float speed : {3.0f, 5.0f, 8.0f}) {
        for (const float steer : {-1.0f, 0.0f, 1.0f}) {
            FlightModel m = test::demo_trainer();
            DatarefMap store;
            m.place_on_ground({}, 0.0f, 0.0f);
            m.velocity = {0.0f, 0.0f, -speed};
            ControlInputs c = default_controls();
            c.parking_brake = 0.0f;
            c.yoke_heading = steer;
            float max_bank = 0.0f;
            for (int i = 0; i < 60 * 10; ++i) {
                // Hold the taxi speed along the nose and leave the sideways
                // motion to the wheels: forcing the whole velocity onto the
                // nose would drag the main wheels sideways in every turn and
                // saturate their side friction at any speed.
                Vec3 v_body = rotate_inverse(m.orientation, m.velocity);
                v_body.z = -speed;
                m.velocity = rotate(m.orientation, v_body);
                m.step(1.0f / 60.0f, c, kFieldElevation, store);
                max_bank = std::max(max_bank, std::fabs(m.roll_deg));
            }
            EXPECT_LT(max_bank, 10.0f) << speed << " m/s, steering " << steer;
            EXPECT_TRUE(m.on_ground) << speed << " m/s, steering " << steer;
        }
    }
}
