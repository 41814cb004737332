// Electrical bus, autopilot modes, autothrottle, flight director, cabin and
// hypoxia, wing flex and skin temperature.
#include "systems_internal.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "corvane/formats/dataref_map.hpp"
#include "fdm_fixtures.hpp"

using namespace corvane;
using corvane::test::kWindowStepS;

namespace {


FlightModel airborne() {
    FlightModel m(test::simple_aircraft(), {}, {});
    m.on_ground = false;
    m.position = {0.0f, 1000.0f, 0.0f};
    m.ground_height = 0.0f;
    m.ap_master = true;
    m.bus_volts = 28.0f;
    return m;
}

}  // namespace

TEST(Systems, ElectricalBus) {
    struct Case {
        bool failed, generator, running, ground_power, on_ground, apu, battery;
        float volts;
    };
    const Case cases[] = {
        {true, true, true, true, true, true, true, 0.0f},       {false, true, true, false, false, false, false, 28.0f},
        {false, true, false, false, false, true, true, 27.5f},  {false, false, true, true, true, false, false, 28.0f},
        {false, false, true, true, false, false, true, 24.0f},  {false, false, false, false, false, false, false, 0.0f},
    };
    for (const Case& c : cases) {
        FlightModel m;
        m.electrical_failed = c.failed;
        m.generator_on = c.generator;
        m.engine_running = c.running;
        m.ground_power = c.ground_power;
        m.on_ground = c.on_ground;
        m.apu_running = c.apu;
        m.battery_on = c.battery;
        electrical_bus(m);
        EXPECT_FLOAT_EQ(m.bus_volts, c.volts);
    }
}

// A failed or stopped engine turns no alternator: a twin keeps its bus on
// one engine; with none running the bus reads the battery.
TEST(FailedEngineBus, OnlyARunningEngineTurnsTheAlternator) {
    struct Case {
        const char* what;
        std::array<bool, 2> failed;
        float mixture;
        float volts;
    };
    const Case cases[] = {
        {"both running", {false, false}, 1.0f, 28.0f},
        {"one failed", {true, false}, 1.0f, 28.0f},
        {"both failed", {true, true}, 1.0f, 24.0f},
        {"both stopped by the mixture", {false, false}, 0.0f, 24.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlightModel m(test::simple_aircraft(EngineKind::Piston, 2), {}, {});
        m.place_on_ground({}, 0.0f, 0.0f);
        m.engine_failed[0] = c.failed[0];
        m.engine_failed[1] = c.failed[1];
        ControlInputs in;
        in.mixture = c.mixture;
        DatarefMap store;
        for (int i = 0; i < 3; ++i) m.step(1.0f / 60.0f, in, 0.0f, store);
        EXPECT_EQ(m.any_engine_runs(), c.volts == 28.0f);
        EXPECT_FLOAT_EQ(m.bus_volts, c.volts);
    }
}

TEST(Autopilot, LateralModes) {
    EXPECT_FLOAT_EQ(heading_error_deg(10.0f, 350.0f), 20.0f);
    EXPECT_FLOAT_EQ(heading_error_deg(350.0f, 10.0f), -20.0f);
    EXPECT_FLOAT_EQ(heading_error_deg(180.0f, 0.0f), 180.0f);

    struct Case {
        const char* what;
        bool approach, hdg, nav;
        float roll_deg;
        float yoke_roll;
    };
    // Heading 100, target 130 (30° right); ILS course 130 with no deviation.
    // With 20° of bank the yoke shows the bank target: 25° in heading
    // mode (0.035 × 5), 22° in approach mode (0.04 × 2).
    const Case cases[] = {
        {"heading mode", false, true, false, 20.0f, 0.175f},
        {"nav mode follows the desired track", false, false, true, 20.0f, 0.175f},
        {"approach", true, false, false, 20.0f, 0.08f},
        {"heading mode, wings level: clamped", false, true, false, 0.0f, 0.6f},
        {"approach, wings level: clamped", true, false, false, 0.0f, 0.5f},
        {"no lateral mode", false, false, false, 20.0f, -0.3f},
    };
    for (const Case& c : cases) {
        FlightModel m = airborne();
        m.ap_alt_mode = false;
        m.ap_approach = c.approach;
        m.ap_hdg_mode = c.hdg;
        m.ap_nav_mode = c.nav;
        m.heading_deg = 100.0f;
        m.ap_heading_deg = c.nav ? 0.0f : 130.0f;
        m.desired_track_deg = 130.0f;
        m.ils_course_deg = 130.0f;
        m.roll_deg = c.roll_deg;
        ControlInputs copy;
        copy.yoke_roll = -0.3f;
        autopilot_step(m, copy, kWindowStepS, 0.0f);
        EXPECT_NEAR(copy.yoke_roll, c.yoke_roll, 1e-5f) << c.what;
    }
    // The localiser deviation bends the approach track: 1 dot right of the
    // course steers 10° left of it.
    FlightModel m = airborne();
    m.ap_approach = true;
    m.heading_deg = 120.0f;
    m.ils_course_deg = 130.0f;
    m.loc_dev = 1.0f;
    ControlInputs copy;
    autopilot_step(m, copy, kWindowStepS, 0.0f);
    EXPECT_NEAR(copy.yoke_roll, 0.0f, 1e-6f);
}

TEST(Autopilot, ApproachLevelsTheWingsNearTheGround) {
    struct Case {
        float height_ft, heading_error_deg, bank_target_deg;
    };
    // The law above 100 ft; below, cut in proportion to the height and held
    // within 0.08° per foot.
    const Case cases[] = {
        {150.0f, 10.0f, 14.0f}, {100.0f, 10.0f, 14.0f}, {50.0f, 2.0f, 1.4f},
        {50.0f, 10.0f, 4.0f},   {20.0f, 30.0f, 1.6f},   {-3.0f, 10.0f, 0.0f},
    };
    for (const Case& c : cases) {
        FlightModel m = airborne();
        m.ap_approach = true;
        m.position.y = m.ground_height + c.height_ft * 0.3048f;
        m.ils_course_deg = 130.0f;
        m.heading_deg = 130.0f - c.heading_error_deg;
        m.roll_deg = 10.0f;
        ControlInputs copy;
        autopilot_step(m, copy, kWindowStepS, 0.0f);
        EXPECT_NEAR(copy.yoke_roll, 0.04f * (c.bank_target_deg - 10.0f), 1e-4f) << c.height_ft;
    }
}

// In a crosswind the coupled approach holds the localizer course in a crab:
// it steers by the track over the ground, and by the heading only while the
// aircraft hardly moves over it. Below 100 ft the deviation bends the course
// by at most 2°.
TEST(CrosswindApproach, SteersByTheTrackOverTheGround) {
    struct Case {
        const char* what;
        float ground_speed_mps, height_ft, loc_dev, bank_target_deg;
    };
    // Heading 150 on the course 160, the wind from the right: crabbed 10°.
    const Case cases[] = {
        {"crabbed along the course", 33.0f, 500.0f, 0.0f, 0.0f},
        {"0.2 dot right of it", 33.0f, 500.0f, 0.2f, -2.8f},
        {"standing: the heading counts", 0.0f, 500.0f, 0.0f, 14.0f},
        {"near the ground, 2.5 dots right", 33.0f, 80.0f, 2.5f, -2.8f * 0.8f},
    };
    for (const Case& c : cases) {
        FlightModel m = airborne();
        m.ap_approach = true;
        m.position.y = m.ground_height + c.height_ft * 0.3048f;
        m.ils_course_deg = 160.0f;
        m.heading_deg = 150.0f;
        m.loc_dev = c.loc_dev;
        const float track_rad = 160.0f * 0.017453292f;
        m.velocity = {c.ground_speed_mps * std::sin(track_rad), -2.0f, -c.ground_speed_mps * std::cos(track_rad)};
        ControlInputs copy;
        autopilot_step(m, copy, kWindowStepS, 0.0f);
        EXPECT_NEAR(copy.yoke_roll, std::clamp(0.04f * c.bank_target_deg, -0.5f, 0.5f), 1e-4f) << c.what;
    }
}

// Below 20 ft the rudder turns the nose onto the course, against the yaw
// rate; above, the rudder is the pilot's.
TEST(CrosswindApproach, TakesTheCrabOutNearTheGround) {
    struct Case {
        float height_ft, heading_deg, yaw_rate_radps, rudder;
    };
    const Case cases[] = {
        {30.0f, 158.0f, 0.0f, 0.3f},  {10.0f, 158.0f, 0.0f, 0.4f},  {10.0f, 158.0f, 0.1f, 0.5f},
        {10.0f, 164.0f, 0.0f, -0.8f}, {10.0f, 140.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        FlightModel m = airborne();
        m.ap_approach = true;
        m.position.y = m.ground_height + c.height_ft * 0.3048f;
        m.ils_course_deg = 160.0f;
        m.heading_deg = c.heading_deg;
        m.angular_rate = {0.0f, c.yaw_rate_radps, 0.0f};
        ControlInputs copy;
        copy.yoke_heading = 0.3f;
        autopilot_step(m, copy, kWindowStepS, 0.0f);
        EXPECT_NEAR(copy.yoke_heading, c.rudder, 1e-5f) << c.height_ft << " ft, heading " << c.heading_deg;
    }
}

TEST(Autopilot, RollsOutAtIdleOnlyAfterACoupledApproach) {
    const auto step_on_ground = [](FlightModel& m) {
        m.on_ground = true;
        ControlInputs copy;
        copy.throttle = 0.8f;
        autopilot_step(m, copy, kWindowStepS, 0.0f);
        return copy;
    };
    FlightModel m = airborne();
    m.ap_approach = true;
    m.ils_course_deg = 160.0f;
    m.heading_deg = 150.0f;
    // Armed on the ground, never flown: a take-off keeps its throttle.
    m.on_ground = true;
    EXPECT_FLOAT_EQ(step_on_ground(m).throttle, 0.8f);

    // Flown down to the runway: idle, and the nosewheel turns to the course.
    m.on_ground = false;
    ControlInputs copy;
    autopilot_step(m, copy, kWindowStepS, 0.0f);
    const ControlInputs rolling = step_on_ground(m);
    EXPECT_FLOAT_EQ(rolling.throttle, 0.0f);
    EXPECT_FLOAT_EQ(rolling.yoke_roll, 0.0f);
    EXPECT_GT(rolling.yoke_heading, 0.0f);
    // Leaning, the aileron works against the lean (0.3 per degree).
    m.roll_deg = -2.0f;
    EXPECT_FLOAT_EQ(step_on_ground(m).yoke_roll, 0.6f);
    m.roll_deg = 10.0f;
    EXPECT_FLOAT_EQ(step_on_ground(m).yoke_roll, -1.0f);
    m.roll_deg = 0.0f;
    // Spoilers out; the nose pushed down to the attitude the aircraft stands
    // in (0.1 per degree above it), never pulled up to it.
    EXPECT_FLOAT_EQ(rolling.speedbrake, 1.0f);
    const Vec3 rest_nose = rotate(m.rest_attitude, Vec3{0.0f, 0.0f, -1.0f});
    const float rest_pitch_deg = std::asin(rest_nose.y) * 57.29578f;
    m.pitch_deg = rest_pitch_deg + 4.0f;
    EXPECT_NEAR(step_on_ground(m).yoke_pitch, -0.4f, 1e-4f);
    m.pitch_deg = rest_pitch_deg - 4.0f;
    EXPECT_FLOAT_EQ(step_on_ground(m).yoke_pitch, 0.0f);

    // The approach mode off, or the aircraft placed anew: the pilot's inputs.
    m.ap_approach = false;
    EXPECT_FLOAT_EQ(step_on_ground(m).throttle, 0.8f);
    m.ap_approach = true;
    EXPECT_FLOAT_EQ(step_on_ground(m).throttle, 0.8f);
    m.on_ground = false;
    autopilot_step(m, copy, kWindowStepS, 0.0f);
    m.place_on_ground({}, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(step_on_ground(m).throttle, 0.8f);
}

// The roll-out steers for the centreline by the distance across it, toward
// the point it rolls over in 3 s (30 m at least), at most 10° off the
// course, and against the nose's turn: a metre or two off the centreline
// asks for a gentle turn at any speed, where the localizer reads full scale.
TEST(Autopilot, RollsOutForTheCentrelineByTheDistanceAcrossIt) {
    struct Case {
        const char* what;
        float offset_m, ground_speed_mps, heading_deg, turn_degps, rudder;
    };
    // The course 160; positive offsets right of the centreline.
    const Case cases[] = {
        {"on the centreline and the course", 0.0f, 40.0f, 160.0f, 0.0f, 0.0f},
        {"1.4 m right at 40 m/s", 1.4f, 40.0f, 160.0f, 0.0f, -0.3f * 0.66841f},
        {"1.4 m right at 40 m/s, already turning back", 1.4f, 40.0f, 159.3316f, -0.5f, 0.04f * 0.75f * 0.5f},
        {"20 m right at 40 m/s", 20.0f, 40.0f, 160.0f, 0.0f, -1.0f},
        {"1 m left at 5 m/s", -1.0f, 5.0f, 160.0f, 0.0f, 0.3f * 1.90915f},
        {"100 m left at 10 m/s: 10° at most", -100.0f, 10.0f, 170.0f, 0.0f, 0.0f},
        {"turning right at taxi speed", 0.0f, 20.0f, 160.0f, 5.0f, -0.04f * 5.0f},
        {"turning right at 60 m/s", 0.0f, 60.0f, 160.0f, 5.0f, -0.04f * 0.5f * 5.0f},
    };
    for (const Case& c : cases) {
        FlightModel m = airborne();
        m.ap_approach = true;
        m.ils_course_deg = 160.0f;
        m.heading_deg = c.heading_deg;
        const float track_rad = 160.0f * 0.017453292f;
        m.velocity = {c.ground_speed_mps * std::sin(track_rad), 0.0f, -c.ground_speed_mps * std::cos(track_rad)};
        ControlInputs copy;
        autopilot_step(m, copy, kWindowStepS, 0.0f);  // flown down to the runway
        m.on_ground = true;
        m.centreline_offset_m = c.offset_m;
        m.angular_rate = {0.0f, -c.turn_degps * 0.017453292f, 0.0f};  // the heading turns against it
        autopilot_step(m, copy, kWindowStepS, 0.0f);
        EXPECT_NEAR(copy.yoke_heading, c.rudder, 1e-4f) << c.what;
    }
}

TEST(Autopilot, VerticalTargets) {
    struct Case {
        const char* what;
        bool approach, vs, alt;
        float wheels_m, gs_dev, altitude_below_ft;
        float vs_fpm, lo_deg, hi_deg;
        bool idle;
    };
    // Over the ground at 40 m/s the 3° path descends at 412.6 ft/min.
    const float path = 40.0f * 0.052407779f * 196.8504f;
    const Case cases[] = {
        // 400 ft below the target asks for +700 ft/min (clamped from 1000).
        {"altitude hold below", false, false, true, 1000.0f, 0.0f, 400.0f, 700.0f, -8.0f, 12.0f, false},
        {"altitude hold above, clamped", false, false, true, 1000.0f, 0.0f, -1000.0f, -700.0f, -8.0f, 12.0f, false},
        {"vertical speed mode", false, true, true, 1000.0f, 0.0f, 400.0f, 1000.0f, -10.0f, 14.0f, false},
        {"approach on the path", true, false, false, 100.0f, 0.0f, 0.0f, -path, -8.0f, 10.0f, false},
        // 0.2 dot above asks for 2000 ft/min more per dot.
        {"approach above", true, false, false, 100.0f, 0.2f, 0.0f, -path - 400.0f, -8.0f, 10.0f, false},
        {"approach far above, clamped", true, false, false, 100.0f, 2.5f, 0.0f, -2000.0f, -8.0f, 10.0f, false},
        {"approach far below, clamped", true, false, false, 100.0f, -2.5f, 0.0f, 200.0f, -8.0f, 10.0f, false},
        {"approach, wheels at the flare", true, false, false, 15.0f, 0.2f, 0.0f, -path - 400.0f, -8.0f, 10.0f, false},
        // Below 15 m of the wheels the descent shrinks with their height,
        // whatever the glide path says, and the throttle goes to idle.
        {"flare, half way down", true, false, false, 7.5f, 2.5f, 0.0f, -0.5f * path, -8.0f, 10.0f, true},
        {"flare, near the runway", true, false, false, 3.0f, -1.0f, 0.0f, -200.0f, -8.0f, 10.0f, true},
        {"flare, wheels below the runway", true, false, false, -1.0f, 0.0f, 0.0f, -200.0f, -8.0f, 10.0f, true},
    };
    const float origin = 50.0f;
    for (const Case& c : cases) {
        FlightModel m = airborne();
        m.ap_approach = c.approach;
        m.ap_vs_mode = c.vs;
        m.ap_alt_mode = c.alt;
        m.rest_height_m = 1.2f;
        m.position.y = m.ground_height + m.rest_height_m + c.wheels_m;
        m.velocity = {0.0f, -2.0f, -40.0f};
        m.gs_dev = c.gs_dev;
        m.ap_vs_fpm = 1000.0f;
        m.ap_altitude_ft = (m.position.y + origin) / 0.3048f + c.altitude_below_ft;
        const std::optional<VerticalTarget> t = vertical_target(m, origin);
        ASSERT_TRUE(t) << c.what;
        EXPECT_NEAR(t->vs_fpm, c.vs_fpm, 0.01f) << c.what;
        EXPECT_EQ(t->lo_deg, c.lo_deg) << c.what;
        EXPECT_EQ(t->hi_deg, c.hi_deg) << c.what;
        EXPECT_EQ(t->idle, c.idle) << c.what;
    }
    FlightModel m = airborne();
    m.ap_alt_mode = false;
    EXPECT_FALSE(vertical_target(m, origin)) << "no vertical mode: the pitch is the pilot's";
}

// The pitch that flies a path at the present speed: the path's angle plus
// the angle of attack of steady flight, the present one less what the load
// factor beyond the bank's shows it holds beyond it.
TEST(Autopilot, PathPitchIsThePathPlusTheSteadyAngleOfAttack) {
    struct Case {
        const char* what;
        float vs_fpm, aoa_deg, g_load, roll_deg, load_per_aoa_deg;
        float pitch_deg;
    };
    const float climb = std::asin(700.0f / 196.8504f / 40.0f) * 57.29578f;
    const Case cases[] = {
        {"level", 0.0f, 4.0f, 1.0f, 0.0f, 0.1f, 4.0f},
        {"climbing", 700.0f, 4.0f, 1.0f, 0.0f, 0.1f, 4.0f + climb},
        {"descending", -700.0f, 4.0f, 1.0f, 0.0f, 0.1f, 4.0f - climb},
        // Pulled to 1.3 g the angle of attack is 3° more than steady flight's.
        {"pulled", 0.0f, 7.0f, 1.3f, 0.0f, 0.1f, 4.0f},
        {"pushed", 0.0f, 1.0f, 0.7f, 0.0f, 0.1f, 4.0f},
        {"far too hard, held to 5°", 0.0f, 12.0f, 2.0f, 0.0f, 0.1f, 7.0f},
        {"not weighed: the present angle", 0.0f, 7.0f, 1.3f, 0.0f, 0.0f, 7.0f},
        // A steady 60° turn holds 2 g, and the nose rises by half the angle.
        {"level turn", 0.0f, 8.0f, 2.0f, 60.0f, 0.1f, 4.0f},
    };
    for (const Case& c : cases) {
        FlightModel m = airborne();
        m.tas_mps = 40.0f;
        m.aoa_deg = c.aoa_deg;
        m.g_load = c.g_load;
        m.roll_deg = c.roll_deg;
        EXPECT_NEAR(path_pitch_deg(m, c.vs_fpm, c.load_per_aoa_deg), c.pitch_deg, 1e-3f) << c.what;
    }
}

// The pitch law: yoke per degree of pitch error toward the path pitch plus
// the vertical speed term, within the mode's limits, and a trim it learns
// from its own steady yoke while the yoke is not at its limit.
TEST(Autopilot, PitchLawLearnsItsOwnTrim) {
    // Not weighed (no airspeed): 0.05 of yoke per degree. Altitude hold on
    // the target altitude, level, with 2° of angle of attack and the nose
    // level: 2° below the path pitch.
    FlightModel m = airborne();
    m.aoa_deg = 2.0f;
    const float origin = 0.0f;
    m.ap_altitude_ft = m.position.y / 0.3048f;
    ControlInputs copy;
    autopilot_step(m, copy, kWindowStepS, origin);
    EXPECT_NEAR(m.ap_pitch_trim, 0.1f * kWindowStepS / 5.0f, 1e-6f);
    EXPECT_NEAR(copy.yoke_pitch, 0.1f + m.ap_pitch_trim, 1e-6f);
    // Held there for 5 s, the trim has grown by the yoke the law asked.
    for (int i = 1; i < 100; ++i) autopilot_step(m, copy, kWindowStepS, origin);
    EXPECT_NEAR(m.ap_pitch_trim, 0.1f, 1e-4f);
    EXPECT_NEAR(copy.yoke_pitch, 0.2f, 1e-4f);

    // Far below its target the yoke stands at its limit and the trim does
    // not wind up; it unwinds against an error the other way.
    m.ap_pitch_trim = 0.0f;
    m.pitch_deg = -20.0f;
    autopilot_step(m, copy, kWindowStepS, origin);
    EXPECT_FLOAT_EQ(copy.yoke_pitch, 0.5f);
    EXPECT_FLOAT_EQ(m.ap_pitch_trim, 0.0f);
    m.ap_pitch_trim = 0.3f;
    m.pitch_deg = 10.0f;
    autopilot_step(m, copy, kWindowStepS, origin);
    EXPECT_LT(m.ap_pitch_trim, 0.3f);

    // The autopilot off, on the ground or without a vertical mode, the trim
    // is forgotten.
    for (int variant = 0; variant < 3; ++variant) {
        FlightModel n = m;
        n.ap_pitch_trim = 0.3f;
        if (variant == 0) n.ap_master = false;
        if (variant == 1) n.on_ground = true;
        if (variant == 2) n.ap_alt_mode = false;
        ControlInputs c;
        autopilot_step(n, c, kWindowStepS, origin);
        EXPECT_EQ(n.ap_pitch_trim, 0.0f) << variant;
    }
}

// In the flare the coupled approach closes the throttle, also against the
// autothrottle; above it the throttle is the pilot's or the autothrottle's.
TEST(Autopilot, FlareClosesTheThrottle) {
    for (const bool autothrottle : {false, true}) {
        for (const float wheels_m : {20.0f, 10.0f}) {
            FlightModel m = airborne();
            m.ap_approach = true;
            m.autothrottle = autothrottle;
            m.ias_kt = m.ap_ias_kt;
            m.position.y = m.ground_height + m.rest_height_m + wheels_m;
            ControlInputs copy;
            copy.throttle = 0.4f;
            autopilot_step(m, copy, kWindowStepS, 0.0f);
            const float above = autothrottle ? 0.55f : 0.4f;
            EXPECT_FLOAT_EQ(copy.throttle, wheels_m < 15.0f ? 0.0f : above) << autothrottle << " " << wheels_m;
        }
    }
}

TEST(Autopilot, Autothrottle) {
    struct AtCase {
        bool mach_mode;
        float error;  // kt (or Mach) below the target
        float throttle;
    };
    for (const AtCase& c : {AtCase{false, 100.0f, 1.0f}, AtCase{false, -60.0f, 0.05f}, AtCase{false, 10.0f, 0.73f},
                            AtCase{true, 0.02f, 0.748f}}) {
        FlightModel m = airborne();
        m.ap_master = false;  // the autothrottle works without the autopilot
        m.autothrottle = true;
        m.at_mach_mode = c.mach_mode;
        m.ias_kt = m.ap_ias_kt - c.error;
        m.mach = m.ap_mach - c.error;
        ControlInputs copy;
        copy.throttle = 0.4f;
        autopilot_step(m, copy, kWindowStepS, 0.0f);
        EXPECT_NEAR(copy.throttle, c.throttle, 1e-4f) << c.error;
    }
}

TEST(Autopilot, LeavesInputsAloneOnTheGroundOrUnpowered) {
    for (int variant = 0; variant < 3; ++variant) {
        FlightModel m = airborne();
        m.autothrottle = true;
        m.heading_deg = 0.0f;
        m.ap_heading_deg = 90.0f;
        if (variant == 0) m.on_ground = true;
        if (variant == 1) m.bus_volts = 17.9f;
        if (variant == 2) {
            m.ap_master = false;
            m.autothrottle = false;
        }
        ControlInputs copy;
        copy.yoke_pitch = 0.1f;
        copy.yoke_roll = 0.2f;
        copy.throttle = 0.3f;
        autopilot_step(m, copy, kWindowStepS, 0.0f);
        EXPECT_FLOAT_EQ(copy.yoke_pitch, 0.1f) << variant;
        EXPECT_FLOAT_EQ(copy.yoke_roll, 0.2f) << variant;
        EXPECT_FLOAT_EQ(copy.throttle, 0.3f) << variant;
    }
}

TEST(Systems, FlightDirectorCues) {
    FlightModel m = airborne();
    m.pitch_deg = 3.0f;
    m.roll_deg = -4.0f;
    m.ap_master = false;
    FlightDirectorCues fd = flight_director_cues(m);
    EXPECT_FLOAT_EQ(fd.pitch_deg, 3.0f);
    EXPECT_FLOAT_EQ(fd.roll_deg, -4.0f);
    m.ap_master = true;
    m.position.y = 304.8f;  // 1000 ft above the origin
    m.ap_altitude_ft = 1200.0f;
    m.ap_heading_deg = 10.0f;
    m.heading_deg = 350.0f;
    fd = flight_director_cues(m);
    EXPECT_NEAR(fd.pitch_deg, 3.0f, 1e-3f);
    EXPECT_NEAR(fd.roll_deg, 16.0f, 1e-3f);
    m.ap_heading_deg = 200.0f;
    m.heading_deg = 10.0f;
    EXPECT_NEAR(flight_director_cues(m).roll_deg, -25.0f, 1e-4f);
}

TEST(Systems, CabinAndHypoxia) {
    // A 2000 kg aircraft is never pressurised: its cabin follows the outside
    // at up to 18000 ft/min.
    FlightModel light = airborne();
    light.mass_kg = 2000.0f;
    light.position.y = 9000.0f;
    SubStep s;
    s.length_s = 0.01f;
    s.atmosphere = isa_atmosphere(9000.0f);
    cabin_step(light, s, 0.0f);
    EXPECT_FLOAT_EQ(light.cabin_vs_fpm, 18000.0f);
    EXPECT_NEAR(light.cabin_alt_ft, 430.0f + 18000.0f / 60.0f * 0.01f, 1e-3f);

    // A pressurised jet with bleed air holds its cabin at the limit, climbing
    // at most 500 ft/min; its differential pressure shows.
    FlightModel jet = airborne();
    jet.mass_kg = 40000.0f;
    jet.position.y = 11000.0f;
    jet.cabin_alt_ft = 6990.0f;
    s.atmosphere = isa_atmosphere(11000.0f);
    cabin_step(jet, s, 0.0f);
    EXPECT_FLOAT_EQ(jet.cabin_vs_fpm, 60.0f);
    EXPECT_GT(jet.cabin_diff_psi, 7.0f);
    jet.packs_on = false;  // depressurisation at up to 42000 ft/min
    cabin_step(jet, s, 0.0f);
    EXPECT_FLOAT_EQ(jet.cabin_vs_fpm, 42000.0f);
    // No bleed: the engines stopped and no APU.
    FlightModel dead = airborne();
    dead.mass_kg = 40000.0f;
    for (EngineState& e : dead.engines) e.running = false;
    dead.position.y = 3000.0f;
    s.atmosphere = isa_atmosphere(3000.0f);
    cabin_step(dead, s, 0.0f);
    EXPECT_FLOAT_EQ(dead.cabin_vs_fpm, 42000.0f);

    // At a cabin of 14000 ft hypoxia grows by 0.15 × 0.085 per second.
    FlightModel h = airborne();
    h.mass_kg = 2000.0f;
    h.cabin_alt_ft = 14000.0f;
    h.position.y = 14000.0f * 0.3048f;
    s.length_s = 1.0f;
    s.atmosphere = isa_atmosphere(h.position.y);
    cabin_step(h, s, 0.0f);
    EXPECT_NEAR(h.hypoxia, 0.01275f, 1e-5f);
    h.cabin_alt_ft = 5000.0f;
    h.position.y = 5000.0f * 0.3048f;
    cabin_step(h, s, 0.0f);
    EXPECT_FLOAT_EQ(h.hypoxia, 0.0f);
    // Blackout: hypoxia or a g-load above 5.5.
    h.hypoxia = 0.2f;
    h.g_load = 7.25f;
    EXPECT_FLOAT_EQ(blackout_ratio(h), 0.5f);
    h.g_load = 1.0f;
    EXPECT_FLOAT_EQ(blackout_ratio(h), 0.2f);
}

TEST(Systems, WingFlexAndSkinTemperature) {
    FlightModel m = airborne();
    m.fuel_kg = 0.0f;
    m.g_load = 2.35f;  // target (2.35 − 0.35) × 3.8 = 7.6°
    for (int i = 0; i < 600; ++i) wing_flex_step(m);
    EXPECT_NEAR(m.wing_flex_deg, 7.6f, 1e-3f);
    m.on_ground = true;
    m.fuel_kg = m.fuel_capacity_kg;
    for (int i = 0; i < 600; ++i) wing_flex_step(m);
    EXPECT_NEAR(m.wing_flex_deg, -2.1f, 1e-3f);
    m.g_load = 12.0f;
    m.on_ground = false;
    for (int i = 0; i < 100; ++i) wing_flex_step(m);
    EXPECT_LE(m.wing_flex_deg, 18.0f);

    m.mach = 2.0f;
    m.oat_c = -56.5f;
    m.position.y = 0.0f;
    skin_temperature_step(m);
    EXPECT_NEAR(m.skin_temp_c, 4.0f * 38.0f - 56.5f, 1e-3f);
    m.position.y = 100000.0f;
    skin_temperature_step(m);
    EXPECT_NEAR(m.skin_temp_c, 4.0f * 0.04f * 38.0f - 56.5f, 1e-3f);
}
