// Standard atmosphere, air data, ILS deviations, placement and winch launch.
#include <gtest/gtest.h>

#include <cmath>

#include <fmt/format.h>

#include "corvane/fdm/atmosphere.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/fdm/trim.hpp"
#include "corvane/formats/units.hpp"
#include "environment_internal.hpp"
#include "fdm_fixtures.hpp"

using namespace corvane;

TEST(Atmosphere, StandardLayers) {
    struct Case {
        float altitude, used, temperature, pressure, density, sound;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 288.15f, 101325.0f, 1.225f, 340.29f},
        {-1000.0f, -500.0f, 291.4f, 107477.0f, 1.2849f, 342.2f},
        {11000.0f, 11000.0f, 216.65f, 22632.0f, 0.36392f, 295.07f},
        {20000.0f, 20000.0f, 216.65f, 5474.9f, 0.08803f, 295.07f},
        {200000.0f, 120000.0f, 200.0f, 4.38196e-3f, 7.63253e-8f, 283.5f},
    };
    for (const Case& c : cases) {
        const Atmosphere a = isa_atmosphere(c.altitude);
        EXPECT_FLOAT_EQ(a.altitude_m, c.used) << c.altitude;
        EXPECT_NEAR(a.temperature_k, c.temperature, 0.01f) << c.altitude;
        EXPECT_NEAR(a.pressure_pa / c.pressure, 1.0f, 2e-4f) << c.altitude;
        EXPECT_NEAR(a.density_kgm3 / c.density, 1.0f, 5e-4f) << c.altitude;
        EXPECT_NEAR(a.speed_of_sound_mps, c.sound, 0.05f) << c.altitude;
    }
    // 11000 m is still the first layer; just above uses the second, which
    // joins it continuously.
    EXPECT_NEAR(isa_atmosphere(11000.0f).pressure_pa, isa_atmosphere(11000.5f).pressure_pa, 5.0f);
    // Density drops below 0.08 kg/m³ a little above 20.6 km.
    EXPECT_GT(isa_atmosphere(20500.0f).density_kgm3, 0.08f);
    EXPECT_LT(isa_atmosphere(20700.0f).density_kgm3, 0.08f);
}

TEST(AirData, BodyVelocityAngles) {
    FlightModel m;
    m.position = {0.0f, 0.0f, 0.0f};
    m.velocity = {0.0f, 0.0f, -50.0f};
    m.update_air_data(0.0f);
    EXPECT_FLOAT_EQ(m.tas_mps, 50.0f);
    EXPECT_FLOAT_EQ(m.aoa_deg, 0.0f);
    EXPECT_FLOAT_EQ(m.heading_deg, 0.0f);
    EXPECT_NEAR(m.ias_kt, 50.0f * 1.9438446f, 1e-3f);
    EXPECT_NEAR(m.mach, 50.0f / 340.29f, 1e-5f);

    m.velocity = {0.0f, -2.0f, -50.0f};
    m.update_air_data(0.0f);
    EXPECT_NEAR(m.aoa_deg, 2.2906f, 1e-3f);
    EXPECT_NEAR(m.vs_fpm, -2.0f * 196.8504f, 1e-3f);
    EXPECT_FLOAT_EQ(m.vs_mps, -2.0f);

    // Sinking with almost no forward speed: no angle of attack.
    m.velocity = {0.0f, -5.0f, -0.9f};
    m.update_air_data(0.0f);
    EXPECT_FLOAT_EQ(m.aoa_deg, 0.0f);

    // Slip from a sideways component; a blocked pitot keeps the last IAS.
    m.velocity = {5.0f, 0.0f, -50.0f};
    m.pitot_failed = true;
    const float kept = m.ias_kt;
    m.update_air_data(3000.0f);
    EXPECT_FLOAT_EQ(m.ias_kt, kept);
    EXPECT_NEAR(m.slip_deg, std::asin(5.0f / std::sqrt(2525.0f)) * 57.29578f, 1e-4f);
}

TEST(AirData, AttitudeFromOrientation) {
    FlightModel m;
    m.g_load = 0.48f;  // pushed over in the flight before
    // Heading 90: a turn of −90° about the vertical.
    m.place_on_ground({10.0f, 99.0f, -20.0f}, 1.5707964f, 3.0f);
    EXPECT_EQ(m.g_load, 1.0f);
    EXPECT_NEAR(m.heading_deg, 90.0f, 1e-3f);
    EXPECT_NEAR(m.pitch_deg, 0.0f, 1e-4f);
    EXPECT_NEAR(m.roll_deg, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(m.position.x, 10.0f);
    EXPECT_FLOAT_EQ(m.position.z, -20.0f);
    EXPECT_FLOAT_EQ(m.position.y, m.rest_height_m + 3.0f);  // on its gear at rest
    EXPECT_FLOAT_EQ(m.ground_height, 3.0f);
    EXPECT_TRUE(m.on_ground);
    EXPECT_FLOAT_EQ(m.engine_rpm, 750.0f);

    // Right wing down 30° about the body z axis: positive roll.
    const float half = -30.0f * 0.017453292f / 2.0f;
    m.orientation = {0.0f, 0.0f, std::sin(half), std::cos(half)};
    m.update_air_data(0.0f);
    EXPECT_NEAR(m.roll_deg, 30.0f, 1e-3f);
    // Nose up 10° about body x.
    const float p = 10.0f * 0.017453292f / 2.0f;
    m.orientation = {std::sin(p), 0.0f, 0.0f, std::cos(p)};
    m.update_air_data(0.0f);
    EXPECT_NEAR(m.pitch_deg, 10.0f, 1e-3f);
    EXPECT_NEAR(m.heading_deg, 0.0f, 1e-3f);
}

TEST(AirData, IlsDeviations) {
    FlightModel m;
    // Runway from (0, 0, 0) north to (0, 0, −3000): course 360/0.
    const Vec3 thr{0.0f, 0.0f, 0.0f}, far{0.0f, 0.0f, -3000.0f};
    struct Case {
        Vec3 pos;
        float loc, gs, across_m;
    };
    // G lies 300 m beyond the threshold, at z −300. The distance across the
    // centreline is the same wherever along it.
    const Case cases[] = {
        {{5.0f, 0.0f, 700.0f}, 0.2865f, -2.5f, 5.0f},      // 1000 m before G, 5 m right
        {{0.0f, 104.8f, 1700.0f}, 0.0f, 0.0f, 0.0f},       // 2000 m before G on a 3° path
        {{0.0f, 500.0f, -1000.0f}, 0.0f, 2.5f, 0.0f},      // beyond G: D = 20 m
        {{1.4f, 0.0f, -1000.0f}, 2.5f, -2.5f, 1.4f},       // rolling out 1.4 m right: full scale
        {{0.0f, -50.0f, 1700.0f}, 0.0f, -2.5f, 0.0f},      // below the threshold counts as 0
        {{-50.0f, 52.4f, 700.0f}, -2.5f, -0.0f, -50.0f},   // far left: clamped
    };
    for (const Case& c : cases) {
        m.position = c.pos;
        m.update_ils(thr, far);
        EXPECT_NEAR(m.loc_dev, c.loc, 2e-3f) << c.pos.x << "," << c.pos.z;
        EXPECT_NEAR(m.centreline_offset_m, c.across_m, 1e-3f) << c.pos.x << "," << c.pos.z;
        EXPECT_NEAR(m.gs_dev, c.gs, 0.02f) << c.pos.x << "," << c.pos.z;
        EXPECT_NEAR(m.ils_course_deg, 0.0f, 1e-3f);
    }
    // An east-west runway: course 90.
    m.update_ils({0, 0, 0}, {2000.0f, 0.0f, 0.0f});
    EXPECT_NEAR(m.ils_course_deg, 90.0f, 1e-3f);
    // A runway shorter than 100 m still gives finite deviations.
    m.position = {3.0f, 10.0f, 40.0f};
    m.update_ils({0, 0, 0}, {0.0f, 0.0f, -10.0f});
    EXPECT_TRUE(std::isfinite(m.loc_dev) && std::isfinite(m.gs_dev));
    m.update_ils({0, 0, 0}, {0, 0, 0});
    EXPECT_TRUE(std::isfinite(m.loc_dev) && std::isfinite(m.gs_dev) && std::isfinite(m.ils_course_deg));
}

// A model without a wing has no glide to trim: the winch leaves it 300 m up,
// along the nose, still climbing, with the parking brake off.
TEST(AirData, WinchLaunchWithoutAGlideToTrim) {
    FlightModel m;
    m.place_on_ground({0, 0, 0}, 1.5707964f, 12.0f);
    ControlInputs c;
    c.parking_brake = 0.5f;
    m.winch_launch(c, 0.0f);
    EXPECT_FLOAT_EQ(m.position.y, 312.0f);
    EXPECT_NEAR(m.velocity.x, 34.0f, 1e-3f);
    EXPECT_NEAR(m.velocity.z, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(m.velocity.y, 2.5f);
    EXPECT_FALSE(m.on_ground);
    EXPECT_EQ(c.parking_brake, 0.0f);
    EXPECT_NEAR(m.heading_deg, 90.0f, 1e-3f);
    // Nose straight up: no horizontal speed.
    const float h = 0.7853982f;
    m.orientation = {std::sin(h), 0.0f, 0.0f, std::cos(h)};
    m.winch_launch(c, 0.0f);
    EXPECT_FLOAT_EQ(m.velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(m.velocity.z, 0.0f);
    EXPECT_FLOAT_EQ(m.velocity.y, 2.5f);
}

// ---------------------------------------------------------------------------
// Air data in wind: speeds and angles through the air, whatever the wind
// ---------------------------------------------------------------------------

namespace {

// The air a test flies in: a steady wind of `speed_kt` blowing from
// `from_deg`, a thermal's lift and the turbulence.
struct Air {
    const char* what;
    float from_deg = 0.0f;
    float speed_kt = 0.0f;
    float thermal_mps = 0.0f;
    float turbulence = 0.0f;

    void set(WeatherState& w) const {
        w.wind_from_deg = from_deg;
        w.wind_speed_mps = speed_kt / kKnotsPerMps;
        w.thermal_strength = thermal_mps;
        w.turbulence = turbulence;
    }
};

constexpr Air kCalm{"calm"};
constexpr Air kHeadwind{"20 kt on the nose", 0.0f, 20.0f};
constexpr Air kTailwind{"20 kt from behind", 180.0f, 20.0f};
constexpr Air kRightCrosswind{"20 kt from the right", 90.0f, 20.0f};

}  // namespace

// Standing still facing 15 kt, the trainer's dial reads the wind. Trimmed
// for its cruise heading north and flown hands-off for 30 s at the window's
// step in 20 kt from the nose, the tail and the right, it flies through the
// air as it does in calm air: the same indicated airspeed and no slip, its
// velocity over the ground the calm air's plus the wind.
TEST(AirDataInWind, SpeedsAndSlipThroughTheAir) {
    {
        SCOPED_TRACE("standing still facing 15 kt");
        FlightModel m = test::demo_trainer();
        Air{"", 0.0f, 15.0f}.set(m.weather);
        m.place_on_ground({}, 0.0f, 0.0f);
        EXPECT_NEAR(m.ias_kt, 15.0f, 0.3f);  // from the placement on
        ControlInputs c = test::start_controls();
        c.parking_brake = 1.0f;
        DatarefMap store;
        for (int k = 0; k < 40; ++k) m.step(test::kWindowStepS, c, 0.0f, store);
        EXPECT_LT(length(m.velocity), 0.05f);
        EXPECT_NEAR(m.ias_kt, 15.0f, 0.3f);
        EXPECT_NEAR(m.tas_mps, 15.0f / kKnotsPerMps, 0.15f);
        EXPECT_NEAR(m.slip_deg, 0.0f, 0.5f);
    }

    FlightModel in_calm;
    for (const Air& air : {kCalm, kHeadwind, kTailwind, kRightCrosswind}) {
        SCOPED_TRACE(air.what);
        FlightModel m = test::demo_fleet_model_aloft(test::fleet_aircraft("Trainer"), test::kFleetAloftM);
        air.set(m.weather);
        const Result<Trim> trim = cruise_trim(m, 0.0f, 0.0f);
        ASSERT_TRUE(trim) << trim.error().text;
        ControlInputs controls = test::start_controls();
        apply_trim(m, controls, *trim, 0.0f, 0.0f);
        EXPECT_NEAR(m.tas_mps, trim->request.airspeed_mps, 0.01f);  // placed at its airspeed through the air
        DatarefMap store;
        for (float t = 0.0f; t < 30.0f; t += test::kWindowStepS) m.step(test::kWindowStepS, controls, 0.0f, store);
        if (air.speed_kt == 0.0f) in_calm = m;
        EXPECT_NEAR(m.ias_kt, in_calm.ias_kt, 0.5f);
        EXPECT_NEAR(m.slip_deg, 0.0f, 0.5f);
        EXPECT_LT(length(m.velocity - steady_wind_mps(m.weather) - in_calm.velocity), 0.3f);
    }
}

// The stall warning's angle is one through the air: the trainer held at its
// warning angle through the air less and more half a degree, in calm air, in
// 20 kt from the nose, the tail and the right, in a 3 m/s thermal and in a
// turbulent wind, reads that angle after a step and is past the warning only
// at the larger one.
TEST(AirDataInWind, StallWarningAngleThroughTheAir) {
    const Air airs[] = {
        kCalm, kHeadwind, kTailwind, kRightCrosswind,
        {"a 3 m/s thermal", 0.0f, 0.0f, 3.0f},  // at the local origin, a cell's middle: 3 m/s up
        {"10 kt from the left, turbulent", 270.0f, 10.0f, 0.0f, 0.6f},
    };
    constexpr float kAirspeedMps = 35.0f;
    constexpr double kGustyTimeS = 10.0;  // where every gust component is well away from zero
    for (const Air& air : airs) {
        for (const float past_deg : {-0.5f, 0.5f}) {
            SCOPED_TRACE(fmt::format("{}, {:+.1f}° past the warning", air.what, past_deg));
            FlightModel m = test::demo_fleet_model_aloft(test::fleet_aircraft("Trainer"), test::kFleetAloftM);
            air.set(m.weather);
            m.sim_time = kGustyTimeS;
            const float aoa_deg = m.stall_warning_aoa_deg + past_deg;
            // Nose north, on a level path through the air, which moves with
            // the wind; one shortest step moves nothing the angles show.
            m.orientation = quat_about_x(aoa_deg * kRadiansPerDegree);
            m.velocity = Vec3{0.0f, 0.0f, -kAirspeedMps} + wind_velocity(m);
            DatarefMap store;
            m.step(FlightModel::kMinStepS, test::start_controls(), 0.0f, store);
            EXPECT_NEAR(m.aoa_deg, aoa_deg, 0.05f);
            EXPECT_NEAR(m.slip_deg, 0.0f, 0.05f);
            EXPECT_EQ(m.aoa_deg > m.stall_warning_aoa_deg, past_deg > 0.0f);
        }
    }
}
