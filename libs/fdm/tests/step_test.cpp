// The flight-model step: the aircraft on the runway, take-off, recorder,
// step length, wind and robustness against any control values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>

#include "environment_internal.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "fdm_fixtures.hpp"

using namespace corvane;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFieldElevation = test::kDemoFieldElevationM;
using test::start_controls;

FlightModel trainer_on_runway() {
    FlightModel m = test::demo_trainer();
    m.place_on_ground({100.0f, 0.0f, -35.0f}, 0.3f, 0.0f);
    return m;
}

bool all_finite(const FlightModel& m) {
    bool ok = is_finite(m.position) && is_finite(m.velocity) && is_finite(m.angular_rate) &&
              is_finite(m.orientation) && std::isfinite(m.ias_kt) && std::isfinite(m.mass_kg) &&
              std::isfinite(m.fuel_kg) && std::isfinite(m.engine_rpm) && std::isfinite(m.g_load) &&
              std::isfinite(m.brake_temp_c) && std::isfinite(m.wing_flex_deg) && std::isfinite(m.cabin_alt_ft) &&
              std::isfinite(m.gear_ratio) && std::isfinite(m.aoa_deg) && std::isfinite(m.heading_deg);
    for (const EngineState& e : m.engines) ok = ok && std::isfinite(e.n1_pct) && std::isfinite(e.thrust_n);
    for (const GearLeg& g : m.gear_legs) ok = ok && std::isfinite(g.compression_m) && std::isfinite(g.wheel_angle_deg);
    return ok;
}

}  // namespace

TEST(Step, TrainerHoldsStillOnTheRunway) {
    FlightModel m = trainer_on_runway();
    const Vec3 start = m.position;
    // Placed on its gear at rest: the CG its rest height above the ground.
    EXPECT_NEAR(m.position.y - m.ground_height, m.rest_height_m, 1e-5f);
    DatarefMap store;
    const ControlInputs c = start_controls();
    for (int i = 0; i < 600; ++i) {
        m.step(kFrame, c, kFieldElevation, store);
        ASSERT_NEAR(length(m.orientation), 1.0f, 1e-5f) << i;
    }
    EXPECT_TRUE(m.on_ground);
    EXPECT_LT(std::hypot(m.position.x - start.x, m.position.z - start.z), 0.5f);
    EXPECT_NEAR(m.position.y, start.y, 0.5f);
    EXPECT_LT(std::fabs(m.pitch_deg), 1.0f);
    EXPECT_LT(std::fabs(m.roll_deg), 1.0f);
    EXPECT_NEAR(m.g_load, 1.0f, 0.01f);
    EXPECT_EQ(m.recorder.size(), 600u);
    for (const GearLeg& g : m.gear_legs) EXPECT_GT(g.compression_m, 0.0f);
}

TEST(Step, TrainerTakesOffAndClimbs) {
    FlightModel m = trainer_on_runway();
    DatarefMap store;
    ControlInputs c = start_controls();
    m.step(kFrame, c, kFieldElevation, store);
    c.parking_brake = 0.0f;
    c.throttle = 1.0f;
    c.yoke_pitch = 0.3f;
    const Vec3 start = m.position;
    float liftoff_distance = -1.0f;
    int airborne_frames = 0;
    for (int i = 0; i < 60 * 40 && airborne_frames < 60 * 8; ++i) {
        m.step(kFrame, c, kFieldElevation, store);
        if (!m.on_ground) {
            if (liftoff_distance < 0.0f) liftoff_distance = std::hypot(m.position.x - start.x, m.position.z - start.z);
            ++airborne_frames;
        }
    }
    ASSERT_GT(liftoff_distance, 0.0f) << "never left the ground";
    EXPECT_LT(liftoff_distance, 600.0f);
    EXPECT_EQ(airborne_frames, 60 * 8);
    EXPECT_GT(m.position.y - m.ground_height, 20.0f);
    EXPECT_GT(m.vs_fpm, 200.0f);
    EXPECT_GT(m.ias_kt, 40.0f);
    EXPECT_TRUE(all_finite(m));
}

TEST(Step, FlapsThroughControlInputsAppearAfterOneStep) {
    FlightModel m = trainer_on_runway();
    DatarefMap store;
    ControlInputs c = start_controls();
    c.apply_dataref("sim/cockpit2/controls/flap_ratio", 0.333f);
    m.step(kFrame, c, kFieldElevation, store);
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/controls/flap_ratio"), 0.333f);
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/controls/flap_handle_deploy_ratio"), 0.333f);
    EXPECT_FLOAT_EQ(store.get("sim/flightmodel2/wing/flap1_deg[3]"), 35.0f * 0.333f);
    EXPECT_FLOAT_EQ(m.recorder.back().flap_ratio, 0.333f);
    // The step never writes the application's inputs.
    EXPECT_FLOAT_EQ(c.flap_request, 0.333f);
    // Jammed flaps hold where they were, whatever the handle says.
    m.flaps_jammed = true;
    c.flap_request = 1.0f;
    m.step(kFrame, c, kFieldElevation, store);
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/controls/flap_ratio"), 0.333f);
}

TEST(Step, RecorderKeeps3600Frames) {
    FlightModel m = trainer_on_runway();
    DatarefMap store;
    ControlInputs c = start_controls();
    c.throttle = 0.3f;  // the propeller angle differs from frame to frame
    RecorderFrame second;
    for (int i = 0; i < 3601; ++i) {
        m.step(kFrame, c, kFieldElevation, store);
        if (i == 1) second = m.recorder.back();
    }
    ASSERT_EQ(m.recorder.size(), 3600u);
    EXPECT_EQ(m.recorder.front().prop_angle_deg, second.prop_angle_deg);
    EXPECT_EQ(m.recorder.front().position, second.position);
    const RecorderFrame& last = m.recorder.back();
    EXPECT_EQ(last.position, m.position);
    EXPECT_EQ(last.orientation, m.orientation);
    EXPECT_EQ(last.ias_kt, m.ias_kt);
    EXPECT_EQ(last.heading_deg, m.heading_deg);
    EXPECT_EQ(last.gear_ratio, m.gear_ratio);
}

TEST(Step, StepLengthIsClamped) {
    struct Case {
        float dt, used;
    };
    const Case cases[] = {{0.0f, 0.0001f}, {-1.0f, 0.0001f}, {0.2f, 0.05f}, {0.01f, 0.01f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0001f}, {INFINITY, 0.05f}};
    for (const Case& c : cases) {
        FlightModel m = trainer_on_runway();
        DatarefMap store;
        const double before = m.sim_time;
        m.step(c.dt, start_controls(), 0.0f, store);
        EXPECT_NEAR(m.sim_time - before, c.used, 1e-7f) << c.dt;
    }
}

// Simulated time adds each step's full length in double, however long the
// program has run: at three days a float clock would add 1/32 s or nothing
// per sub-step. From a single-precision frame of 1/60 s, a million frames
// then come to a million sixtieths within 1 ms.
TEST(Step, SimulatedTimeKeepsItsFullLength) {
    constexpr float kSixtieth = 1.0f / 60.0f;
    for (const double start_s : {0.0, 3.0 * 86400.0}) {
        FlightModel m = trainer_on_runway();
        DatarefMap store;
        m.sim_time = start_s;
        for (int i = 0; i < 600; ++i) m.step(kSixtieth, start_controls(), kFieldElevation, store);
        EXPECT_NEAR(m.sim_time - start_s, 600.0 * static_cast<double>(kSixtieth), 1e-9) << start_s;
    }
    EXPECT_NEAR(1.0e6 * static_cast<double>(kSixtieth), 1.0e6 / 60.0, 1.0e-3);
}

// A step records the touchdown speed only when it brings the aircraft from
// the air onto its gear: the speed before the contact, which the hard
// floor then stops.
TEST(Step, TouchdownSpeedOfAStepThatComesDown) {
    struct Case {
        const char* what;
        bool from_air;
        float vs_fpm;
        bool placed;  // place_on_ground after the contact step
        std::optional<float> touchdown;
    };
    const Case cases[] = {
        {"gentle", true, -150.0f, false, -150.0f},
        {"crash", true, -12500.0f, false, -12500.0f},
        {"already rolling", false, -150.0f, false, std::nullopt},
        {"then placed on the runway", true, -300.0f, true, std::nullopt},
    };
    for (const Case& c : cases) {
        FlightModel m = trainer_on_runway();
        DatarefMap store;
        float lowest = 0.0f;
        for (const GearLeg& g : m.gear_legs) lowest = std::min(lowest, rotate(m.orientation, g.contact).y);
        m.position.y = m.ground_height - lowest - 0.001f;  // the gear a millimetre into the runway
        m.velocity = {0.0f, c.vs_fpm / 196.8504f, 0.0f};
        m.on_ground = !c.from_air;
        m.step(kFrame, start_controls(), kFieldElevation, store);
        if (c.placed) m.place_on_ground(m.position, 0.0f, m.ground_height);
        ASSERT_EQ(m.touchdown_vs_fpm.has_value(), c.touchdown.has_value()) << c.what;
        if (c.touchdown) {
            EXPECT_NEAR(*m.touchdown_vs_fpm, *c.touchdown, 0.01f) << c.what;
        }
        // The next step rolls on: no new touchdown.
        m.step(kFrame, start_controls(), kFieldElevation, store);
        EXPECT_FALSE(m.touchdown_vs_fpm) << c.what;
    }
}

// The hard floor stops a CG that the legs let through (here pushed deep
// under the ground, coming down fast): half a metre over the terrain, or
// half its height at rest for an aircraft standing lower, which the floor
// then never carries while it stands.
TEST(Step, HardFloorUnderTheCg) {
    const std::filesystem::path glider_dir = std::filesystem::path(CORVANE_DEMO_DIR) / "Aircraft/Gliders/ASK21";
    const auto glider_acf = load_acf(glider_dir / "ASK21.acf");
    ASSERT_TRUE(glider_acf);
    struct Case {
        const char* name;
        FlightModel model;
    };
    Case cases[] = {{"trainer", trainer_on_runway()}, {"glider", FlightModel(*glider_acf, CORVANE_DEMO_DIR, glider_dir)}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlightModel& m = c.model;
        m.place_on_ground({0.0f, 0.0f, 0.0f}, 0.0f, 0.0f);
        const float floor_m = std::min(0.5f, 0.5f * m.rest_height_m);
        m.position.y = m.ground_height - 2.0f;
        m.velocity = {0.0f, -20.0f, 0.0f};
        DatarefMap store;
        m.step(kFrame, start_controls(), kFieldElevation, store);
        EXPECT_GE(m.position.y - m.ground_height, floor_m - 1e-4f);
        EXPECT_LT(m.position.y - m.ground_height, m.rest_height_m);
        EXPECT_GE(m.velocity.y, 0.0f);
    }
}

TEST(Step, WindField) {
    FlightModel m = test::demo_trainer();
    m.weather.wind_speed_mps = 10.0f;
    m.weather.wind_from_deg = 270.0f;  // from the west: blows toward +x
    m.sim_time = 1.234f;
    m.position = {0.0f, 500.0f, 0.0f};
    m.on_ground = false;
    Vec3 w = wind_velocity(m);
    EXPECT_NEAR(w.x, 10.0f, 1e-4f);
    EXPECT_NEAR(w.y, 0.0f, 1e-6f);
    EXPECT_NEAR(w.z, 0.0f, 1e-4f);
    // Turbulence counts only in the air; on the ground the wind is steady.
    m.weather.turbulence = 1.0f;
    EXPECT_NE(wind_velocity(m), w);
    EXPECT_NE(turbulence_moment(m), Vec3{});
    m.on_ground = true;
    EXPECT_EQ(wind_velocity(m), w);
    EXPECT_EQ(turbulence_moment(m), Vec3{});
    m.weather.turbulence = 0.0f;
    m.on_ground = false;
    EXPECT_EQ(wind_velocity(m), w);
    EXPECT_EQ(turbulence_moment(m), Vec3{});

    // Windshear of intensity 1 at 100 m: f = 0.714, a downdraft of 8.93 m/s.
    m.weather.wind_speed_mps = 0.0f;
    m.weather.windshear_intensity = 1.0f;
    m.ground_height = 0.0f;
    m.position.y = 100.0f;
    w = wind_velocity(m);
    EXPECT_TRUE(m.windshear_active);
    EXPECT_NEAR(w.y, -12.5f * (1.0f - 100.0f / 350.0f), 1e-4f);
    EXPECT_NEAR(w.y, -8.93f, 0.01f);
    m.position.y = 400.0f;
    EXPECT_EQ(wind_velocity(m), Vec3{});
    EXPECT_FALSE(m.windshear_active);
    // A thermal lifts by 0.45 to 1.0 of its strength.
    m.weather.windshear_intensity = 0.0f;
    m.weather.thermal_strength = 2.0f;
    EXPECT_NEAR(wind_velocity(m).y, 2.0f, 1e-5f);  // at the cell centre
}

TEST(Step, Icing) {
    FlightModel m = test::demo_trainer();
    m.on_ground = false;
    m.weather.precipitation = 0.8f;
    m.oat_c = -5.0f;
    update_icing(m, 1.0f);
    EXPECT_FLOAT_EQ(m.ice_ratio, 0.025f * 0.8f);
    m.anti_ice = true;
    m.bus_volts = 28.0f;
    update_icing(m, 0.1f);
    EXPECT_FLOAT_EQ(m.ice_ratio, 0.02f - 0.008f);
    m.anti_ice = false;
    m.weather.precipitation = 0.0f;
    m.oat_c = 10.0f;
    update_icing(m, 1.0f);
    EXPECT_FLOAT_EQ(m.ice_ratio, 0.0f);
}

// Random and non-finite control values, written straight into the inputs
// and through the dataref path, for thousands of steps: the state stays
// finite, the rates within ±3.5 rad/s and the orientation of unit length.
TEST(Step, AnyControlValuesKeepTheStateFinite) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> any(-3.0f, 3.0f);
    std::uniform_int_distribution<int> pick(0, 9);
    const float specials[] = {std::numeric_limits<float>::quiet_NaN(), INFINITY, -INFINITY, 1e30f, -1e30f,
                              std::numeric_limits<float>::denorm_min()};
    const auto value = [&]() { return pick(rng) == 0 ? specials[pick(rng) % 6] : any(rng); };
    const char* names[] = {"sim/cockpit2/engine/actuators/throttle_ratio_all", "sim/cockpit2/controls/yoke_pitch_ratio",
                           "sim/cockpit2/controls/yoke_roll_ratio", "sim/cockpit2/controls/flap_ratio",
                           "sim/cockpit2/fuel/fuel_tank_selector", "sim/cockpit2/controls/gear_handle_down"};

    for (EngineKind kind : {EngineKind::Piston, EngineKind::Jet}) {
        FlightModel m = kind == EngineKind::Piston ? trainer_on_runway()
                                                   : FlightModel(test::simple_aircraft(EngineKind::Jet, 4), {}, {});
        if (kind == EngineKind::Jet) m.place_on_ground({}, 0.0f, 0.0f);
        m.weather.turbulence = 0.7f;
        m.weather.windshear_intensity = 0.5f;
        m.weather.precipitation = 0.9f;
        DatarefMap store;
        ControlInputs c = start_controls();
        for (int i = 0; i < 2000; ++i) {
            c.yoke_pitch = value();
            c.yoke_roll = value();
            c.yoke_heading = value();
            c.throttle = value();
            c.mixture = value();
            c.flap_request = value();
            c.speedbrake = value();
            c.thrust_vector = value();
            c.left_brake = value();
            c.elevator_trim = value();
            c.reversers = pick(rng) < 3;
            c.drag_chute = pick(rng) == 0;
            c.apply_dataref(names[pick(rng) % 6], value());
            m.ap_master = pick(rng) < 5;
            m.autothrottle = pick(rng) < 5;
            m.autobrake = static_cast<std::uint8_t>(pick(rng) % 7);
            m.pushback = pick(rng) == 0 ? 254 : m.pushback;
            const float dt = value();
            m.step(dt, c, kFieldElevation, store);
            ASSERT_TRUE(all_finite(m)) << "step " << i;
            ASSERT_LE(std::fabs(m.angular_rate.x), FlightModel::kMaxAngularRateRadps);
            ASSERT_LE(std::fabs(m.angular_rate.y), FlightModel::kMaxAngularRateRadps);
            ASSERT_LE(std::fabs(m.angular_rate.z), FlightModel::kMaxAngularRateRadps);
            ASSERT_NEAR(length(m.orientation), 1.0f, 1e-5f);
            ASSERT_GE(m.position.y, m.ground_height + 0.5f);
        }
        for (const DatarefEntry& e : store.iter()) EXPECT_TRUE(std::isfinite(e.value)) << e.name;
    }
}

TEST(Step, AutopilotWorksOnACopyAndLetsGo) {
    FlightModel m = test::demo_trainer();
    m.place_on_ground({}, 0.0f, 0.0f);
    ControlInputs launch = start_controls();
    m.winch_launch(launch, 0.0f);
    m.ap_master = true;
    m.ap_hdg_mode = true;
    m.ap_heading_deg = 90.0f;  // 90° right of the nose: full right bank demand
    m.autothrottle = true;
    m.ap_ias_kt = 300.0f;
    DatarefMap store;
    ControlInputs c = start_controls();
    c.parking_brake = 0.0f;
    c.yoke_roll = -0.2f;
    c.throttle = 0.3f;
    m.step(kFrame, c, 0.0f, store);
    // The published levers are the autopilot's; the pilot's stay as they were.
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/controls/yoke_roll_ratio"), 0.6f);
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/engine/actuators/throttle_ratio_all"), 1.0f);
    EXPECT_FLOAT_EQ(c.yoke_roll, -0.2f);
    EXPECT_FLOAT_EQ(c.throttle, 0.3f);
    // Disengaged: the pilot's inputs apply from the next step.
    m.ap_master = false;
    m.autothrottle = false;
    m.step(kFrame, c, 0.0f, store);
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/controls/yoke_roll_ratio"), -0.2f);
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/engine/actuators/throttle_ratio_all"), 0.3f);
    // The flight director follows the attitude without the autopilot.
    EXPECT_FLOAT_EQ(store.get("sim/cockpit2/autopilot/flight_director_roll_deg"), m.roll_deg);
}

TEST(Step, MassAndInertiaWrittenFromOutsideNeverDivideByZero) {
    const float kNan = std::numeric_limits<float>::quiet_NaN();
    for (const float bad : {0.0f, -50.0f, kNan}) {
        FlightModel m = trainer_on_runway();
        DatarefMap store;
        m.mass_kg = bad;
        m.inertia = {bad, bad, bad};
        m.step(kFrame, start_controls(), kFieldElevation, store);
        EXPECT_TRUE(all_finite(m)) << bad;
        EXPECT_TRUE(std::isfinite(m.g_load)) << bad;
    }
}
