// Construction of the flight model from an aircraft file.
#include "corvane/fdm/flight_model.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "fdm_fixtures.hpp"

using namespace corvane;

namespace {

void expect_vec(const Vec3& v, float x, float y, float z, float tol = 1e-4f) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

}  // namespace

// Figures worked out by hand from the demo trainer's file (feet and pounds
// converted, CG at y 0.0 ft, z 6.0 ft).
TEST(FlightModelNew, DemoTrainerMatchesHandTable) {
    const FlightModel m = test::demo_trainer();
    EXPECT_EQ(m.aircraft_name, "Corvane Trainer");

    // Elements: 6 + 6 wing, 3 + 3 stabiliser, 3 fin.
    ASSERT_EQ(m.wing_elements.size(), 21u);
    // Both demo airfoils were found and read once each.
    ASSERT_EQ(m.airfoils.size(), 2u);
    EXPECT_EQ(m.airfoils[0].name, "CRV_trainer_wing");
    EXPECT_EQ(m.airfoils[1].name, "CRV_trainer_tail");
    EXPECT_EQ(m.wing_elements[0].root_airfoil, 0u);
    EXPECT_EQ(m.wing_elements[20].tip_airfoil, 1u);
    // First element of the right wing (segment 9).
    const WingElement& r0 = m.wing_elements[6];
    expect_vec(r0.position, 1.0271052f, 1.1033270f, -0.06096f);
    EXPECT_NEAR(r0.area_m2, 1.2603846f, 1e-5f);
    EXPECT_FLOAT_EQ(r0.incidence_deg, 3.0f);
    EXPECT_FLOAT_EQ(r0.span_fraction, 1.0f / 12.0f);
    EXPECT_TRUE(r0.flap);
    EXPECT_FALSE(r0.aileron);
    EXPECT_TRUE(m.wing_elements[11].aileron);
    EXPECT_FLOAT_EQ(m.wing_elements[11].incidence_deg, 1.5f);
    EXPECT_TRUE(m.wing_elements[9].flap);
    EXPECT_FALSE(m.wing_elements[9].aileron);
    // Stabiliser elements inherit the element-0 incidence and carry the
    // elevator from root to tip; the fin's normal points sideways.
    EXPECT_FLOAT_EQ(m.wing_elements[13].incidence_deg, -2.0f);
    EXPECT_TRUE(m.wing_elements[12].elevator);
    EXPECT_TRUE(m.wing_elements[14].elevator);
    EXPECT_FALSE(m.wing_elements[18].elevator);
    expect_vec(m.wing_elements[18].normal, 1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(m.wing_elements[18].rudder);
    EXPECT_GT(m.wing_elements[0].normal.x, 0.0f);  // left wing, dihedral tilts its normal inboard

    EXPECT_NEAR(m.span_m, 10.404314f, 1e-4f);
    EXPECT_NEAR(m.aspect_ratio, 6.342900f, 1e-4f);

    EXPECT_NEAR(m.dry_mass_kg, 833.42739f, 1e-3f);
    EXPECT_NEAR(m.fuel_capacity_kg, 145.14956f, 1e-3f);
    EXPECT_NEAR(m.fuel_kg, 72.57478f, 1e-3f);
    EXPECT_NEAR(m.mass_kg, 906.00217f, 1e-3f);
    expect_vec(m.inertia, 1553.1466f, 2243.4339f, 1121.7170f, 0.01f);

    ASSERT_EQ(m.gear_legs.size(), 3u);
    expect_vec(m.gear_legs[0].contact, 0.0f, -1.18872f, -1.9812f);
    expect_vec(m.gear_legs[1].contact, -1.28016f, -1.2192f, 0.48768f);
    expect_vec(m.gear_legs[2].contact, 1.28016f, -1.2192f, 0.48768f);
    EXPECT_NEAR(m.gear_legs[0].tire_radius_m, 0.18288f, 1e-6f);
    EXPECT_FLOAT_EQ(m.gear_legs[0].max_steer_deg, 10.0f);
    EXPECT_FALSE(m.gear_legs[0].brakes);
    EXPECT_TRUE(m.gear_legs[1].brakes);
    EXPECT_NEAR(m.gear_legs[1].spring_n_per_m, 33762.416f, 0.05f);
    EXPECT_NEAR(m.gear_legs[1].damper_ns_per_m, 4789.741f, 0.05f);
    EXPECT_NEAR(m.gear_depth, 1.2192f, 1e-5f);
    EXPECT_NEAR(m.position.y, 1.2692f, 1e-5f);

    ASSERT_EQ(m.engines.size(), 1u);
    expect_vec(m.engines[0].position, 0.0f, 0.09144f, -2.40792f);
    EXPECT_NEAR(m.engines[0].prop_diameter_m, 1.88976f, 1e-5f);
    EXPECT_FLOAT_EQ(m.engines[0].prop_direction, 1.0f);

    ASSERT_EQ(m.tanks.size(), 2u);
    expect_vec(m.tanks[0].position, -1.2192f, 1.03632f, -0.06096f);
    expect_vec(m.tanks[1].position, 1.2192f, 1.03632f, -0.06096f);
    EXPECT_NEAR(m.tanks[0].capacity_kg, 72.57478f, 1e-3f);
    EXPECT_NEAR(m.tanks[1].fuel_kg, 54.43108f, 1e-3f);

    EXPECT_FLOAT_EQ(m.vne_kt, 160.0f);
    EXPECT_FLOAT_EQ(m.vfe_kt, 85.0f);
    EXPECT_FLOAT_EQ(m.prop_max_rpm, 2400.0f);
    EXPECT_EQ(m.engine_kind, EngineKind::Piston);
    EXPECT_FALSE(m.gear_retractable);
}

// The trainer's gear tips sideways over the line from its nose wheel to a
// main wheel, 0.912 m from the CG, which stands 1.219 m high: 0.75 g. Its
// tyres grip sideways up to 0.8 of that; the nose wheel steers 2.47 m ahead
// of the mains. The airframe's hard points: the wingtips at the ends of the
// main wing, the fin's last element, and the nose 0.3 m ahead of the engine.
TEST(FlightModelNew, DemoTrainerGroundGeometry) {
    const FlightModel m = test::demo_trainer();
    EXPECT_NEAR(m.tip_over_g, 0.7480f, 1e-3f);
    for (const GearLeg& g : m.gear_legs) EXPECT_NEAR(g.side_grip, 0.8f * m.tip_over_g, 1e-6f);
    EXPECT_NEAR(m.gear_legs[0].wheelbase_m, 2.46888f, 1e-4f);
    EXPECT_FLOAT_EQ(m.gear_legs[1].wheelbase_m, 0.0f);
    expect_vec(m.airframe_contacts[0].point, -5.6195f, 1.5051f, -0.06096f, 1e-3f);
    expect_vec(m.airframe_contacts[1].point, 5.6195f, 1.5051f, -0.06096f, 1e-3f);
    EXPECT_GT(m.airframe_contacts[2].point.z, 4.0f);  // the tail
    EXPECT_LE(m.airframe_contacts[2].point.y, 0.0f);
    expect_vec(m.airframe_contacts[3].point, 0.0f, -0.6096f, -2.70792f, 1e-3f);
}

namespace {

// Gear legs touching at the given points, with the given spring (the
// default leg's when none is given).
std::vector<GearLeg> legs_at(std::initializer_list<Vec3> points, float spring_n_per_m = GearLeg{}.spring_n_per_m) {
    std::vector<GearLeg> out;
    for (const Vec3& p : points) {
        GearLeg g;
        g.contact = p;
        g.spring_n_per_m = spring_n_per_m;
        out.push_back(g);
    }
    return out;
}

}  // namespace

// Tip-over acceleration of a support polygon: the CG's least distance inside
// an edge running fore and aft, over its height; edges across the aircraft
// (the main axle line) do not count.
TEST(FlightModelNew, GearTipOverAcceleration) {
    const auto legs = [](std::initializer_list<Vec3> points) { return legs_at(points); };
    struct Case {
        const char* what;
        std::vector<GearLeg> legs;
        float height, g;
    };
    const Case cases[] = {
        {"tricycle", legs({{0, -1, -2}, {-1, -1, 1}, {1, -1, 1}}), 1.0f, 2.0f / std::sqrt(10.0f)},
        {"taildragger", legs({{-1, -1, -1}, {1, -1, -1}, {0, -1, 5}}), 1.0f, 5.0f / std::sqrt(37.0f)},
        {"wide box", legs({{-3, -2, -1}, {3, -2, -1}, {-3, -2, 1}, {3, -2, 1}}), 2.0f, 1.5f},
        {"very wide", legs({{-9, -1, -1}, {9, -1, -1}, {-9, -1, 1}, {9, -1, 1}}), 1.0f, 2.0f},
        {"in one line", legs({{0, -1, -2}, {0, -1, 0}, {0, -1, 2}}), 1.0f, 0.3f},
        {"CG outside", legs({{1, -1, -2}, {2, -1, 1}, {3, -1, 1}}), 1.0f, 0.3f},
    };
    for (const Case& c : cases) EXPECT_NEAR(gear_tip_over_g(c.legs, c.height), c.g, 1e-4f) << c.what;
}

// How an aircraft stands: on the face of its legs' contact points under the
// CG, level on the ground, the CG that face's distance above the ground less
// the legs' compression under the weight.
TEST(FlightModelNew, GearRestPose) {
    // Stiff enough that the legs hardly compress.
    const auto legs = [](std::initializer_list<Vec3> points) { return legs_at(points, 1.0e9f); };
    const float tail_up = std::atan2(0.5f, 6.0f);   // tail wheel 0.5 m higher, 6 m behind the mains
    const float nose_up = std::atan2(0.2f, 4.0f);   // nose wheel 0.2 m lower, 4 m ahead of the mains
    const float lean = std::atan2(0.1f, 10.0f);     // left outrigger 0.1 m short of the main wheels' ground
    struct Case {
        const char* what;
        std::vector<GearLeg> legs;
        float height_m, pitch_rad, roll_rad;
    };
    const Case cases[] = {
        {"tricycle level", legs({{0, -1.5f, -3}, {-1, -1.5f, 1}, {1, -1.5f, 1}}), 1.5f, 0.0f, 0.0f},
        {"taildragger sits nose up", legs({{-1, -1.5f, -1}, {1, -1.5f, -1}, {0, -1.0f, 5}}),
         1.5f * std::cos(tail_up) - std::sin(tail_up), tail_up, 0.0f},
        {"longer nose leg sits nose up", legs({{0, -1.7f, -3}, {-1, -1.5f, 1}, {1, -1.5f, 1}}),
         1.5f * std::cos(nose_up) + std::sin(nose_up), nose_up, 0.0f},
        {"short outriggers: leans on the longer", legs({{0, -2, -5}, {0, -2, 3}, {-10, -1.9f, 1}, {10, -1.6f, 1}}),
         2.0f * std::cos(lean), 0.0f, lean},
        {"on one line: level at the deepest", legs({{0, -1, -2}, {0, -1.2f, 0}, {0, -1, 2}}), 1.2f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RestPose pose = gear_rest_pose(c.legs, 1000.0f);
        EXPECT_NEAR(pose.height_m, c.height_m, 1e-3f);
        // Every leg at or above the ground, those under the CG on it.
        float lowest = 100.0f;
        for (const GearLeg& g : c.legs) lowest = std::min(lowest, pose.height_m + rotate(pose.attitude, g.contact).y);
        EXPECT_NEAR(lowest, 0.0f, 1e-3f);
        // Nose up is positive pitch; the left wing down is negative roll.
        const Vec3 nose = rotate(pose.attitude, {0, 0, -1});
        const Vec3 right = rotate(pose.attitude, {1, 0, 0});
        EXPECT_NEAR(std::asin(nose.y), c.pitch_rad, 1e-4f);
        EXPECT_NEAR(std::asin(right.y), c.roll_rad, 1e-4f);
        EXPECT_NEAR(nose.x, 0.0f, 1e-4f);  // no turn about the vertical
    }
    // Soft legs stand pressed by their share of the weight: 1000 kg on three
    // legs of 32,689 N/m, d k (1 + 4 d) = 3,269 N at d = 0.0766 m.
    std::vector<GearLeg> soft = legs({{0, -1.5f, -3}, {-1, -1.5f, 1}, {1, -1.5f, 1}});
    for (GearLeg& g : soft) g.spring_n_per_m = 32689.0f;
    EXPECT_NEAR(gear_rest_pose(soft, 1000.0f).height_m, 1.5f - 0.0766f, 1e-3f);
}

TEST(FlightModelNew, InitialValues) {
    const FlightModel m = test::demo_trainer();
    EXPECT_EQ(m.orientation, (Quat{0, 0, 0, 1}));
    EXPECT_EQ(m.velocity, Vec3{});
    EXPECT_FLOAT_EQ(m.engine_rpm, 750.0f);
    EXPECT_FLOAT_EQ(m.n1_avg_pct, 22.0f);
    EXPECT_FLOAT_EQ(m.core_n2_pct, 62.0f);
    EXPECT_FLOAT_EQ(m.core_egt_c, 420.0f);
    EXPECT_FLOAT_EQ(m.g_load, 1.0f);
    EXPECT_FLOAT_EQ(m.oat_c, 15.0f);
    EXPECT_FLOAT_EQ(m.weather.wind_speed_mps, 3.0f);
    EXPECT_FLOAT_EQ(m.weather.wind_from_deg, 210.0f);
    EXPECT_FLOAT_EQ(m.weather.visibility_m, 20000.0f);
    EXPECT_FLOAT_EQ(m.brake_temp_c, 20.0f);
    EXPECT_FLOAT_EQ(m.gear_ratio, 1.0f);
    EXPECT_TRUE(m.on_ground);
    EXPECT_FLOAT_EQ(m.ap_heading_deg, 160.0f);
    EXPECT_FLOAT_EQ(m.ap_altitude_ft, 2500.0f);
    EXPECT_TRUE(m.ap_hdg_mode);
    EXPECT_TRUE(m.ap_alt_mode);
    EXPECT_FALSE(m.ap_master);
    EXPECT_FLOAT_EQ(m.bus_volts, 28.0f);
    EXPECT_FLOAT_EQ(m.cabin_alt_ft, 430.0f);
    EXPECT_EQ(m.tank_selector, 2);
    EXPECT_TRUE(m.engine_running);
    EXPECT_FLOAT_EQ(m.jato_left, 12.0f);
    EXPECT_FLOAT_EQ(m.slung_load_kg, 450.0f);
    EXPECT_TRUE(m.recorder.empty());
    EXPECT_GE(m.force_vectors.capacity(), 64u);
    const EngineState& e = m.engines[0];
    EXPECT_FLOAT_EQ(e.oil_pressure_psi, 52.0f);
    EXPECT_FLOAT_EQ(e.oil_temp_c, 82.0f);
    EXPECT_TRUE(e.running);
}

TEST(FlightModelNew, DefaultsForMissingParts) {
    // No wings: no elements, 10 m span, aspect ratio 100/6.
    AcfAircraft bare;
    bare.gear.clear();
    const FlightModel m(bare, {}, {});
    EXPECT_TRUE(m.wing_elements.empty());
    EXPECT_FLOAT_EQ(m.span_m, 10.0f);
    EXPECT_NEAR(m.aspect_ratio, 100.0f / 6.0f, 1e-4f);
    // Fewer than three legs: the three default legs.
    ASSERT_EQ(m.gear_legs.size(), 3u);
    expect_vec(m.gear_legs[0].contact, 0.0f, -1.35f, -1.6f);
    EXPECT_FLOAT_EQ(m.gear_legs[0].max_steer_deg, 20.0f);
    expect_vec(m.gear_legs[2].contact, 1.15f, -1.35f, 0.45f);
    EXPECT_TRUE(m.gear_legs[2].brakes);
    EXPECT_FLOAT_EQ(m.gear_legs[1].spring_n_per_m, m.mass_kg * 9.80665f * 3.8f);
    EXPECT_FLOAT_EQ(m.gear_depth, 1.35f);

    AcfAircraft two_legs = test::simple_aircraft();
    two_legs.gear.pop_back();
    EXPECT_FLOAT_EQ(FlightModel(two_legs, {}, {}).gear_legs[1].contact.x, -1.15f);
    const FlightModel own(test::simple_aircraft(), {}, {});
    EXPECT_FLOAT_EQ(own.gear_legs[1].contact.x, -1.2f);
    EXPECT_FLOAT_EQ(own.gear_legs[1].contact.y, -0.6f - 0.5f - 0.2f);

    // A tiny mass still gives at least 350 kg.
    AcfAircraft light = test::simple_aircraft();
    light.empty_mass_kg = 100.0f;
    light.max_mass_kg = 100.0f;
    light.max_fuel_kg = 0.0f;
    const FlightModel lm(light, {}, {});
    EXPECT_GE(lm.mass_kg, 350.0f);
    EXPECT_FLOAT_EQ(lm.fuel_capacity_kg, 40.0f);
    EXPECT_FLOAT_EQ(lm.dry_mass_kg, 300.0f);
}

TEST(FlightModelNew, TankReplacement) {
    struct Case {
        const char* what;
        std::vector<AcfTank> tanks;
        bool replaced;
    };
    const std::vector<Case> cases = {
        {"one tank", {AcfTank{0, 1.0f, 2.0f, 0.0f, 0.0f}}, true},
        {"centre line", {AcfTank{0, 0.5f, 0.01f, 0, 0}, AcfTank{1, 0.5f, -0.04f, 0, 0}}, true},
        {"none", {}, true},
        {"wing tanks", {AcfTank{0, 0.2f, -1.0f, 0, 0}, AcfTank{1, 0.6f, 1.0f, 0, 0}}, false},
    };
    for (const Case& c : cases) {
        AcfAircraft a = test::simple_aircraft();
        a.tanks = c.tanks;
        const FlightModel m(a, {}, {});
        const float x = std::clamp(0.18f * m.span_m, 1.5f, 14.0f);
        ASSERT_EQ(m.tanks.size(), c.replaced ? 2u : c.tanks.size()) << c.what;
        if (c.replaced) {
            EXPECT_FLOAT_EQ(m.tanks[0].position.x, -x) << c.what;
            EXPECT_FLOAT_EQ(m.tanks[1].position.x, x) << c.what;
            EXPECT_FLOAT_EQ(m.tanks[1].capacity_kg, 0.5f * m.fuel_capacity_kg) << c.what;
            EXPECT_FLOAT_EQ(m.tanks[1].fuel_kg, 0.375f * m.fuel_capacity_kg) << c.what;
        } else {
            // Shares of the ratio sum 0.8.
            EXPECT_FLOAT_EQ(m.tanks[0].capacity_kg, 0.2f / 0.8f * m.fuel_capacity_kg) << c.what;
            EXPECT_FLOAT_EQ(m.tanks[1].fuel_kg, 0.75f * (0.6f / 0.8f * m.fuel_capacity_kg)) << c.what;
        }
    }
}

TEST(FlightModelNew, EnginePlacement) {
    // Twelve engines in the file: eight records.
    AcfAircraft many = test::simple_aircraft(EngineKind::Jet, 12);
    EXPECT_EQ(FlightModel(many, {}, {}).engines.size(), 8u);
    EXPECT_EQ(FlightModel(many, {}, {}).engine_count, 12u);

    // Three engines without positions: −a, +a and 0.
    const FlightModel three(test::simple_aircraft(EngineKind::Turboprop, 3), {}, {});
    ASSERT_EQ(three.engines.size(), 3u);
    const float a = std::clamp(0.16f * three.span_m, 1.8f, 18.0f);
    EXPECT_FLOAT_EQ(three.engines[0].position.x, -a);
    EXPECT_FLOAT_EQ(three.engines[1].position.x, a);
    EXPECT_FLOAT_EQ(three.engines[2].position.x, 0.0f);
    EXPECT_FLOAT_EQ(three.engines[2].position.y, -0.35f);
    EXPECT_FLOAT_EQ(three.engines[2].position.z, -1.2f);
    // The record exists (default radius 0.94488 m): its diameter is used.
    EXPECT_NEAR(three.engines[0].prop_diameter_m, 1.88976f, 1e-5f);

    // Four engines: the outer pair sits at 0.32 span.
    const FlightModel four(test::simple_aircraft(EngineKind::Jet, 4), {}, {});
    EXPECT_FLOAT_EQ(four.engines[3].position.x, std::clamp(0.32f * four.span_m, 1.8f, 18.0f));
    // No engine record at all: 1.9 m (2.55 m for a turboprop).
    AcfAircraft none = test::simple_aircraft(EngineKind::Turboprop, 2);
    none.engines.clear();
    EXPECT_FLOAT_EQ(FlightModel(none, {}, {}).engines[1].prop_diameter_m, 2.55f);
    none.engine_kind = EngineKind::Piston;
    EXPECT_FLOAT_EQ(FlightModel(none, {}, {}).engines[1].prop_diameter_m, 1.9f);
}

TEST(FlightModelNew, SegmentGeometryAndAirfoilFallbacks) {
    AcfAircraft a = test::simple_aircraft();
    // A segment with element count 0 yields one element at mid-span.
    AcfWingSegment zero = a.wings[1];
    zero.index = 13;
    zero.element_count = 0;
    zero.incidence.clear();
    zero.incidence0 = 2.5f;
    zero.root_airfoil = "missing_root.afl";
    zero.tip_airfoil = "missing_tip.afl";
    a.wings = {zero};
    const FlightModel m(a, {}, {});
    ASSERT_EQ(m.wing_elements.size(), 1u);
    const WingElement& e = m.wing_elements[0];
    EXPECT_FLOAT_EQ(e.span_fraction, 0.5f);
    EXPECT_FLOAT_EQ(e.incidence_deg, 2.5f);
    EXPECT_NEAR(e.position.x, 0.5f + 2.5f * std::cos(2.0f * 0.017453292f), 1e-5f);
    // A missing root becomes the built-in polar; a missing tip falls back to
    // the root, not to a second built-in table.
    ASSERT_EQ(m.airfoils.size(), 1u);
    EXPECT_EQ(m.airfoils[0].name, "default_symmetric");
    EXPECT_EQ(e.tip_airfoil, e.root_airfoil);

    // Degenerate geometry: zero span direction, no crash.
    AcfWingSegment flat = zero;
    flat.semi_length_m = 0.0f;
    flat.right_mult = 0.0f;
    flat.dihedral = 0.0f;
    a.wings = {flat};
    const FlightModel d(a, {}, {});
    EXPECT_FLOAT_EQ(d.wing_elements[0].area_m2, 0.01f);
    EXPECT_FLOAT_EQ(d.wing_elements[0].chord_m, std::max(flat.root_chord_m + (flat.tip_chord_m - flat.root_chord_m) * 0.5f, 0.1f));
}

TEST(FlightModelNew, AirfoilCacheReadsEachNameOnce) {
    std::vector<AirfoilTable> tables;
    AirfoilCache cache(CORVANE_DEMO_DIR, test::demo_trainer_dir(), tables);
    EXPECT_EQ(cache.index_of("CRV_trainer_tail.afl"), 0u);
    EXPECT_EQ(cache.index_of("nope.afl"), 1u);
    EXPECT_EQ(cache.index_of("CRV_trainer_tail.afl"), 0u);
    EXPECT_EQ(cache.index_of("nope.afl"), 1u);
    EXPECT_EQ(cache.index_of("other_missing.afl"), 2u);
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables[0].name, "CRV_trainer_tail");
    EXPECT_EQ(tables[1].name, "default_symmetric");
}

TEST(FlightModelNew, FeedingTanks) {
    std::vector<FuelTank> tanks(4);
    const float xs[] = {-2.0f, 0.1f, -0.1f, 2.0f};
    for (std::size_t i = 0; i < 4; ++i) {
        tanks[i].position.x = xs[i];
        tanks[i].fuel_kg = 10.0f;
    }
    tanks[3].fuel_kg = 0.0005f;  // empty
    using V = std::vector<std::size_t>;
    EXPECT_EQ(feeding_tanks(tanks, 0), V{});
    EXPECT_EQ(feeding_tanks(tanks, 1), (V{0, 1, 2}));
    EXPECT_EQ(feeding_tanks(tanks, 2), (V{0, 1, 2}));
    EXPECT_EQ(feeding_tanks(tanks, 3), (V{1, 2}));
    EXPECT_EQ(feeding_tanks(tanks, 4), V{});
}

TEST(RecorderRing, KeepsNewestFramesOldestFirst) {
    // 3601 frames at 60 a second: the first falls out of the 60 s window.
    RecorderRing ring;
    for (int i = 0; i < 3601; ++i) {
        RecorderFrame f;
        f.ias_kt = static_cast<float>(i);
        f.time_s = i / 60.0;
        ring.push(f);
    }
    ASSERT_EQ(ring.size(), 3600u);
    EXPECT_FLOAT_EQ(ring.front().ias_kt, 1.0f);
    EXPECT_FLOAT_EQ(ring.back().ias_kt, 3600.0f);
    EXPECT_FLOAT_EQ(ring[1799].ias_kt, 1800.0f);
    EXPECT_NEAR(ring.span_s(), 3599.0 / 60.0, 1e-9);
    EXPECT_EQ(ring.index_at(30.0), 1800u);
    EXPECT_EQ(ring.index_at(0.0), 0u);
    EXPECT_EQ(ring.index_at(1e9), 3599u);
}
