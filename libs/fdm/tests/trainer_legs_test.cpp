// The demo trainer flown headless: with fixed scripted controls the
// screenshot set's take-off leg, a hands-off minute at cruise and full
// nose-wheel steering at taxi speeds; flown as the frame flies it (terrain
// from the scene world, 60 Hz, the keys' eased controls) on the ground:
// steering and throttle at every taxi speed, idle taxi speeds, a crosswind
// take-off roll, a heavy lean, tipped onto a wingtip or the nose, and random
// key presses from the runway and in the air.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

#include "corvane/fdm/flight_model.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "fdm_fixtures.hpp"

using namespace corvane;

namespace {

constexpr float kLegsFieldElevation = test::kDemoFieldElevationM;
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
    for (int i = 0; i < 90; ++i) m.step(1.0f / 60.0f, default_controls(), kLegsFieldElevation, store);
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
        m.step(1.0f / 30.0f, c, kLegsFieldElevation, store);
    }

    m.place_on_ground({}, kRunwayHeadingRad, 0.0f);
    ControlInputs c = default_controls();
    c.throttle = 1.0f;
    c.flap_request = 0.33f;
    c.parking_brake = 0.0f;
    c.elevator_trim = -0.24f;
    c.landing_lights = true;
    c.strobe_lights = true;
    LegExtremes x;
    float liftoff_height = 0.0f;
    for (int i = 0; i < 840; ++i) {
        m.ground_height = 0.0f;
        if (m.ias_kt > 50.0f) c.yoke_pitch = 0.24f;
        c.yoke_roll = (i >= 661 && i <= 719) ? 0.1f : 0.0f;
        m.step(1.0f / 60.0f, c, kLegsFieldElevation, store);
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
        m.step(1.0f / 60.0f, c, kLegsFieldElevation, store);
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
                m.step(1.0f / 60.0f, c, kLegsFieldElevation, store);
                max_bank = std::max(max_bank, std::fabs(m.roll_deg));
            }
            EXPECT_LT(max_bank, 10.0f) << speed << " m/s, steering " << steer;
            EXPECT_TRUE(m.on_ground) << speed << " m/s, steering " << steer;
        }
    }
}

// ---------------------------------------------------------------------------
// On the ground, flown as the frame flies it
// ---------------------------------------------------------------------------

namespace {

constexpr int kLegFramesPerS = 60;

// The largest bank while taxiing `seconds` with the throttle and the rudder
// key's target held, then the pilot's stop: throttle closed, keys released,
// toe brakes on until the aircraft stands.
struct GroundRun {
    float max_bank_deg = 0.0f;
    bool stood_on_its_wheels = false;
    float end_roll_deg = 0.0f;
};

GroundRun taxi_and_stop(test::FrameFlight& f, float throttle, float rudder, float seconds) {
    GroundRun run;
    f.controls.throttle = throttle;
    const auto frame = [&](const test::HeldKeys& keys) {
        f.frame(keys);
        run.max_bank_deg = std::max(run.max_bank_deg, std::fabs(f.model.roll_deg));
    };
    for (int i = 0; i < static_cast<int>(seconds * kLegFramesPerS); ++i) frame({.rudder = rudder});
    f.controls.throttle = 0.0f;
    for (int i = 0; i < 20 * kLegFramesPerS && f.speed_mps() > 0.2f; ++i) frame({.brakes = true});
    for (int i = 0; i < kLegFramesPerS; ++i) frame({});
    run.stood_on_its_wheels = f.on_its_wheels();
    run.end_roll_deg = f.model.roll_deg;
    return run;
}

class GroundCases : public ::testing::TestWithParam<float> {};

}  // namespace

// Every taxi speed with the rudder keys at none, half and full and the
// throttle at idle, 0.2 and full: the tyres skid before the aircraft tips,
// the steering gives less angle the faster it rolls, and it ends upright on
// its wheels. Right turns at even speeds, left ones at odd.
TEST_P(GroundCases, SteeringAndThrottleNeverTipTheTrainer) {
    const float speed = GetParam();
    const float side = static_cast<int>(speed / 5.0f) % 2 == 0 ? 1.0f : -1.0f;
    test::FrameFlight f;
    for (const float steering : {0.0f, 0.5f, 1.0f}) {
        for (const float throttle : {0.0f, 0.2f, 1.0f}) {
            f.restart(speed);
            const GroundRun run = taxi_and_stop(f, throttle, side * steering, 8.0f);
            SCOPED_TRACE(::testing::Message() << speed << " m/s, steering " << side * steering << ", throttle "
                                              << throttle);
            EXPECT_LT(run.max_bank_deg, 30.0f);
            EXPECT_TRUE(run.stood_on_its_wheels);
            EXPECT_LT(std::fabs(run.end_roll_deg), 3.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TaxiSpeeds, GroundCases, ::testing::Values(0.0f, 5.0f, 10.0f, 15.0f, 20.0f));

// The long turn that used to end on the trainer's back after about 22 s:
// from rest, throttle 0.2 and full right rudder held for 40 s.
TEST(TrainerOnTheGround, LongFullRudderTurnStaysUpright) {
    test::FrameFlight f;
    const GroundRun run = taxi_and_stop(f, 0.2f, 1.0f, 40.0f);
    EXPECT_LT(run.max_bank_deg, 30.0f);
    EXPECT_TRUE(run.stood_on_its_wheels);
}

// From rest on level ground with the brakes off: idle and a tenth of
// throttle stay at a walk, 0.2 taxis below 10 m/s, yet does taxi.
TEST(TrainerOnTheGround, TaxiSpeedsAtIdleAndLowThrottle) {
    struct Case {
        float throttle, min_mps, max_mps;
    };
    const Case cases[] = {{0.0f, 0.0f, 5.0f}, {0.1f, 0.0f, 5.0f}, {0.2f, 2.0f, 10.0f}};
    for (const Case& c : cases) {
        test::FrameFlight f;
        f.controls.throttle = c.throttle;
        float fastest = 0.0f;
        for (int i = 0; i < 60 * kLegFramesPerS; ++i) {
            f.frame({});
            fastest = std::max(fastest, f.speed_mps());
        }
        EXPECT_LT(fastest, c.max_mps) << c.throttle;
        EXPECT_GE(fastest, c.min_mps) << c.throttle;
    }
}

// A 5 m/s crosswind from either side on the take-off roll. Hands off the
// rudder, the trainer weathercocks well off the centre line; a pilot who
// presses the rudder key against the heading error (with a second of its
// rate as lead) holds the runway heading within 5° to lift-off.
TEST(TrainerOnTheGround, CrosswindTakeoffRollHeldWithTheRudderKeys) {
    for (const float from_side_deg : {90.0f, -90.0f}) {
        for (const bool hold : {false, true}) {
            test::FrameFlight f;
            f.model.weather.wind_speed_mps = 5.0f;
            f.model.weather.wind_from_deg = std::fmod(f.runway_heading_deg + from_side_deg + 360.0f, 360.0f);
            f.controls.throttle = 1.0f;
            f.controls.flap_request = 0.33f;
            float worst = 0.0f;
            bool lifted_off = false;
            for (int i = 0; i < 25 * kLegFramesPerS && !lifted_off; ++i) {
                const float error = f.heading_error_deg();
                const float rate_dps = -f.model.angular_rate.y * 57.29578f;  // heading rate
                const float lead = error + 1.0f * rate_dps;
                test::HeldKeys keys;
                if (hold) keys.rudder = lead > 1.0f ? -1.0f : (lead < -1.0f ? 1.0f : 0.0f);
                keys.pitch = f.model.ias_kt > 50.0f ? 0.24f : 0.0f;
                f.frame(keys);
                worst = std::max(worst, std::fabs(error));
                lifted_off = !f.model.on_ground;
            }
            SCOPED_TRACE(::testing::Message() << "wind from " << from_side_deg << "°, rudder hold " << hold);
            EXPECT_TRUE(lifted_off);
            if (hold) {
                EXPECT_LT(worst, 5.0f);
            } else {
                EXPECT_GT(worst, 10.0f);
            }
        }
    }
}

// Parked with the brake set and the engine idling, in a steady wind from the
// side or behind: the tyres hold the trainer where it stands, neither
// turning it into the wind nor letting it creep.
TEST(TrainerOnTheGround, ParkedInAWindItStandsStill) {
    for (const float brake : {0.5f, 1.0f}) {
        for (const float from_deg : {90.0f, -90.0f, 180.0f, 135.0f}) {
            test::FrameFlight f;
            f.model.weather.wind_speed_mps = 8.0f;
            f.model.weather.wind_from_deg = std::fmod(f.runway_heading_deg + from_deg + 360.0f, 360.0f);
            f.controls.parking_brake = brake;
            const Vec3 start = f.model.position;
            float worst_heading = 0.0f;
            for (int i = 0; i < 60 * kLegFramesPerS; ++i) {
                f.frame({});
                worst_heading = std::max(worst_heading, std::fabs(f.heading_error_deg()));
            }
            SCOPED_TRACE(::testing::Message() << "brake " << brake << ", wind from " << from_deg << "°");
            EXPECT_LT(worst_heading, 0.5f);
            EXPECT_LT(std::hypot(f.model.position.x - start.x, f.model.position.z - start.z), 0.1f);
            EXPECT_TRUE(f.on_its_wheels());
        }
    }
}

// Thrown onto one side at rest, the trainer rolls onto a wingtip, which
// stops the roll short of the tip-over line, and its weight rights it.
TEST(TrainerOnTheGround, HeavyLeanEndsOnAWingtipAndRightsItself) {
    for (const float side : {1.0f, -1.0f}) {
        for (const float rate : {1.0f, 3.0f}) {
            test::FrameFlight f;
            FlightModel& m = f.model;
            const float half = -side * 25.0f * 0.017453292f / 2.0f;  // 25° toward `side`
            m.orientation = m.orientation * Quat{0.0f, 0.0f, std::sin(half), std::cos(half)};
            float lowest = 0.0f;
            for (const GearLeg& g : m.gear_legs) lowest = std::min(lowest, rotate(m.orientation, g.contact).y);
            m.position.y = m.ground_height - lowest;
            m.angular_rate = {0.0f, 0.0f, -side * rate};
            float tip = 0.0f, max_bank = 0.0f;
            for (int i = 0; i < 10 * kLegFramesPerS; ++i) {
                f.frame({});
                tip = std::max({tip, m.airframe_contacts[0].compression_m, m.airframe_contacts[1].compression_m});
                max_bank = std::max(max_bank, std::fabs(m.roll_deg));
            }
            SCOPED_TRACE(::testing::Message() << "side " << side << ", " << rate << " rad/s");
            EXPECT_GT(tip, 0.0f);
            EXPECT_LT(max_bank, 40.0f);
            EXPECT_TRUE(f.on_its_wheels());
            EXPECT_LT(std::fabs(m.roll_deg), 3.0f);
        }
    }
}

// ---------------------------------------------------------------------------
// Ground settles
// ---------------------------------------------------------------------------

namespace {

// An airframe point and the two gear legs the trainer tips over to reach
// it: a wingtip over the nose leg and that side's main leg, the nose over
// the main legs.
struct TipCase {
    const char* what;
    std::size_t point, leg_a, leg_b;
};
constexpr TipCase kTips[] = {{"left wingtip", 0, 0, 1}, {"right wingtip", 1, 0, 2}, {"nose", 3, 1, 2}};

constexpr float kKnotsToMps = 0.514444f;
// Calm, and the trainer's demonstrated crosswind from either side: knots,
// and degrees off the runway heading the wind blows from.
constexpr std::pair<float, float> kCalmAndCrosswinds[] = {{0.0f, 0.0f}, {15.0f, 90.0f}, {15.0f, -90.0f}};
constexpr int kSettleFrames = 10 * kLegFramesPerS;
// How far the two legs it leans on are pressed in: about what they carry.
constexpr float kLeanLegLoadM = 0.06f;

// The trainer of `f` tipped over its two legs until the airframe point
// touches the ground, resting on the three, in a wind of `wind_kt` from
// `from_deg` off the runway heading.
void lean_onto(test::FrameFlight& f, const TipCase& c, float wind_kt, float from_deg) {
    FlightModel& m = f.model;
    m.weather.wind_speed_mps = wind_kt * kKnotsToMps;
    m.weather.wind_from_deg = std::fmod(f.runway_heading_deg + from_deg + 360.0f, 360.0f);
    const Vec3 a = m.gear_legs[c.leg_a].contact;
    const Vec3 axis = normalize_or_zero(m.gear_legs[c.leg_b].contact - a);
    const Vec3 point = m.airframe_contacts[c.point].point;
    const Quat level = m.orientation;
    const auto tipped = [&](float rad) {
        return level * Quat{axis.x * std::sin(rad / 2.0f), axis.y * std::sin(rad / 2.0f), axis.z * std::sin(rad / 2.0f),
                            std::cos(rad / 2.0f)};
    };
    // The way that lowers the point, then as far as it reaches the legs'
    // height.
    const float way = rotate(tipped(0.01f), point - a).y < rotate(level, point - a).y ? 1.0f : -1.0f;
    float rad = 0.0f;
    while (rad < 1.5f && rotate(tipped(way * rad), point - a).y > 0.0f) rad += 0.001f;
    m.orientation = tipped(way * rad);
    m.position.y = m.ground_height - rotate(m.orientation, a).y - kLeanLegLoadM;
    m.velocity = {};
    m.angular_rate = {};
    m.update_air_data(0.0f);
}

}  // namespace

// Tipped onto a wingtip or its nose and let go, calm or in the trainer's
// demonstrated crosswind from either side: its weight brings it back onto
// its wheels.
TEST(GroundSettles, TippedOntoAnAirframePointItComesBackOntoItsWheels) {
    for (const TipCase& c : kTips) {
        for (const auto& [wind_kt, from_deg] : kCalmAndCrosswinds) {
            test::FrameFlight f;
            lean_onto(f, c, wind_kt, from_deg);
            SCOPED_TRACE(::testing::Message() << c.what << ", " << wind_kt << " kt from " << from_deg << "°");
            const Vec3 point = f.model.position + rotate(f.model.orientation, f.model.airframe_contacts[c.point].point);
            ASSERT_NEAR(point.y, f.model.ground_height - kLeanLegLoadM, 0.01f) << "leaning on the point";
            for (int i = 0; i < kSettleFrames; ++i) f.frame({});
            EXPECT_TRUE(f.on_its_wheels());
            EXPECT_LT(std::fabs(f.model.roll_deg), 3.0f);
            EXPECT_LT(std::fabs(f.model.pitch_deg), 3.0f);
        }
    }
}

// Where a coupled landing left it tipped onto a wingtip or its nose, in the
// trainer's demonstrated wind from any quarter (from behind the raised wing
// the wind alone would hold it there), the roll-out's aileron held against
// the lean brings it back onto its wheels.
TEST(GroundSettles, AfterACoupledLandingTheRollOutBringsItBackOntoItsWheels) {
    for (const TipCase& c : kTips) {
        for (float from_deg = 0.0f; from_deg < 360.0f; from_deg += 45.0f) {
            test::FrameFlight f;
            FlightModel& m = f.model;
            m.ap_master = true;
            m.ap_approach = true;
            m.ap_rollout_armed = true;
            lean_onto(f, c, 15.0f, from_deg);
            ASSERT_TRUE(m.approach_rollout_active());
            SCOPED_TRACE(::testing::Message() << c.what << ", wind from " << from_deg << "°");
            for (int i = 0; i < kSettleFrames; ++i) f.frame({});
            EXPECT_TRUE(f.on_its_wheels());
            EXPECT_LT(std::fabs(m.roll_deg), 3.0f);
        }
    }
}

// ---------------------------------------------------------------------------
// Random keys
// ---------------------------------------------------------------------------

namespace {

struct RandomStart {
    unsigned seed;
    bool in_the_air;
};

class RandomKeys : public ::testing::TestWithParam<RandomStart> {};

bool finite_state(const FlightModel& m) {
    return is_finite(m.position) && is_finite(m.velocity) && is_finite(m.angular_rate) && is_finite(m.orientation) &&
           std::isfinite(m.roll_deg) && std::isfinite(m.ias_kt);
}

}  // namespace

// Three minutes of random keys (yoke, rudder, throttle, toe brakes, each
// combination held 0.3..4 s) from the runway or 150 m up, by a pilot who
// only keeps the attitude within bounds: bank within 25°, pitch within
// −10..15°, wings level below 40 m, and the stick forward while the stall
// warning sounds. The model stays finite, never rolls past a wingtip on the
// ground, and, throttle closed and brakes on at the end, stands upright on
// its wheels.
TEST_P(RandomKeys, StayFiniteAndUprightOnTheGround) {
    const RandomStart start = GetParam();
    test::FrameFlight f;
    FlightModel& m = f.model;
    if (start.in_the_air) {
        m.position.y += 150.0f;
        m.on_ground = false;
        m.velocity = rotate(m.orientation, {0.0f, 0.0f, -50.0f});
        f.controls.throttle = 0.7f;
    }
    std::mt19937 rng(start.seed);
    std::uniform_int_distribution<int> key(-1, 1);
    std::uniform_real_distribution<float> hold_s(0.3f, 4.0f);
    test::HeldKeys random;
    int throttle_key = 0;
    float next_s = 0.0f;
    float worst_ground_bank = 0.0f;
    const auto attitude_bounds = [&](test::HeldKeys keys) {
        if (m.roll_deg > 25.0f) keys.roll = -1.0f;
        if (m.roll_deg < -25.0f) keys.roll = 1.0f;
        if (m.pitch_deg > 15.0f) keys.pitch = -1.0f;
        if (m.pitch_deg < -10.0f) keys.pitch = 1.0f;
        if (!m.on_ground && m.position.y - m.ground_height < 40.0f) {
            keys.roll = m.roll_deg > 3.0f ? -1.0f : (m.roll_deg < -3.0f ? 1.0f : 0.0f);
            keys.pitch = m.pitch_deg < 2.0f ? 1.0f : (m.pitch_deg > 6.0f ? -1.0f : 0.0f);
        }
        if (!m.on_ground && m.aoa_deg > m.stall_warning_aoa_deg) keys.pitch = -1.0f;
        return keys;
    };
    const auto frame = [&](const test::HeldKeys& keys) {
        f.frame(attitude_bounds(keys));
        ASSERT_TRUE(finite_state(m));
        if (m.on_ground) worst_ground_bank = std::max(worst_ground_bank, std::fabs(m.roll_deg));
    };
    for (int i = 0; i < 180 * kLegFramesPerS; ++i) {
        const float t_s = static_cast<float>(i) / kLegFramesPerS;
        if (t_s >= next_s) {
            random = {static_cast<float>(key(rng)), static_cast<float>(key(rng)), static_cast<float>(key(rng)),
                      key(rng) > 0};
            throttle_key = key(rng);
            next_s = t_s + hold_s(rng);
        }
        f.controls.throttle =
            std::clamp(f.controls.throttle + 0.55f * static_cast<float>(throttle_key) / kLegFramesPerS, 0.0f, 1.0f);
        frame(random);
        if (HasFatalFailure()) return;
    }
    // Down and stopped: throttle closed, then the brakes once on the ground.
    f.controls.throttle = 0.0f;
    for (int i = 0; i < 240 * kLegFramesPerS && !(m.on_ground && f.speed_mps() < 0.2f); ++i) {
        frame({.brakes = m.on_ground});
        if (HasFatalFailure()) return;
    }
    for (int i = 0; i < kLegFramesPerS; ++i) frame({});
    EXPECT_LT(worst_ground_bank, 60.0f);
    EXPECT_TRUE(f.on_its_wheels());
    EXPECT_LT(std::fabs(m.roll_deg), 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Starts, RandomKeys,
                         ::testing::Values(RandomStart{1, false}, RandomStart{2, false}, RandomStart{3, true},
                                           RandomStart{4, true}),
                         [](const ::testing::TestParamInfo<RandomStart>& p) {
                             return std::string(p.param.in_the_air ? "Air" : "Runway") +
                                    std::to_string(p.param.seed);
                         });
