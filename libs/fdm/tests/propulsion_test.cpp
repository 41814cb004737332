// Engines, propellers, rotor, start sequence and fuel feed.
#include "propulsion_internal.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "corvane/fdm/fuel_gauges.hpp"
#include "fdm_fixtures.hpp"
#include "systems_internal.hpp"

using namespace corvane;

namespace {

constexpr float kEngineStepS = 1.0f / 240.0f;

// A model at sea level, at rest, with the mixture rich.
FlightModel at_sea_level(AcfAircraft acf) {
    FlightModel m(acf, {}, {});
    m.position = {0.0f, 0.0f, 0.0f};
    m.ground_height = -10.0f;
    return m;
}

AcfAircraft jet(std::size_t engines, float thrust_lbf = 20000.0f) {
    AcfAircraft a = test::simple_aircraft(EngineKind::Jet, engines);
    a.max_thrust = thrust_lbf;
    a.max_reverse_ratio = 0.5f;
    a.empty_mass_kg = 30000.0f;
    a.max_mass_kg = 60000.0f;
    a.max_fuel_kg = 16000.0f;
    return a;
}

ControlInputs rich(float throttle = 0.0f) {
    ControlInputs c;
    c.mixture = 1.0f;
    c.throttle = throttle;
    return c;
}

// Runs `n` sub-steps of propulsion and fuel; returns the last sub-step.
SubStep run(FlightModel& m, const ControlInputs& c, int n) {
    SubStep s;
    for (int i = 0; i < n; ++i) {
        s = test::sub_step_for(m, c, kEngineStepS);
        propulsion_step(m, s, c);
        fuel_burn(m, s);
    }
    return s;
}

// One step of the engines as the flight model's step takes them: the start
// sequence from the pilot's levers, then four sub-steps of propulsion and
// fuel.
void engine_step(FlightModel& m, const ControlInputs& c) {
    engine_start_sequence(m, 4.0f * kEngineStepS, c.throttle, c.mixture);
    run(m, c, 4);
}

void engine_steps(FlightModel& m, const ControlInputs& c, float seconds) {
    for (float t = 0.0f; t < seconds; t += 4.0f * kEngineStepS) engine_step(m, c);
}

// Every kind of engine the flight model drives, on its own propulsion model.
struct EngineCase {
    const char* what;
    EngineKind kind;
    std::size_t engines;
    bool rotor;
};
constexpr EngineCase kEveryEngine[] = {
    {"piston", EngineKind::Piston, 1, false},       {"twin piston", EngineKind::Piston, 2, false},
    {"turboprop", EngineKind::Turboprop, 2, false}, {"electric", EngineKind::Electric, 1, false},
    {"jet", EngineKind::Jet, 2, false},             {"rocket", EngineKind::Rocket, 1, false},
    {"rotor", EngineKind::Turboprop, 1, true},
};

FlightModel powered_by(const EngineCase& e) {
    const bool fan = e.kind == EngineKind::Jet || e.kind == EngineKind::Rocket;
    AcfAircraft a = fan ? jet(e.engines) : test::simple_aircraft(e.kind, e.engines);
    a.engine_kind = e.kind;
    a.prop_type_3_or_5 = e.rotor;
    return at_sea_level(a);
}

bool is_left(const FuelTank& t) { return t.position.x < 0.0f; }

// Empties the tanks on one side as the weight and balance sliders do: the
// model's fuel is then what the tanks hold.
void empty_side(FlightModel& m, bool left) {
    for (FuelTank& t : m.tanks)
        if (is_left(t) == left) t.fuel_kg = 0.0f;
    m.fuel_kg = tanks_fuel_kg(m.tanks);
}

float side_fuel_kg(const FlightModel& m, bool left) {
    float kg = 0.0f;
    for (const FuelTank& t : m.tanks)
        if (is_left(t) == left) kg += t.fuel_kg;
    return kg;
}

bool any_engine_running(const FlightModel& m) {
    return std::any_of(m.engines.begin(), m.engines.end(), [](const EngineState& e) { return e.running; });
}

}  // namespace

TEST(Jet, IdleSettles) {
    FlightModel m = at_sea_level(jet(2));
    const SubStep s = run(m, rich(0.0f), 4000);
    const float t_max = 4.4482217f * 20000.0f;
    for (const EngineState& e : m.engines) {
        EXPECT_NEAR(e.n1_pct, 22.0f, 1e-3f);
        EXPECT_NEAR(e.n2_pct, 58.0f, 1e-3f);
        EXPECT_NEAR(e.egt_c, 390.0f, 1e-2f);
        EXPECT_NEAR(e.oil_pressure_psi, 42.0f + 0.28f * 58.0f, 1e-3f);
        EXPECT_NEAR(e.oil_temp_c, 78.0f, 1e-4f);
        EXPECT_NEAR(e.rpm, 660.0f, 0.05f);
        EXPECT_TRUE(e.running);
        // ((22 − 20) / 80)^1.6 of the maximum, about 0.27 %.
        EXPECT_NEAR(e.thrust_n / t_max, 0.0027334f, 2e-6f);
        EXPECT_NEAR(e.fuel_flow_kgs, 0.04f + 1.6e-5f * e.thrust_n, 1e-6f);
    }
    EXPECT_NEAR(s.thrust_total_n, 2.0f * 0.0027334f * t_max, 0.5f);
    EXPECT_NEAR(m.n1_avg_pct, 22.0f, 1e-3f);
    EXPECT_NEAR(m.engine_rpm, 660.0f, 0.05f);
    // No thrust without a maximum in the file: 0.3 of the weight per engine count.
    FlightModel w = at_sea_level(jet(2, 0.0f));
    const float mass = w.mass_kg;
    run(w, rich(1.0f), 1);
    EXPECT_NEAR(w.engines[0].thrust_n,
                std::pow((w.engines[0].n1_pct - 20.0f) / 80.0f, 1.6f) * 0.3f * mass * 9.80665f / 2.0f, 0.5f);
}

TEST(Jet, FailureFireAndSpoolDown) {
    FlightModel m = at_sea_level(jet(4));
    run(m, rich(1.0f), 240 * 30);
    for (const EngineState& e : m.engines) EXPECT_GT(e.n1_pct, 99.0f);
    m.engine_fire[3] = true;
    m.engine_failed[1] = true;
    run(m, rich(1.0f), 1);
    EXPECT_EQ(m.engines[1].thrust_n, 0.0f);
    EXPECT_EQ(m.engines[3].thrust_n, 0.0f);
    EXPECT_GT(m.engines[0].thrust_n, 1000.0f);
    run(m, rich(1.0f), 239);
    // Rate 6 for one second: N1 falls to about e^-6 of its value.
    EXPECT_NEAR(m.engines[1].n1_pct, 100.0f * std::pow(1.0f - 6.0f * kEngineStepS, 240.0f), 0.05f);
    EXPECT_LT(m.engines[3].n1_pct, 0.5f);
    EXPECT_FALSE(m.engines[3].running);
    EXPECT_TRUE(m.engines[3].failed);
    EXPECT_TRUE(m.engines[0].running);
    EXPECT_GT(m.engines[2].n1_pct, 99.0f);
    EXPECT_FLOAT_EQ(m.engines[3].oil_pressure_psi, 0.0f);

    // Left-engine failure is engine 0; all engines failed stops every engine.
    FlightModel l = at_sea_level(jet(2));
    l.left_engine_failed = true;
    run(l, rich(1.0f), 1);
    EXPECT_TRUE(l.engines[0].failed);
    EXPECT_FALSE(l.engines[1].failed);
    l.all_engines_failed = true;
    run(l, rich(1.0f), 1);
    EXPECT_TRUE(l.engines[1].failed);
    EXPECT_FALSE(engines_can_run(l, 1.0f));
}

TEST(Jet, AfterburnerAndReverse) {
    AcfAircraft fighter = jet(1);
    fighter.afterburner = true;
    FlightModel m = at_sea_level(fighter);
    run(m, rich(0.95f), 240 * 20);
    EXPECT_TRUE(m.afterburner_lit);
    const float t_max = 4.4482217f * 20000.0f;
    const EngineState& e = m.engines[0];
    EXPECT_NEAR(e.thrust_n, std::pow((e.n1_pct - 20.0f) / 80.0f, 1.6f) * t_max * 1.48f, 2.0f);
    EXPECT_NEAR(e.fuel_flow_kgs, 0.04f + 1.6e-5f * e.thrust_n * 2.4f, 1e-4f);
    run(m, rich(0.9f), 1);
    EXPECT_FALSE(m.afterburner_lit);

    struct Case {
        const char* what;
        EngineKind kind;
        bool on_ground;
        float reverse_ratio;
        float sign;  // of the thrust with the reversers commanded
    };
    const Case cases[] = {
        {"jet on the ground", EngineKind::Jet, true, 0.5f, -1.0f},
        {"jet in the air", EngineKind::Jet, false, 0.5f, 1.0f},
        {"jet without reverser ratio", EngineKind::Jet, true, 0.005f, 0.0f},
        {"rocket on the ground", EngineKind::Rocket, true, 0.5f, -1.0f},
        {"propeller on the ground", EngineKind::Piston, true, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        AcfAircraft a = jet(1);
        a.engine_kind = c.kind;
        a.max_reverse_ratio = c.reverse_ratio;
        FlightModel r = at_sea_level(a);
        r.on_ground = c.on_ground;
        ControlInputs in = rich(1.0f);
        run(r, in, 240 * 5);
        in.reversers = true;
        run(r, in, 1);
        const float t = r.engines[0].thrust_n;
        if (c.sign == 0.0f) {
            EXPECT_EQ(t, 0.0f) << c.what;
        } else {
            EXPECT_GT(t * c.sign, 100.0f) << c.what;
        }
    }
}

TEST(Propeller, RunningWindmillingAndFeathered) {
    FlightModel m = at_sea_level(test::simple_aircraft());
    m.velocity = {0.0f, 0.0f, -40.0f};
    run(m, rich(1.0f), 240 * 10);
    const EngineState& e = m.engines[0];
    EXPECT_NEAR(e.rpm, m.prop_max_rpm, 1.0f);
    EXPECT_NEAR(e.egt_c, 340.0f + 420.0f * e.throttle, 1e-3f);
    EXPECT_NEAR(e.n1_pct, 100.0f, 0.1f);
    const float power = e.throttle * m.max_power_w;
    EXPECT_NEAR(e.fuel_flow_kgs, 7.5e-8f * power + 0.0012f, 1e-6f);
    // Thrust η P / v with the advance ratio at 40 m/s.
    const float j = (40.0f / (e.rpm / 60.0f * e.prop_diameter_m) - 0.65f) / 0.75f;
    const float eta = std::clamp(0.72f + 0.14f * (1.0f - j * j), 0.58f, 0.86f);
    EXPECT_NEAR(e.thrust_n, eta * power / 40.0f, 1.0f);

    // Unable to run (engine stopped), not feathered: windmills at up to
    // 45 % of the maximum rpm and drags.
    m.engine_running = false;
    m.velocity = {0.0f, 0.0f, -100.0f};
    run(m, rich(1.0f), 240 * 10);
    EXPECT_NEAR(e.rpm, 0.45f * m.prop_max_rpm, 0.5f);
    const float d = e.prop_diameter_m;
    EXPECT_NEAR(e.thrust_n, -(3.14159265f / 4.0f) * d * d * 0.5f * 1.225f * 10000.0f * 0.22f, 1.0f);
    EXPECT_FLOAT_EQ(e.fuel_flow_kgs, 0.0f);
    EXPECT_FLOAT_EQ(e.egt_c, 30.0f);
    EXPECT_FALSE(e.running);
    // Slow flight windmills at 14 rpm per m/s.
    m.velocity = {0.0f, 0.0f, -30.0f};
    run(m, rich(1.0f), 240 * 10);
    EXPECT_NEAR(e.rpm, 420.0f, 0.5f);
    // Feathered: the propeller stops and drags far less.
    m.engines[0].feathered = true;
    run(m, rich(1.0f), 240 * 10);
    EXPECT_NEAR(e.rpm, 0.0f, 0.5f);
    EXPECT_NEAR(e.thrust_n, -(3.14159265f / 4.0f) * d * d * 0.5f * 1.225f * 900.0f * 0.04f, 0.5f);
}

// Standing still, a piston engine's fixed-pitch propeller takes power with
// the cube of the rpm the throttle sets (700 rpm idle up to the maximum), so
// idle gives a few per cent of full power; a turboprop gives power in
// proportion to the throttle. Full throttle is the same for both.
TEST(Propeller, PistonPowerFollowsTheCubeOfItsRpm) {
    const float eta_static = 0.72f + 0.14f * (1.0f - (0.65f / 0.75f) * (0.65f / 0.75f));
    for (const EngineKind kind : {EngineKind::Piston, EngineKind::Turboprop}) {
        for (const float throttle : {0.0f, 0.1f, 0.2f, 0.5f, 1.0f}) {
            FlightModel m = at_sea_level(test::simple_aircraft(kind));
            const float rpm = 700.0f + (m.prop_max_rpm - 700.0f) * throttle;
            const float share = kind == EngineKind::Piston ? std::pow(rpm / m.prop_max_rpm, 3.0f) : throttle;
            run(m, rich(throttle), 1);
            EXPECT_NEAR(m.engines[0].thrust_n, eta_static * share * m.max_power_w / 16.0f, 0.5f)
                << static_cast<int>(kind) << " at " << throttle;
        }
    }
}

TEST(Fuel, TankSelectorFeed) {
    struct Case {
        std::uint8_t selector;
        bool left_burns, right_burns;
    };
    const Case cases[] = {{0, false, false}, {1, true, false}, {2, true, true}, {3, false, true}, {4, false, false}};
    for (const Case& c : cases) {
        FlightModel m = at_sea_level(test::simple_aircraft());
        m.tank_selector = c.selector;
        m.tanks[0].fuel_kg = m.fuel_kg / 2.0f;
        m.tanks[1].fuel_kg = m.fuel_kg / 2.0f;
        const float half = m.fuel_kg / 2.0f;
        run(m, rich(1.0f), 240);
        EXPECT_EQ(m.tanks[0].fuel_kg < half, c.left_burns) << int(c.selector);
        EXPECT_EQ(m.tanks[1].fuel_kg < half, c.right_burns) << int(c.selector);
        EXPECT_FLOAT_EQ(m.fuel_kg, m.tanks[0].fuel_kg + m.tanks[1].fuel_kg) << int(c.selector);
        EXPECT_FLOAT_EQ(m.mass_kg, m.dry_mass_kg + m.payload_kg + m.fuel_kg) << int(c.selector);
        if (c.selector == 0) {
            EXPECT_FALSE(engines_can_run(m, 1.0f));
            EXPECT_FALSE(m.engines[0].running);
            EXPECT_FLOAT_EQ(m.fuel_flow_kgs, 0.0f);
        }
    }
}

// The engines run on the tanks the selector opens, whatever the others
// hold: on a dry side every kind of engine stops (no flow, no burn, no fuel
// pressure from the electric pump); on a side with fuel it runs and burns
// from there only. An aircraft without tanks runs on its total.
TEST(Fuel, EnginesRunOnlyOnTheTanksTheSelectorOpens) {
    enum class Dry { Left, Right, NoTanks };
    struct Case {
        const char* what;
        std::uint8_t selector;
        Dry dry;
        bool runs;
    };
    const Case cases[] = {
        {"LEFT on the dry left", 1, Dry::Left, false},   {"RIGHT on the dry right", 3, Dry::Right, false},
        {"LEFT, the right dry", 1, Dry::Right, true},    {"RIGHT, the left dry", 3, Dry::Left, true},
        {"BOTH, the left dry", 2, Dry::Left, true},      {"LEFT without tanks", 1, Dry::NoTanks, true},
    };
    for (const EngineCase& engine : kEveryEngine) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(engine.what) + ", " + c.what);
            FlightModel m = powered_by(engine);
            m.tank_selector = c.selector;
            if (c.dry == Dry::NoTanks) {
                m.tanks.clear();
            } else {
                empty_side(m, c.dry == Dry::Left);
            }
            const float fuel_before = m.fuel_kg;
            const float open_side_before = side_fuel_kg(m, c.dry == Dry::Right);
            ASSERT_GT(fuel_before, 1.0f);
            ControlInputs levers = rich(1.0f);
            levers.fuel_pump = true;
            engine_steps(m, levers, 3.0f);

            EXPECT_EQ(m.engine_running, c.runs);
            EXPECT_EQ(any_engine_running(m), c.runs);
            EXPECT_EQ(m.fuel_flow_kgs > 0.0f, c.runs);
            EXPECT_EQ(fuel_pressure_psi(m, levers, 0) > 0.0f, c.runs);
            if (c.runs) {
                EXPECT_LT(m.fuel_kg, fuel_before);
            } else {
                EXPECT_EQ(m.fuel_kg, fuel_before);
                EXPECT_LE(m.engines[0].thrust_n, 0.0f);
            }
            if (c.dry != Dry::NoTanks) {
                EXPECT_FLOAT_EQ(m.fuel_kg, tanks_fuel_kg(m.tanks));
                EXPECT_EQ(side_fuel_kg(m, c.dry == Dry::Left), 0.0f);
                EXPECT_FLOAT_EQ(side_fuel_kg(m, c.dry == Dry::Right), open_side_before - (fuel_before - m.fuel_kg));
            }
        }
    }
}

// A side run dry stops the engines as dry tanks do; turned to a side with
// fuel they stay stopped until the starter turns them, then run on it.
TEST(Fuel, SelectorBackOnFuelWithTheStarterRestarts) {
    for (const EngineCase& engine : kEveryEngine) {
        SCOPED_TRACE(engine.what);
        FlightModel m = powered_by(engine);
        m.tank_selector = 1;
        const ControlInputs levers = rich(1.0f);
        engine_steps(m, levers, 2.0f);
        ASSERT_TRUE(any_engine_running(m));
        ASSERT_GT(m.fuel_flow_kgs, 0.0f);

        empty_side(m, true);
        const float right_kg = m.fuel_kg;
        engine_steps(m, levers, 2.0f);
        EXPECT_FALSE(m.engine_running);
        EXPECT_FALSE(any_engine_running(m));
        EXPECT_EQ(m.fuel_kg, right_kg);

        m.tank_selector = 2;
        engine_steps(m, levers, 2.0f);
        EXPECT_FALSE(m.engine_running) << "restarted without the starter";
        EXPECT_EQ(m.fuel_kg, right_kg);

        m.starter = true;
        engine_steps(m, levers, 10.0f);
        EXPECT_TRUE(m.engine_running);
        EXPECT_TRUE(any_engine_running(m));
        EXPECT_GT(m.fuel_flow_kgs, 0.0f);
        EXPECT_LT(m.fuel_kg, right_kg);
        EXPECT_EQ(side_fuel_kg(m, true), 0.0f);
    }
}

TEST(Fuel, FirstBurnBringsTanksToModelFuel) {
    FlightModel m = at_sea_level(test::simple_aircraft());
    // Construction: the model holds 0.5 of the capacity, the tanks 0.75.
    EXPECT_NEAR(m.tanks[0].fuel_kg + m.tanks[1].fuel_kg, 0.75f * m.fuel_capacity_kg, 1e-3f);
    const float before = m.fuel_kg;
    run(m, rich(1.0f), 1);
    EXPECT_NEAR(m.fuel_kg, before, 0.01f);
    EXPECT_LT(m.fuel_kg, before);
    // Without tanks the model's own fuel burns.
    m.tanks.clear();
    run(m, rich(1.0f), 240);
    EXPECT_LT(m.fuel_kg, before - 0.01f);
    // Running dry stops the engines' fuel: the fuel never goes negative.
    m.fuel_kg = 0.001f;
    run(m, rich(1.0f), 10);
    EXPECT_GE(m.fuel_kg, 0.0f);
    EXPECT_FALSE(engines_can_run(m, 1.0f));
}

// Filling the tanks with a given fuel: held to their capacity, each tank
// its share by capacity, so a tank of twice the size holds twice the fuel.
TEST(Fuel, FillTanksHoldsTheFuelToTheirCapacity) {
    const auto tanks = [] {
        std::vector<FuelTank> t(2);
        t[0].capacity_kg = 100.0f;
        t[1].capacity_kg = 200.0f;
        return t;
    };
    struct Case {
        float fuel_kg, held_kg;
    };
    const Case cases[] = {{150.0f, 150.0f}, {0.0f, 0.0f}, {-5.0f, 0.0f}, {1.0e6f, 300.0f}, {std::nanf(""), 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fuel_kg);
        auto t = tanks();
        EXPECT_FLOAT_EQ(fill_tanks(t, c.fuel_kg), c.held_kg);
        EXPECT_FLOAT_EQ(t[0].fuel_kg, c.held_kg / 3.0f);
        EXPECT_FLOAT_EQ(t[1].fuel_kg, 2.0f * c.held_kg / 3.0f);
        EXPECT_NEAR(tanks_fuel_kg(t), c.held_kg, 1e-3f);
    }
    // Tanks with no room hold nothing.
    std::vector<FuelTank> none(2);
    EXPECT_EQ(fill_tanks(none, 50.0f), 0.0f);
    EXPECT_EQ(none[0].fuel_kg, 0.0f);
}

TEST(Propulsion, UnpoweredGliderNeverBurns) {
    AcfAircraft glider = test::simple_aircraft();
    glider.unpowered = true;
    FlightModel m = at_sea_level(glider);
    const float fuel = m.fuel_kg;
    m.velocity = {0.0f, 0.0f, -30.0f};
    const SubStep s = run(m, rich(1.0f), 240);
    EXPECT_FLOAT_EQ(m.fuel_kg, fuel);
    EXPECT_FLOAT_EQ(m.engine_rpm, 0.0f);
    EXPECT_EQ(s.force_body_n, Vec3{});
    for (const EngineState& e : m.engines) {
        EXPECT_FALSE(e.running);
        EXPECT_FLOAT_EQ(e.n1_pct, 0.0f);
        EXPECT_FLOAT_EQ(e.rpm, 0.0f);
    }
    EXPECT_FLOAT_EQ(propwash_speed(m, rich(1.0f)), 0.0f);
}

TEST(Propulsion, ReactionControlOnlyInThinAir) {
    AcfAircraft rocket = jet(1);
    rocket.engine_kind = EngineKind::Rocket;
    struct Case {
        float altitude_m;
        bool on_ground;
        bool active;
    };
    const Case cases[] = {{25000.0f, false, true}, {20000.0f, false, false}, {25000.0f, true, false}};
    for (const Case& c : cases) {
        FlightModel m = at_sea_level(rocket);
        m.position.y = c.altitude_m;
        m.on_ground = c.on_ground;
        ControlInputs centred = rich(0.5f);
        ControlInputs rolled = centred;
        rolled.yoke_roll = 1.0f;
        FlightModel m2 = m;
        SubStep a = test::sub_step_for(m, centred);
        propulsion_step(m, a, centred);
        SubStep b = test::sub_step_for(m2, rolled);
        propulsion_step(m2, b, rolled);
        const float expected = c.active ? -2.2f * m.mass_kg : 0.0f;
        EXPECT_NEAR(b.moment_body_nm.z - a.moment_body_nm.z, expected, 0.01f) << c.altitude_m;
    }
    // A rocket's thrust does not fall with density.
    FlightModel high = at_sea_level(rocket);
    FlightModel low = at_sea_level(rocket);
    high.position.y = 30000.0f;
    run(high, rich(1.0f), 1);
    run(low, rich(1.0f), 1);
    EXPECT_FLOAT_EQ(high.engines[0].thrust_n, low.engines[0].thrust_n);
}

TEST(Propulsion, VectoredThrustPointsUp) {
    AcfAircraft harrier = jet(1);
    harrier.vectored_thrust = true;
    FlightModel m = at_sea_level(harrier);
    ControlInputs c = rich(1.0f);
    run(m, c, 240 * 20);
    c.thrust_vector = 1.0f;
    SubStep s = test::sub_step_for(m, c);
    propulsion_step(m, s, c);
    const float lift_thrust =
        std::pow(std::clamp((m.n1_avg_pct - 20.0f) / 80.0f, 0.0f, 1.0f), 1.4f) * m.mass_kg * 9.80665f * 1.32f;
    const float tv = std::max(s.thrust_total_n, lift_thrust);
    EXPECT_NEAR(s.force_body_n.y, tv, 1.0f);
    EXPECT_NEAR(s.force_body_n.z, 0.0f, 1e-3f * tv);
    // Half-way: thrust split between up and forward.
    c.thrust_vector = 0.5f;
    SubStep h = test::sub_step_for(m, c);
    propulsion_step(m, h, c);
    EXPECT_NEAR(h.force_body_n.y, -h.force_body_n.z, 1.0f);
    // Below the threshold angle the engines push along the nose.
    c.thrust_vector = 0.03f;
    SubStep z = test::sub_step_for(m, c);
    propulsion_step(m, z, c);
    EXPECT_FLOAT_EQ(z.force_body_n.y, 0.0f);
    EXPECT_FLOAT_EQ(z.force_body_n.z, -z.thrust_total_n);
}

TEST(Propulsion, RotorLiftAndPropwash) {
    AcfAircraft heli = test::simple_aircraft();
    heli.prop_type_3_or_5 = true;
    FlightModel m = at_sea_level(heli);
    m.ground_height = 0.0f;  // on the ground: full cushion
    m.engine_rpm = 395.0f;
    ControlInputs c = rich(0.8f);
    SubStep s = test::sub_step_for(m, c);
    propulsion_step(m, s, c);
    const float ps = 0.8f * (0.35f + 0.65f);
    EXPECT_NEAR(s.force_body_n.y, ps * 1.18f * m.mass_kg * 9.80665f * 1.48f, 1.0f);
    EXPECT_FLOAT_EQ(m.engines[0].n1_pct, 100.0f);
    EXPECT_NEAR(m.engines[0].fuel_flow_kgs, 0.025f * ps + 0.012f, 1e-6f);
    EXPECT_FLOAT_EQ(propwash_speed(m, c), 0.0f);

    // Propwash of the trainer-like piston at full rpm and throttle.
    FlightModel p = at_sea_level(test::simple_aircraft());
    p.engine_rpm = p.prop_max_rpm;
    EXPECT_NEAR(propwash_speed(p, rich(1.0f)), 11.5f * std::sqrt(std::clamp(p.max_power_w / 135000.0f, 0.4f, 3.0f)),
                1e-4f);
    p.engine_rpm = 400.0f;
    EXPECT_FLOAT_EQ(propwash_speed(p, rich(1.0f)), 0.0f);
    FlightModel j = at_sea_level(jet(2));
    EXPECT_FLOAT_EQ(propwash_speed(j, rich(1.0f)), 0.0f);
}

TEST(StartSequence, Cases) {
    struct Case {
        const char* what;
        bool running, starter, apu, all_failed;
        float bus_volts;
        std::uint8_t selector;
        float throttle;
        bool running_after;
        float n2_target;
        float hydraulic_psi;
    };
    const Case cases[] = {
        {"running engine follows the throttle", true, false, false, false, 28.0f, 2, 0.5f, true, 80.0f, 3000.0f},
        {"starter with power cranks and lights", false, true, false, false, 24.0f, 2, 0.0f, true, 60.0f, 3000.0f},
        {"starter without power and APU cranks", false, true, true, false, 0.0f, 2, 0.0f, true, 60.0f, 3000.0f},
        {"starter without power spools down", false, true, false, false, 0.0f, 2, 0.0f, false, 0.0f, 0.0f},
        {"no fuel stops the engine", true, false, false, false, 28.0f, 0, 0.5f, false, 0.0f, 0.0f},
        {"no fuel, starter turns the core", true, true, false, false, 28.0f, 0, 0.5f, false, 26.0f, 0.0f},
        {"all failed, starter turns the core", true, true, false, true, 28.0f, 2, 0.5f, false, 26.0f, 0.0f},
        {"all failed, APU pressure", true, false, true, true, 28.0f, 2, 0.5f, false, 0.0f, 2400.0f},
    };
    for (const Case& c : cases) {
        FlightModel m = at_sea_level(test::simple_aircraft(EngineKind::Jet, 1));
        m.engine_running = c.running;
        m.starter = c.starter;
        m.apu_running = c.apu;
        m.all_engines_failed = c.all_failed;
        m.bus_volts = c.bus_volts;
        m.tank_selector = c.selector;
        for (int i = 0; i < 60 * 60; ++i) engine_start_sequence(m, 1.0f / 60.0f, c.throttle, 1.0f);
        EXPECT_EQ(m.engine_running, c.running_after) << c.what;
        EXPECT_NEAR(m.core_n2_pct, c.n2_target, 0.05f) << c.what;
        EXPECT_FLOAT_EQ(m.hydraulic_psi, c.hydraulic_psi) << c.what;
        const float egt = c.running_after ? 415.0f + 430.0f * c.throttle : m.oat_c;
        EXPECT_NEAR(m.core_egt_c, egt, 0.05f) << c.what;
    }
    // Cranking lights at 18 % N2 with at least 540 °C.
    FlightModel m = at_sea_level(test::simple_aircraft(EngineKind::Jet, 1));
    m.engine_running = false;
    m.starter = true;
    m.core_n2_pct = 0.0f;
    m.core_egt_c = 15.0f;
    for (int frames = 0; !m.engine_running; ++frames) {
        ASSERT_LT(frames, 60 * 30);
        engine_start_sequence(m, 1.0f / 60.0f, 0.0f, 1.0f);
        if (!m.engine_running) {
            EXPECT_LT(m.core_n2_pct, 18.0f);
        }
    }
    EXPECT_GE(m.core_n2_pct, 18.0f);
    EXPECT_FLOAT_EQ(m.core_egt_c, 540.0f);
}
