// Past the stall, forward stick lowers the nose: the glider, the trainer, a
// twin, an airliner and a fighter of the demo fleet, pulled into the stall
// at idle with full back stick and the wings held level, fly again (angle of
// attack below the stall, airspeed above the stall speed) within 5 s of full
// forward stick; and from a flat fall (the nose level, sinking at 3,100
// ft/min with the air meeting the wing at 100°) full forward stick brings the
// nose down until the air meets the wing below its stall again within 5 s.
// The glider pushed past zero lift and let go leaves the negative stall.
// Slowed at idle and held at full back stick, every powered aircraft stalls,
// its stall warning first. Flown at the window's 20 Hz in calm air, 1500 m
// above flat ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "aero_internal.hpp"
#include "corvane/fdm/atmosphere.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/fdm/fuel_gauges.hpp"
#include "corvane/fdm/trim.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/testing/demo_fleet.hpp"
#include "fdm_fixtures.hpp"

using namespace corvane;
using corvane::test::kWindowStepS;

namespace {

constexpr float kElevationM = test::kDemoFieldElevationM;
constexpr float kRecoverWithinS = 5.0f;
// The pilot holds the wings level with the ailerons: this much roll command
// per degree of bank.
constexpr float kWingsLevelPerDeg = 0.05f;

const char* const kStallFleet[] = {"ASK21", "Trainer", "Baron", "B737", "F22"};

// Angle of attack of the body's nose axis, degrees, −180..180: unlike the
// air data's, also where the air meets the aircraft from below or behind.
float body_aoa_deg(const FlightModel& m) {
    const Vec3 v = rotate_inverse(m.orientation, m.velocity);
    return std::atan2(-v.y, -v.z) * kDegreesPerRadian;
}

// An aircraft of the fleet aloft with what its stall is: the angle past
// which its airframe stalls (flaps up) and its clean stall speed (IAS).
struct Aloft {
    explicit Aloft(std::string_view name)
        : model(test::demo_fleet_model_aloft(test::fleet_aircraft(name), test::kFleetAloftM)) {
        stall_deg = airframe_stall_angle_deg(model, 0.0f);
        const Result<float> vs = stall_speed_mps(model, 0.0f, false, kElevationM);
        EXPECT_TRUE(vs) << vs.error().text;
        stall_mps = vs ? *vs : 0.0f;
        const Atmosphere air = isa_atmosphere(test::kFleetAloftM + kElevationM);
        stall_ias_kt = stall_mps * std::sqrt(air.density_kgm3 / isa_atmosphere(0.0f).density_kgm3) * kKnotsPerMps;
    }

    bool stalled() const { return body_aoa_deg(model) >= stall_deg || model.ias_kt <= stall_ias_kt; }
    bool flying() const { return std::fabs(body_aoa_deg(model)) < stall_deg && model.ias_kt > stall_ias_kt; }

    // One frame with the pitch command, the throttle closed and the wings
    // held level (or the ailerons left centred).
    void frame(float yoke_pitch, bool wings_level = true) {
        controls.throttle = 0.0f;
        controls.yoke_pitch = yoke_pitch;
        controls.yoke_roll = wings_level ? std::clamp(-kWingsLevelPerDeg * model.roll_deg, -1.0f, 1.0f) : 0.0f;
        model.step(kWindowStepS, controls, kElevationM, store);
    }

    FlightModel model;
    ControlInputs controls = test::start_controls();
    DatarefMap store;
    float stall_deg = 0.0f;
    float stall_mps = 0.0f;
    float stall_ias_kt = 0.0f;
};

class StallRecovery : public ::testing::TestWithParam<const char*> {};

}  // namespace

// From flight trimmed at 1.3 times the clean stall speed (the glider
// gliding), throttle closed, full back stick until the aircraft stalls (past
// its stall angle, or slower than its stall speed) and two seconds more.
TEST_P(StallRecovery, FliesAgainWithinSecondsOfForwardStick) {
    Aloft a(GetParam());
    TrimRequest slow;
    slow.airspeed_mps = 1.3f * a.stall_mps;
    slow.glide = a.model.unpowered;
    const Result<Trim> trim = trim_flight(a.model, slow, kElevationM);
    ASSERT_TRUE(trim) << trim.error().text;
    apply_trim(a.model, a.controls, *trim, 0.0f, kElevationM);

    constexpr float kPullForS = 60.0f, kStalledForS = 2.0f;
    float stalled_s = 0.0f;
    for (float t = 0.0f; t < kPullForS && stalled_s < kStalledForS; t += kWindowStepS) {
        a.frame(1.0f);
        if (stalled_s > 0.0f || a.stalled()) stalled_s += kWindowStepS;
    }
    ASSERT_GE(stalled_s, kStalledForS) << "never stalled";
    const float aoa_in = body_aoa_deg(a.model), ias_in = a.model.ias_kt;

    float flying_at_s = -1.0f;
    for (float t = 0.0f; t < kRecoverWithinS && flying_at_s < 0.0f; t += kWindowStepS) {
        a.frame(-1.0f);
        if (a.flying()) flying_at_s = t + kWindowStepS;
    }
    EXPECT_GE(flying_at_s, 0.0f) << "stalled at " << aoa_in << "° and " << ias_in << " kt; after " << kRecoverWithinS
                                 << " s at " << body_aoa_deg(a.model) << "° and " << a.model.ias_kt << " kt (stall "
                                 << a.stall_deg << "°, " << a.stall_ias_kt << " kt)";
}

// The flat fall a glider was left in: nose 1° up, falling at 16 m/s on a
// path 99° below the horizon (the air meets the wing at 100°), no rotation,
// throttle closed. Full forward stick: the nose comes down and the wing
// meets the air below its stall again within 5 s.
TEST_P(StallRecovery, ForwardStickEndsAFlatFall) {
    Aloft a(GetParam());
    constexpr float kPitchDeg = 1.0f, kPathDeg = -99.0f, kFallMps = 16.0f;
    a.model.orientation = quat_about_x(kPitchDeg * kRadiansPerDegree);
    const float path = kPathDeg * kRadiansPerDegree;
    a.model.velocity = Vec3{0.0f, std::sin(path), -std::cos(path)} * kFallMps;
    a.model.clear_for_placement();
    a.model.gear_ratio = a.model.gear_retractable ? 0.0f : 1.0f;
    a.controls.gear_down = !a.model.gear_retractable;
    a.controls.parking_brake = 0.0f;
    a.controls.elevator_trim = 0.0f;
    ASSERT_NEAR(body_aoa_deg(a.model), 100.0f, 0.01f);

    float unstalled_at_s = -1.0f;
    for (float t = 0.0f; t < kRecoverWithinS && unstalled_at_s < 0.0f; t += kWindowStepS) {
        a.frame(-1.0f);
        if (std::fabs(body_aoa_deg(a.model)) < a.stall_deg) unstalled_at_s = t + kWindowStepS;
    }
    EXPECT_GE(unstalled_at_s, 0.0f) << "after " << kRecoverWithinS << " s: pitch " << a.model.pitch_deg
                                    << "°, angle of attack " << body_aoa_deg(a.model) << "°";
}

// The glider released from the winch into its best glide, pushed over with
// full forward stick for 2 s into the negative stall, then let go, the
// ailerons centred throughout (it rolls over on its back): from 3 s after
// letting go its tail keeps the wing out of the negative stall (its CG lies
// ahead of its neutral point whether the wing lifts or pushes down).
TEST(GliderPushOver, LetGoItLeavesTheNegativeStall) {
    Aloft a("ASK21");
    a.model.winch_launch(a.controls, kElevationM);
    a.model.position.y = test::kFleetAloftM;
    constexpr float kPushS = 2.0f, kSettleS = 3.0f, kWatchS = 10.0f;
    for (float t = 0.0f; t < kPushS; t += kWindowStepS) a.frame(-1.0f, false);
    for (float t = 0.0f; t < kSettleS; t += kWindowStepS) a.frame(0.0f, false);
    float lowest_deg = 90.0f;
    for (float t = 0.0f; t < kWatchS; t += kWindowStepS) {
        a.frame(0.0f, false);
        lowest_deg = std::min(lowest_deg, body_aoa_deg(a.model));
    }
    EXPECT_GT(lowest_deg, -a.stall_deg);
}

INSTANTIATE_TEST_SUITE_P(DemoFleet, StallRecovery, ::testing::ValuesIn(kStallFleet),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

namespace {

// The configurations the powered fleet is stalled in: clean, and landing
// (full flaps, the gear down) with the fuel it is built with and with full
// tanks (its CG furthest forward); and the ways into the stall: trimmed
// gliding at idle, the stick drawn smoothly to full back over 10 s or taken
// there at once, or slowed at idle without retrimming, on the elevator trim
// it cruises with, and the stick pulled briskly to full back in 1 s.
constexpr float kSmoothPullS = 10.0f, kBriskPullS = 1.0f, kAtOnceS = 0.0f;
struct StallConfig {
    const char* name;
    float flap_ratio;
    bool gear_down;
    bool full_tanks;
    float pull_over_s;
    bool on_cruise_trim;
};
constexpr StallConfig kStallConfigs[] = {
    {"clean", 0.0f, false, false, kSmoothPullS, false},
    {"full flaps, gear down", 1.0f, true, false, kSmoothPullS, false},
    {"full flaps, gear down, full tanks", 1.0f, true, true, kSmoothPullS, false},
    {"full flaps, gear down, full back stick at once", 1.0f, true, false, kAtOnceS, false},
    {"full flaps, gear down, on the cruise trim, brisk pull", 1.0f, true, false, kBriskPullS, true},
};

class StallAtIdle : public ::testing::TestWithParam<test::FleetAircraft> {};

}  // namespace

// Entered gliding at idle at 1.25 times its stall speed in the
// configuration (the landing stall speed with the flaps out), trimmed there
// or left on its cruise trim, the stick drawn to full back over 10 s or 1 s
// or taken there at once, and held 20 s (the wings held level): the angle
// of attack passes the angle at which the wing's lift peaks, and the stall
// warning's angle is passed on an earlier frame (taken at once, the stick
// swings a light aircraft's nose past both within one frame: then on that
// frame). Past the lift peak the wing lifts less the higher its angle: that
// is the stall, the angle the stall speed and the warning are reckoned from
// (the fly-by-wire fighters' law holds them below the airframe's buffet
// angle; they stall at their lift peak all the same). The law flies the
// angle the stick commands, trim and all: left on their cruise trim, full
// back stick commands less than their stall, so that entry is not theirs.
TEST_P(StallAtIdle, FullBackStickStallsItAfterItsWarning) {
    constexpr float kOverStall = 1.25f, kHoldS = 20.0f;
    const Aloft built(GetParam().name);
    ASSERT_TRUE(built.model.wing_lift_peak_aoa_deg.has_value());
    const float stall_deg = *built.model.wing_lift_peak_aoa_deg;
    const Result<Trim> cruise = cruise_trim(built.model, 0.0f, kElevationM);
    ASSERT_TRUE(cruise) << cruise.error().text;
    for (const StallConfig& c : kStallConfigs) {
        if (c.on_cruise_trim && built.model.afterburner) continue;
        SCOPED_TRACE(c.name);
        Aloft a = built;
        if (c.full_tanks) {
            FlightModel& m = a.model;
            m.fuel_kg = m.tanks.empty() ? m.fuel_capacity_kg : fill_tanks(m.tanks, m.fuel_capacity_kg);
            m.mass_kg = m.dry_mass_kg + m.payload_kg + m.fuel_kg;
        }
        const Result<float> vs = stall_speed_mps(a.model, c.flap_ratio, c.gear_down, kElevationM);
        ASSERT_TRUE(vs) << vs.error().text;
        TrimRequest slow;
        slow.airspeed_mps = kOverStall * *vs;
        slow.glide = true;
        slow.flap_ratio = c.flap_ratio;
        slow.gear_down = c.gear_down;
        const Result<Trim> trim = trim_flight(a.model, slow, kElevationM);
        ASSERT_TRUE(trim) << trim.error().text;
        apply_trim(a.model, a.controls, *trim, 0.0f, kElevationM);
        if (c.on_cruise_trim) a.controls.elevator_trim = cruise->elevator_trim;
        ASSERT_LT(a.model.aoa_deg, a.model.stall_warning_aoa_deg);

        int warned_at = -1, stalled_at = -1;
        float highest_deg = a.model.aoa_deg;
        const int frames = static_cast<int>((c.pull_over_s + kHoldS) / kWindowStepS);
        for (int f = 0; f < frames && stalled_at < 0; ++f) {
            const float t = static_cast<float>(f) * kWindowStepS;
            a.frame(c.pull_over_s > 0.0f ? std::min(t / c.pull_over_s, 1.0f) : 1.0f);
            highest_deg = std::max(highest_deg, a.model.aoa_deg);
            if (warned_at < 0 && a.model.aoa_deg > a.model.stall_warning_aoa_deg) warned_at = f;
            if (a.model.aoa_deg > stall_deg) stalled_at = f;
        }
        EXPECT_GE(stalled_at, 0) << "the angle of attack topped out at " << highest_deg << "° (warning at "
                                 << a.model.stall_warning_aoa_deg << "°, the lift peaks at " << stall_deg << "°)";
        EXPECT_GE(warned_at, 0);
        if (stalled_at >= 0 && c.pull_over_s > 0.0f) {
            EXPECT_LT(warned_at, stalled_at);
        } else if (stalled_at >= 0) {
            EXPECT_LE(warned_at, stalled_at);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DemoFleet, StallAtIdle, ::testing::ValuesIn(test::demo_powered_fleet()),
                         [](const auto& p) { return test::fleet_test_name(p.param); });
