// The control power the autopilot scales its gains by, against the step's
// own forces: for demo aircraft of every kind (a nose-heavy single, a nearly
// neutral tail-dragger, a jumbo, a fly-by-wire fighter) in their trimmed
// cruise and on their trimmed approach, the angle of attack a unit of pitch
// command holds, the load a degree of angle of attack adds and the roll rate
// a unit of roll command holds agree with the moments and forces the step's
// aerodynamics and engines give at states a little to either side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "aero_internal.hpp"
#include "corvane/fdm/atmosphere.hpp"
#include "corvane/fdm/trim.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/testing/demo_fleet.hpp"
#include "fdm_fixtures.hpp"
#include "substep_internal.hpp"

using namespace corvane;

namespace {

constexpr float kPowerElevationM = test::kDemoFieldElevationM;

// The step's aerodynamic and engine forces and moments at `m`'s state with
// its body turned `pitch_up_deg` nose up about the flight path, rolling at
// `roll_radps`, with `copy` and `extra_pitch` more pitch command.
SubStep weigh(FlightModel m, ControlInputs copy, float pitch_up_deg, float extra_pitch, float roll_radps) {
    m.orientation = m.orientation * quat_about_x(pitch_up_deg * kRadiansPerDegree);
    m.angular_rate = {0.0f, 0.0f, roll_radps};
    m.update_air_data(kPowerElevationM);
    copy.elevator_trim += extra_pitch;
    SubStep s = test::sub_step_for(m, copy);
    s.atmosphere = isa_atmosphere(m.position.y + kPowerElevationM);
    s.pitch_command = std::clamp(copy.yoke_pitch + copy.elevator_trim, -1.0f, 1.0f);
    aero_and_propulsion(m, s, copy);
    return s;
}


struct PowerCase {
    const char* aircraft;
    bool approach;
};

class ControlPowerOfTheFleet : public ::testing::TestWithParam<PowerCase> {};

TEST_P(ControlPowerOfTheFleet, AgreesWithTheStepsOwnMoments) {
    const PowerCase& c = GetParam();
    FlightModel m = test::demo_fleet_model_aloft(test::fleet_aircraft(c.aircraft), test::kFleetAloftM);
    const Result<Trim> trim =
        c.approach ? approach_trim(m, 0.0f, -3.0f, kPowerElevationM) : cruise_trim(m, 0.0f, kPowerElevationM);
    ASSERT_TRUE(trim) << trim.error().text;
    ControlInputs copy = test::start_controls();
    apply_trim(m, copy, *trim, 0.0f, kPowerElevationM);

    const ControlPower power =
        control_power(m, copy, isa_atmosphere(m.position.y + kPowerElevationM).density_kgm3);
    // Pitch: the moment's change with the angle and with the command, and
    // the lift's change with the angle, by central differences.
    constexpr float kDeg = 0.5f, kCommand = 0.02f, kRadps = 0.05f;
    const SubStep nose_up = weigh(m, copy, kDeg, 0.0f, 0.0f), nose_down = weigh(m, copy, -kDeg, 0.0f, 0.0f);
    const SubStep pull = weigh(m, copy, 0.0f, kCommand, 0.0f), push = weigh(m, copy, 0.0f, -kCommand, 0.0f);
    const float moment_per_deg = (nose_up.moment_body_nm.x - nose_down.moment_body_nm.x) / (2.0f * kDeg);
    const float moment_per_command = (pull.moment_body_nm.x - push.moment_body_nm.x) / (2.0f * kCommand);
    ASSERT_LT(moment_per_deg, 0.0f) << "stable in pitch";
    // The lift lines leave out the curvature of the polars: a nearly neutral
    // aircraft (the L-5: a unit of command holds about 100°, where the
    // trainer's holds 10°) comes out within a factor of 2, the others within
    // a third.
    const float aoa_per_pitch = -moment_per_command / moment_per_deg;
    EXPECT_GT(power.aoa_deg_per_pitch, aoa_per_pitch / 2.0f);
    EXPECT_LT(power.aoa_deg_per_pitch, aoa_per_pitch * 2.0f);
    const float lift_per_deg = (nose_up.force_body_n.y - nose_down.force_body_n.y) / (2.0f * kDeg);
    EXPECT_NEAR(power.load_per_aoa_deg, lift_per_deg / (m.mass_kg * kStandardGravityMps2),
                0.25f * power.load_per_aoa_deg);

    // Roll: the rolling moment per unit of roll command against the one per
    // rad/s of roll rate, both from the wings level.
    ControlInputs right = copy, left = copy;
    right.yoke_roll = kCommand;
    left.yoke_roll = -kCommand;
    const float moment_per_roll =
        (weigh(m, right, 0.0f, 0.0f, 0.0f).moment_body_nm.z - weigh(m, left, 0.0f, 0.0f, 0.0f).moment_body_nm.z) /
        (2.0f * kCommand);
    const float moment_per_radps =
        (weigh(m, copy, 0.0f, 0.0f, kRadps).moment_body_nm.z - weigh(m, copy, 0.0f, 0.0f, -kRadps).moment_body_nm.z) /
        (2.0f * kRadps);
    ASSERT_LT(moment_per_radps, 0.0f) << "damped in roll";
    const float roll_per_roll = std::fabs(moment_per_roll / moment_per_radps);
    EXPECT_NEAR(power.roll_radps_per_roll, roll_per_roll, 0.1f * roll_per_roll);
}

// A model that takes another aircraft's airframe, as a capture's App takes
// the aircraft it draws, weighs its control power on that aircraft's wings,
// airfoils and their lift lines: the trainer, given the jumbo's airframe and
// the jumbo's trimmed cruise, weighs as the jumbo.
TEST(ControlPower, AModelThatTakesAnAirframeWeighsOnItsLiftLines) {
    FlightModel jumbo = test::demo_fleet_model_aloft(test::fleet_aircraft("B747_400"), test::kFleetAloftM);
    const Result<Trim> trim = cruise_trim(jumbo, 0.0f, kPowerElevationM);
    ASSERT_TRUE(trim) << trim.error().text;
    ControlInputs copy = test::start_controls();
    apply_trim(jumbo, copy, *trim, 0.0f, kPowerElevationM);

    FlightModel taken = test::demo_fleet_model_aloft(test::fleet_aircraft("Trainer"), test::kFleetAloftM);
    taken.take_airframe(jumbo);
    taken.position = jumbo.position;
    taken.orientation = jumbo.orientation;
    taken.velocity = jumbo.velocity;
    taken.mass_kg = jumbo.mass_kg;
    taken.cg_shift_m = jumbo.cg_shift_m;
    const float density = isa_atmosphere(jumbo.position.y + kPowerElevationM).density_kgm3;
    const ControlPower want = control_power(jumbo, copy, density);
    const ControlPower got = control_power(taken, copy, density);
    EXPECT_EQ(got.aoa_deg_per_pitch, want.aoa_deg_per_pitch);
    EXPECT_EQ(got.load_per_aoa_deg, want.load_per_aoa_deg);
    EXPECT_EQ(got.roll_radps_per_roll, want.roll_radps_per_roll);
}

constexpr PowerCase kPowerCases[] = {
    {"Trainer", false}, {"Trainer", true}, {"L5", false},  {"L5", true},
    {"B747_400", false}, {"B747_400", true}, {"F22", false}, {"F22", true},
};

INSTANTIATE_TEST_SUITE_P(DemoFleet, ControlPowerOfTheFleet, ::testing::ValuesIn(kPowerCases),
                         [](const auto& p) {
                             return std::string(p.param.aircraft) + (p.param.approach ? "Approach" : "Cruise");
                         });

}  // namespace
