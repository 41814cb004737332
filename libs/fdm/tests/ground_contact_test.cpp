// Gear legs, brakes, autobrake, floats, JATO and hook, pushback.
#include "ground_contact_internal.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "fdm_fixtures.hpp"

using namespace corvane;

namespace {

constexpr float kContactStepS = 1.0f / 240.0f;

// A model with one braked leg straight below the CG (or to one side),
// pressed `depth` into the ground, rolling forward at `speed`.
FlightModel one_leg(float depth, float speed, float x = 0.0f, bool brakes = true, float steer = 0.0f) {
    FlightModel m(test::simple_aircraft(), {}, {});
    GearLeg leg;
    leg.contact = {x, -1.0f, 0.0f};
    leg.spring_n_per_m = 20000.0f;
    leg.damper_ns_per_m = 3000.0f;
    leg.tire_radius_m = 0.3f;
    leg.brakes = brakes;
    leg.max_steer_deg = steer;
    m.gear_legs = {leg};
    for (AirframeContact& a : m.airframe_contacts) a.point = {};  // at the CG: never touches
    m.position = {0.0f, 1.0f, 0.0f};
    m.ground_height = depth;
    m.velocity = {0.0f, 0.0f, -speed};
    m.oat_c = 15.0f;
    return m;
}

SubStep contact(FlightModel& m, const ControlInputs& c) {
    SubStep s = test::sub_step_for(m, c, kContactStepS);
    surface_contact(m, s, c);
    return s;
}

float normal_force(float d, float k) { return d * k * (1.0f + 1.4f * std::min(d / 0.35f, 1.5f)); }

}  // namespace

TEST(GearLeg, SpringDepthAndSteering) {
    // A leg pressed 0.7 m acts as if pressed 0.6 m.
    FlightModel deep = one_leg(0.7f, 0.0f);
    const SubStep s = contact(deep, {});
    EXPECT_FLOAT_EQ(deep.gear_legs[0].compression_m, 0.6f);
    EXPECT_NEAR(s.force_world_n.y, normal_force(0.6f, 20000.0f), 0.5f);
    EXPECT_TRUE(deep.on_ground);
    EXPECT_FALSE(deep.on_water);

    // A free leg: no force, compression 0, not on the ground.
    FlightModel free = one_leg(-0.1f, 0.0f);
    free.gear_legs[0].compression_m = 0.3f;
    const SubStep f = contact(free, {});
    EXPECT_EQ(f.force_world_n, Vec3{});
    EXPECT_FLOAT_EQ(free.gear_legs[0].compression_m, 0.0f);
    EXPECT_FALSE(free.on_ground);

    // Damping: stiffer while the leg extends.
    FlightModel up = one_leg(0.1f, 0.0f);
    up.velocity.y = 0.2f;
    FlightModel down = one_leg(0.1f, 0.0f);
    down.velocity.y = -0.2f;
    EXPECT_NEAR(contact(up, {}).force_world_n.y, normal_force(0.1f, 20000.0f) - 0.2f * 3000.0f * 1.35f, 0.5f);
    EXPECT_NEAR(contact(down, {}).force_world_n.y, normal_force(0.1f, 20000.0f) + 0.2f * 3000.0f, 0.5f);

    struct SteerCase {
        float max_steer, yoke, steer;
    };
    const SteerCase steer[] = {{25.0f, 0.5f, 12.5f}, {1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 0.0f}, {1.01f, -1.0f, -1.01f}};
    for (const SteerCase& c : steer) {
        FlightModel m = one_leg(0.1f, 5.0f, 0.0f, false, c.max_steer);
        ControlInputs in;
        in.yoke_heading = c.yoke;
        contact(m, in);
        EXPECT_FLOAT_EQ(m.gear_legs[0].steer_deg, c.steer) << c.max_steer;
    }
    // The wheel turns with the rolling speed: 5 m/s on a 0.3 m tire.
    FlightModel roll = one_leg(0.1f, 5.0f, 0.0f, false);
    contact(roll, {});
    EXPECT_NEAR(roll.gear_legs[0].wheel_angle_deg, 5.0f / 0.3f * 57.29578f * kContactStepS, 1e-4f);
    FlightModel back = one_leg(0.1f, -5.0f, 0.0f, false);
    contact(back, {});
    EXPECT_NEAR(back.gear_legs[0].wheel_angle_deg, 360.0f - 5.0f / 0.3f * 57.29578f * kContactStepS, 1e-3f);
}

// A steering leg 2.5 m from the main legs on an aircraft that tips at
// 0.7 g: the full angle while slow, then the angle of a turn at 0.35 g.
TEST(GearLeg, SteeringAuthorityFallsWithSpeed) {
    struct Case {
        float speed, yoke;
        float steer_deg;
    };
    const auto limited = [](float v) { return std::atan2(0.35f * 9.80665f * 2.5f, v * v) * 57.29578f; };
    const Case cases[] = {
        {0.0f, 1.0f, 10.0f},   {5.0f, 1.0f, 10.0f},          {10.0f, 1.0f, limited(10.0f)},
        {20.0f, 1.0f, limited(20.0f)}, {20.0f, -0.5f, -0.5f * limited(20.0f)}, {-20.0f, 1.0f, limited(20.0f)},
    };
    for (const Case& c : cases) {
        FlightModel m = one_leg(0.1f, c.speed, 0.0f, false, 10.0f);
        m.gear_legs[0].wheelbase_m = 2.5f;
        m.tip_over_g = 0.7f;
        ControlInputs in;
        in.yoke_heading = c.yoke;
        contact(m, in);
        EXPECT_NEAR(m.gear_legs[0].steer_deg, c.steer_deg, 1e-4f) << c.speed;
    }
    EXPECT_LT(limited(10.0f), 5.0f);
}

TEST(GearLeg, SurfaceFrictionAndSideForce) {
    struct Case {
        float precipitation, oat_c, factor;
    };
    const Case cases[] = {{0.0f, 10.0f, 1.0f}, {0.1f, 10.0f, 1.0f}, {0.6f, 10.0f, 0.772f},
                          {0.6f, 0.0f, 0.61f},  {1.0f, -5.0f, 0.35f}, {5.0f, -5.0f, 0.35f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(surface_friction_factor(c.precipitation, c.oat_c), c.factor, 1e-5f) << c.precipitation;
        // Sliding sideways fast: the side force sits on its limit 0.85 c_w N.
        FlightModel m = one_leg(0.1f, 0.0f);
        m.velocity = {5.0f, 0.0f, 0.0f};
        m.weather.precipitation = c.precipitation;
        m.oat_c = c.oat_c;
        const SubStep s = contact(m, {});
        EXPECT_NEAR(s.force_world_n.x, -0.85f * c.factor * normal_force(0.1f, 20000.0f), 0.5f) << c.precipitation;
    }
    EXPECT_NEAR(surface_friction_factor(0.9f, 10.0f), 0.658f, 1e-5f);
    EXPECT_NEAR(surface_friction_factor(0.9f, 0.0f), 0.415f, 1e-5f);

    // A tyre whose grip is held below the tip-over load slides at its own
    // grip, wet or dry.
    for (const float precipitation : {0.0f, 0.6f}) {
        FlightModel m = one_leg(0.1f, 0.0f);
        m.gear_legs[0].side_grip = 0.55f;
        m.velocity = {-5.0f, 0.0f, 0.0f};
        m.weather.precipitation = precipitation;
        const SubStep s = contact(m, {});
        const float c_w = surface_friction_factor(precipitation, m.oat_c);
        EXPECT_NEAR(s.force_world_n.x, 0.55f * c_w * normal_force(0.1f, 20000.0f), 0.5f) << precipitation;
    }
}

// The wingtips, tail and nose: untouched they do nothing; pressed into the
// ground each pushes up with a stiff spring and damper at its point (a
// moment about the CG) and scrapes against its motion; the aircraft counts
// as on the ground.
TEST(AirframeContact, PointsPressedIntoTheGround) {
    FlightModel m = one_leg(0.0f, 0.0f);
    m.gear_legs.clear();
    m.airframe_contacts = {};
    m.airframe_contacts[0].point = {-5.0f, -1.0f, 0.0f};  // a left wingtip 1 m below the CG
    const float k = 12.0f * m.mass_kg * 9.80665f;
    const float c = 0.5f * std::sqrt(k * m.mass_kg);
    struct Case {
        float ground, vy, vz;
        float depth;  // how far the point is pressed
    };
    const Case cases[] = {{-0.1f, 0.0f, 0.0f, 0.0f}, {0.05f, 0.0f, 0.0f, 0.05f}, {0.05f, -1.0f, 0.0f, 0.05f},
                          {0.5f, 0.0f, 0.0f, 0.3f},  {0.05f, 0.0f, -20.0f, 0.05f}};
    for (const Case& tc : cases) {
        m.ground_height = tc.ground;
        m.velocity = {0.0f, tc.vy, tc.vz};
        const SubStep s = contact(m, {});
        EXPECT_FLOAT_EQ(m.airframe_contacts[0].compression_m, tc.depth) << tc.ground;
        EXPECT_EQ(m.on_ground, tc.depth > 0.0f) << tc.ground;
        const float normal = tc.depth > 0.0f ? tc.depth * k - tc.vy * c : 0.0f;
        EXPECT_NEAR(s.force_world_n.y, normal, 0.5f) << tc.ground;
        // Scraping forward at 20 m/s: the full scraping friction, aft.
        EXPECT_NEAR(s.force_world_n.z, tc.vz < 0.0f ? 0.5f * normal : 0.0f, 0.5f) << tc.ground;
        // Up at the left wingtip rolls the aircraft right wing down.
        if (normal > 0.0f) {
            EXPECT_LT(s.moment_body_nm.z, 0.0f);
        }
    }
}

TEST(GearLeg, BrakesAndAutobrake) {
    struct Case {
        const char* what;
        std::uint8_t autobrake;
        float speed, throttle, pedal;
        float demand;  // the leg's brake demand
    };
    const Case cases[] = {
        {"pedal only", 0, 30.0f, 0.0f, 0.4f, 0.4f},
        {"rejected take-off above 35 m/s", 1, 40.0f, 0.0f, 0.0f, 0.95f},
        {"rejected take-off at 30 m/s keeps the pedals", 1, 30.0f, 0.0f, 0.2f, 0.2f},
        {"setting 2", 2, 20.0f, 0.0f, 0.0f, 0.28f},
        {"setting 3", 3, 20.0f, 0.0f, 0.0f, 0.48f},
        {"setting 4", 4, 20.0f, 0.0f, 0.0f, 0.68f},
        {"setting 5 (max)", 5, 20.0f, 0.0f, 0.0f, 0.9f},
        {"unknown setting", 9, 20.0f, 0.0f, 0.0f, 0.28f},
        {"pedal above the setting", 2, 20.0f, 0.0f, 0.7f, 0.7f},
        {"throttle at 0.15", 5, 20.0f, 0.15f, 0.0f, 0.0f},
        {"slower than 2 m/s", 5, 1.5f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        FlightModel m = one_leg(0.1f, c.speed, -1.0f);  // a left leg
        m.autobrake = c.autobrake;
        ControlInputs in;
        in.throttle = c.throttle;
        in.left_brake = c.pedal;
        const SubStep s = contact(m, in);
        const float n = normal_force(0.1f, 20000.0f);
        const float mu = 0.55f * c.demand + 0.025f;
        // Rolling fast: friction at its limit μ N, opposing the motion (aft).
        EXPECT_NEAR(s.force_world_n.z, mu * n, 1.0f) << c.what;
    }
    // The parking brake counts on every leg; a leg near the centre line uses it alone.
    FlightModel centre = one_leg(0.1f, 20.0f, 0.1f);
    ControlInputs park;
    park.parking_brake = 0.3f;
    park.right_brake = 1.0f;
    EXPECT_NEAR(contact(centre, park).force_world_n.z, (0.55f * 0.3f + 0.025f) * normal_force(0.1f, 20000.0f), 1.0f);
    FlightModel right = one_leg(0.1f, 20.0f, 0.5f);
    EXPECT_NEAR(contact(right, park).force_world_n.z, (0.55f + 0.025f) * normal_force(0.1f, 20000.0f), 1.0f);
    // A leg without brakes only rolls.
    FlightModel nose = one_leg(0.1f, 20.0f, 0.0f, false);
    park.parking_brake = 1.0f;
    EXPECT_NEAR(contact(nose, park).force_world_n.z, 0.025f * normal_force(0.1f, 20000.0f), 0.5f);
}

// A skid slides with its surface's friction, paved or grass, less when wet,
// whatever the brakes; it neither steers, turns a wheel nor heats the
// brakes; standing, it holds against a push below that friction. A wheel on
// the same ground rolls on with its rolling friction alone.
TEST(GearLeg, SkidsSlideWithTheirSurfacesFriction) {
    struct Case {
        const char* what;
        bool paved;
        float precipitation;
        float mu;  // of the sliding skid
    };
    const Case cases[] = {
        {"pavement", true, 0.0f, 0.4f},
        {"grass", false, 0.0f, 0.35f},
        {"wet pavement", true, 0.6f, 0.4f * 0.772f},
        {"wet grass", false, 0.6f, 0.35f * 0.772f},
    };
    const float n = normal_force(0.1f, 20000.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlightModel m = one_leg(0.1f, 15.0f, 0.0f, true, 30.0f);
        m.gear_legs[0].skid = true;
        m.gear_legs[0].wheel_angle_deg = 40.0f;
        m.ground_paved = c.paved;
        m.weather.precipitation = c.precipitation;
        m.brake_temp_c = 20.0f;
        ControlInputs in;
        in.parking_brake = 1.0f;
        in.yoke_heading = 1.0f;
        const SubStep s = contact(m, in);
        EXPECT_NEAR(s.force_world_n.z, c.mu * n, 1.0f);
        EXPECT_FLOAT_EQ(m.gear_legs[0].steer_deg, 0.0f);
        EXPECT_FLOAT_EQ(m.gear_legs[0].wheel_angle_deg, 40.0f);
        EXPECT_FLOAT_EQ(m.brake_temp_c, 20.0f);

        // A wheel on the same ground, brakes off, only rolls.
        FlightModel wheel = one_leg(0.1f, 15.0f);
        wheel.ground_paved = c.paved;
        wheel.weather.precipitation = c.precipitation;
        EXPECT_NEAR(contact(wheel, {}).force_world_n.z, 0.025f * n, 0.5f);
    }

    // Standing on grass, pushed along by less than its friction: it holds.
    FlightModel standing = one_leg(0.1f, 0.0f);
    standing.gear_legs[0].skid = true;
    standing.ground_paved = false;
    const float push_n = 0.3f * n;
    for (int i = 0; i < 240; ++i) {
        SubStep s = contact(standing, {});
        standing.velocity.z += (s.force_world_n.z - push_n) / standing.mass_kg * kContactStepS;
        standing.position.z += standing.velocity.z * kContactStepS;
    }
    EXPECT_LT(std::fabs(standing.velocity.z), 0.01f);
    EXPECT_LT(std::fabs(standing.position.z), 0.05f);
}

// After a coupled landing the roll-out brakes every braked leg, also one on
// the centre line that the pedals do not reach, as the autobrake's setting 4
// (0.68) while the pilot has set none; the pilot's setting stands.
TEST(GearLeg, CoupledRolloutBrakesAsTheAutobrake) {
    struct Case {
        const char* what;
        bool rollout;
        std::uint8_t autobrake;
        float demand;
    };
    const Case cases[] = {
        {"rolling out", true, 0, 0.68f},
        {"rolling out, the pilot's low setting", true, 2, 0.28f},
        {"not rolling out", false, 0, 0.0f},
    };
    for (const Case& c : cases) {
        FlightModel m = one_leg(0.1f, 20.0f, 0.0f);
        m.bus_volts = 28.0f;
        m.ap_master = true;
        m.ap_approach = true;
        m.ap_rollout_armed = c.rollout;
        m.autobrake = c.autobrake;
        m.on_ground = true;
        const SubStep s = contact(m, {});
        EXPECT_NEAR(s.force_world_n.z, (0.55f * c.demand + 0.025f) * normal_force(0.1f, 20000.0f), 1.0f) << c.what;
    }
}

// The pedals turn the nose the same way on a nose wheel and on a tail wheel:
// the tail wheel, behind the CG, turns the other way round.
TEST(GearLeg, TailWheelSteersTheNoseWithThePedals) {
    for (const float z : {-2.0f, 2.0f}) {
        FlightModel m = one_leg(0.1f, 5.0f, 0.0f, false, 20.0f);
        m.gear_legs[0].contact.z = z;
        ControlInputs right;
        right.yoke_heading = 0.5f;
        const SubStep s = contact(m, right);
        EXPECT_FLOAT_EQ(m.gear_legs[0].steer_deg, z < 0.0f ? 10.0f : -10.0f) << z;
        // Nose to the right: a clockwise turn seen from above, negative
        // about body y.
        EXPECT_LT(s.moment_body_nm.y, -1.0f) << z;
    }
}

TEST(GearLeg, BrakeHeatFadeAndCooling) {
    // Heating follows w |v_r F_r| / max(4.5 m, 8000) h and stops at 950 °C.
    FlightModel m = one_leg(0.1f, 30.0f, -1.0f);
    ControlInputs in;
    in.left_brake = 1.0f;
    const float n = normal_force(0.1f, 20000.0f);
    const float heat = 30.0f * 0.575f * n / std::max(4.5f * m.mass_kg, 8000.0f) * kContactStepS;
    contact(m, in);
    EXPECT_NEAR(m.brake_temp_c, 20.0f + heat, 1e-3f);
    m.brake_temp_c = 949.99f;
    contact(m, in);
    EXPECT_FLOAT_EQ(m.brake_temp_c, 950.0f);

    // Fade: full above 896 °C braking weakens to 45 %.
    struct FadeCase {
        float temp_c, fade;
    };
    const FadeCase fades[] = {{20.0f, 1.0f}, {500.0f, 1.0f}, {680.0f, 0.75f}, {896.0f, 0.45f}, {950.0f, 0.45f}};
    for (const FadeCase& c : fades) {
        FlightModel f = one_leg(0.1f, 30.0f, -1.0f);
        f.brake_temp_c = c.temp_c;
        const SubStep s = contact(f, in);
        EXPECT_NEAR(s.force_world_n.z, (0.55f * c.fade + 0.025f) * n, 1.0f) << c.temp_c;
    }

    // Cooling toward the outside air, faster with airflow (capped at 0.08/s).
    struct CoolCase {
        float airspeed, rate;
    };
    for (const CoolCase& c : {CoolCase{0.0f, 0.012f}, CoolCase{5.0f, 5.0f / 90.0f + 0.012f}, CoolCase{45.0f, 0.092f}}) {
        FlightModel cool = one_leg(0.1f, 0.0f);
        cool.brake_temp_c = 600.0f;
        cool.oat_c = -60.0f;  // counted as −40
        SubStep s;
        s.length_s = 1.0f;
        s.airspeed_mps = c.airspeed;
        brake_cooling(cool, s);
        EXPECT_NEAR(cool.brake_temp_c, 600.0f - c.rate * 640.0f, 1e-2f) << c.airspeed;
    }
}

TEST(Floats, SeaplaneOnWaterAndOnLand) {
    AcfAircraft acf = test::simple_aircraft();
    acf.starts_on_water = true;
    FlightModel m(acf, {}, {});
    m.ground_height = 0.0f;
    m.position = {0.0f, m.gear_depth - 0.1f, 0.0f};  // floats 0.45 m immersed
    m.velocity = {0.0f, -1.0f, -25.0f};
    m.on_ground = true;
    SubStep s = test::sub_step_for(m, {}, kContactStepS);
    surface_contact(m, s, {});
    EXPECT_TRUE(m.on_water);
    EXPECT_FALSE(m.on_ground);
    const float mass = m.mass_kg;
    EXPECT_NEAR(s.force_world_n.y, 2.8f * mass * 1.0f + 2.6f * 0.45f * mass * 9.80665f, 1.0f);
    EXPECT_NEAR(s.force_world_n.z, 0.025f * mass * 25.0f, 0.1f);
    // Level hull: pitch moment settles toward 0.04 nose-up, no roll moment.
    EXPECT_NEAR(s.moment_body_nm.x, 5.0f * m.inertia.x * 0.04f, 1.0f);
    EXPECT_NEAR(s.moment_body_nm.z, 0.0f, 1e-3f);

    // Ground higher than 0.15 m: the same seaplane uses its gear.
    m.ground_height = 2.0f;
    m.position.y = 2.0f + m.gear_depth - 0.05f;
    m.velocity = {};
    s = test::sub_step_for(m, {}, kContactStepS);
    surface_contact(m, s, {});
    EXPECT_FALSE(m.on_water);
    EXPECT_TRUE(m.on_ground);
}

TEST(Pushes, JatoAndHook) {
    FlightModel m(test::simple_aircraft(), {}, {});
    m.velocity = {0.0f, 0.0f, -30.0f};
    m.jato_timer = 0.002f;
    ControlInputs in;
    in.tailhook = true;
    SubStep s = test::sub_step_for(m, in, kContactStepS);
    jato_and_hook(m, s, in);
    EXPECT_FLOAT_EQ(s.force_body_n.z, -35.0f * m.mass_kg);
    EXPECT_FLOAT_EQ(m.jato_timer, 0.0f);
    s = test::sub_step_for(m, in, kContactStepS);
    jato_and_hook(m, s, in);
    EXPECT_FLOAT_EQ(s.force_body_n.z, 1.0f * 42.0f * m.mass_kg);
    m.velocity = {0.0f, 0.0f, -2.5f};
    s = test::sub_step_for(m, in, kContactStepS);
    jato_and_hook(m, s, in);
    EXPECT_FLOAT_EQ(s.force_body_n.z, 0.15f * 42.0f * m.mass_kg);
    m.on_ground = false;
    s = test::sub_step_for(m, in, kContactStepS);
    jato_and_hook(m, s, in);
    EXPECT_FLOAT_EQ(s.force_body_n.z, 0.0f);
}

TEST(Pushback, MovesTailFirstAndStops) {
    struct Case {
        const char* what;
        std::uint8_t state;
        bool on_ground;
        float throttle, parking_brake;
        bool keeps;
        float heading_change_deg;  // after one second
    };
    const Case cases[] = {
        {"straight", 255, true, 0.0f, 0.0f, true, 0.0f},
        {"tail left", 254, true, 0.3f, 0.85f, true, -0.14f * 57.29578f},
        {"tail right", 253, true, 0.0f, 0.0f, true, 0.14f * 57.29578f},
        {"throttle above 0.35", 255, true, 0.36f, 0.0f, false, 0.0f},
        {"parking brake above 0.85", 255, true, 0.0f, 0.86f, false, 0.0f},
        {"airborne", 254, false, 0.0f, 0.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        FlightModel m(test::simple_aircraft(), {}, {});
        m.place_on_ground({0, 0, 0}, 1.5707964f, 0.0f);  // nose east
        m.on_ground = c.on_ground;
        m.pushback = c.state;
        ControlInputs in;
        in.throttle = c.throttle;
        in.parking_brake = c.parking_brake;
        for (int i = 0; i < 10; ++i) pushback_step(m, 0.1f, in);
        EXPECT_EQ(m.pushback != 0, c.keeps) << c.what;
        m.update_air_data(0.0f);
        if (!c.keeps) {
            EXPECT_EQ(m.position.x, 0.0f) << c.what;
            continue;
        }
        EXPECT_NEAR(std::hypot(m.velocity.x, m.velocity.z), 3.5f, 1e-4f) << c.what;
        EXPECT_FLOAT_EQ(m.velocity.y, 0.0f);
        float change = m.heading_deg - 90.0f;
        EXPECT_NEAR(change, c.heading_change_deg, 0.01f) << c.what;
        if (c.state == 255) {
            EXPECT_NEAR(m.position.x, -3.5f, 1e-4f) << c.what;  // moved west, tail first
        }
        EXPECT_NEAR(length(m.orientation), 1.0f, 1e-6f);
    }
}
