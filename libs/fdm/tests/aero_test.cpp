// Blade elements and airframe aerodynamics.
#include "aero_internal.hpp"
#include "propulsion_internal.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "fdm_fixtures.hpp"

using namespace corvane;

namespace {

// A polar with lift 0.1 per degree, constant drag and moment.
AirfoilTable linear_polar(float drag = 0.02f, float moment = 0.0f) {
    AirfoilTable t;
    t.name = "linear";
    // Two rows are enough: 36 units of lift over 360° give 0.1 per degree with no stall, so 5°
    // reads 0.5 and a test can turn a measured lift straight back into an angle.
    t.rows = {{-180.0f, -18.0f, drag, moment}, {180.0f, 18.0f, drag, moment}};
    return t;
}

// The 2 m² area enters the expected forces through dynamic_pressure, and the 1.5 m chord enters
// the expected airfoil moment. Fields not set here keep their defaults, so incidence and control
// flags are added by the test that needs them.
WingElement element(Vec3 position, Vec3 normal) {
    WingElement e;
    e.position = position;
    e.normal = normal;
    e.area_m2 = 2.0f;
    e.chord_m = 1.5f;
    return e;
}

// A model with one element over `polar`, at sea-level air, far above the
// ground unless told otherwise.
FlightModel one_element(const WingElement& e, const AirfoilTable& polar, bool unpowered = true) {
    AcfAircraft acf = test::simple_aircraft();
    acf.unpowered = unpowered;
    FlightModel m(acf, {}, {});
    // Replaces whatever the constructor set up with a single element and a single polar. The lift
    // line is derived from the same polar and must be replaced along with it, or the flap lift
    // would be worked out from another section's slope.
    m.wing_elements = {e};
    m.airfoils = {polar};
    m.airfoil_lift_lines = {airfoil_lift_line(polar)};
    m.position = {0.0f, 0.0f, 0.0f};
    // With the model at height 0 this puts the ground 1000 m below, which is why the tests pass
    // 1000 to ground_effect_factor when they work out the expected values.
    m.ground_height = -1000.0f;
    m.on_ground = false;
    return m;
}

struct ElementResult {
    SubStep sub;
    float lift_n = 0.0f;  // magnitude of the lift vector
    float drag_n = 0.0f;
    std::size_t vectors = 0;
};

ElementResult run_elements(FlightModel& m, const ControlInputs& c = {}) {
    // Cleared first so that a second run on the same model counts its own vectors only. The sums
    // below add lengths and lose the sign, so the tests compare with absolute values and look at
    // the body force when the direction matters.
    m.force_vectors.clear();
    ElementResult r;
    r.sub = test::sub_step_for(m, c, 1.0f / 240.0f, true);
    aero_blade_elements(m, r.sub, c);
    r.vectors = m.force_vectors.size();
    for (const ForceVector& f : m.force_vectors) {
        (f.kind == ForceVector::Lift ? r.lift_n : r.drag_n) += length(f.vector);
    }
    return r;
}

// Already multiplied by the area of the first element, so the result is a force: dividing a lift
// by it gives the lift coefficient directly. Density is read at the model's height, so the
// position must be set before the call.
float dynamic_pressure(const FlightModel& m, float speed) {
    return 0.5f * isa_atmosphere(m.position.y).density_kgm3 * speed * speed * m.wing_elements[0].area_m2;
}

}  // namespace

TEST(BladeElements, TooSlowAddsNothing) {
    FlightModel m = one_element(element({0, 0, 0}, {0, 1, 0}), linear_polar());
    // The two speeds bracket the cut-off: a squared speed of 0.04 must leave the sums and the
    // vector list untouched, and 0.0625 must produce two vectors.
    m.velocity = {0.0f, 0.0f, -0.2f};  // q² = 0.04
    const ElementResult r = run_elements(m);
    EXPECT_EQ(r.sub.force_body_n, Vec3{});
    EXPECT_EQ(r.sub.moment_body_nm, Vec3{});
    EXPECT_EQ(r.vectors, 0u);
    m.velocity = {0.0f, 0.0f, -0.25f};  // q² = 0.0625
    EXPECT_EQ(run_elements(m).vectors, 2u);
}

TEST(BladeElements, FlowFromBehindUsesMinimumChordwiseSpeed) {
    FlightModel m = one_element(element({0, 0, 0}, {0, 1, 0}), AirfoilTable::default_symmetric());
    m.velocity = {0.0f, -1.0f, 10.0f};  // f = −1, e = −10
    const ElementResult r = run_elements(m);
    // Forward is −z, so this element flies backwards. The chordwise part is held at 0.1 while the
    // normal part stays 1, but the pressure still uses the full speed, √(10² + 1²). The
    // compressibility factor is left out of the expected lift because at this speed it adds only
    // about 0.03 %, inside the 0.1 % tolerance.
    const float alpha = std::atan2(1.0f, 0.1f) * 57.29578f;  // 84.3°, not 174.3°
    const float g = ground_effect_factor(1000.0f, m.span_m);
    const float expected = (1.0f + 0.16f * (1.0f - g)) * m.airfoils[0].coefficients(alpha).lift *
                           dynamic_pressure(m, std::sqrt(101.0f));
    EXPECT_NEAR(r.lift_n, std::fabs(expected), 1e-3f * std::fabs(expected));
}

TEST(BladeElements, ControlDeflections) {
    struct Case {
        const char* what;
        Vec3 normal;
        WingElement flags;
        ControlInputs in;
        float alpha_deg;  // expected angle of attack at zero geometric angle
    };
    // Each element carries one control flag, so each case shows the effect of one surface alone.
    // Half roll raises the angle of the left aileron by 7°, a quarter yoke with a quarter trim
    // lowers the elevator's by 8°, and half flap adds 6°. The rudder's 9° changes sign with the
    // fin's normal, so that the force points the same way in both cases.
    WingElement ail, elev, rud, flap;
    ail.aileron = true;
    ail.side = -1.0f;
    elev.elevator = true;
    rud.rudder = true;
    flap.flap = true;
    ControlInputs roll, pitch, yaw, flaps;
    roll.yoke_roll = 0.5f;
    pitch.yoke_pitch = 0.25f;
    pitch.elevator_trim = 0.25f;
    yaw.yoke_heading = 0.5f;
    flaps.flap_request = 0.5f;
    const Case cases[] = {
        {"left aileron", {0, 1, 0}, ail, roll, 7.0f},
        {"elevator with trim", {0, 1, 0}, elev, pitch, -8.0f},
        {"fin, normal right", {1, 0, 0}, rud, yaw, -9.0f},
        {"fin, normal left", {-1, 0, 0}, rud, yaw, 9.0f},
        {"flap", {0, 1, 0}, flap, flaps, 6.0f},
    };
    for (const Case& c : cases) {
        // Starts from the flagged element and then fills in the geometry. The position is zero and
        // the motion is straight ahead, so the angle of attack comes from the control deflection
        // alone.
        WingElement e = c.flags;
        e.position = {};
        e.normal = c.normal;
        e.area_m2 = 2.0f;
        FlightModel m = one_element(e, linear_polar(0.0f));
        m.velocity = {0.0f, 0.0f, -50.0f};
        const ElementResult r = run_elements(m, c.in);
        const float g = ground_effect_factor(1000.0f, m.span_m);
        // Undoes the two factors on the lift to get back to the polar's coefficient: the ground
        // effect, and the compressibility factor 1 / √(1 − (0.85 M)²). At 50 m/s the latter is
        // about 1.008, which would exceed the tolerance if it were left in.
        const float cl = r.lift_n / dynamic_pressure(m, 50.0f) / (1.0f + 0.16f * (1.0f - g)) /
                         (1.0f / std::sqrt(1.0f - std::pow(0.85f * 50.0f / 340.294f, 2.0f)));
        EXPECT_NEAR(cl, std::fabs(0.1f * c.alpha_deg), 1e-3f) << c.what;
        if (c.flags.rudder) {
            // Right rudder pushes the tail left with either normal.
            EXPECT_LT(r.sub.force_body_n.x, 0.0f) << c.what;
        }
        if (c.flags.flap) {
            // The polar has no drag here, so all of it comes from the flap: 0.05 × 0.5 = 0.025
            // before the ground effect. Drag is not divided by the compressibility factor, which
            // acts on lift only.
            EXPECT_NEAR(r.drag_n / dynamic_pressure(m, 50.0f), 0.05f * 0.5f * (1.0f - 0.24f * (1.0f - g)), 1e-4f);
        }
    }
}

// Half flaps on the built-in symmetric polar (straight at 2π per radian up
// to 1.3, then a stall): while the deflected angle stays on the straight
// part the flapped element lifts as the polar read there; past the polar's
// bend it lifts as the plain section plus the flap's 6° of lift, so the
// flaps raise the most it lifts instead of stalling it 6° early.
TEST(BladeElements, FlapsAddCamberUpToThePlainSectionsStall) {
    WingElement e = element({0, 0, 0}, {0, 1, 0});
    e.flap = true;
    FlightModel m = one_element(e, AirfoilTable::default_symmetric());
    ControlInputs half;
    half.flap_request = 0.5f;
    const float g = ground_effect_factor(1000.0f, m.span_m);
    // The slope is 2π per radian, or about 0.11 per degree, so 1.3 is reached near 11.9°. With 6°
    // of flap, 3° and −8° stay on the straight part, while 9° becomes 15° and takes the other
    // rule, with about 0.66 of added lift.
    const float per_deg = airfoil_lift_line(m.airfoils[0]).per_deg;
    const struct {
        float plain_deg, cl;
    } cases[] = {
        {3.0f, m.airfoils[0].coefficients(9.0f).lift},                     // the polar read at 9°
        {-8.0f, m.airfoils[0].coefficients(-2.0f).lift},                   // and at −2°
        {9.0f, m.airfoils[0].coefficients(9.0f).lift + 6.0f * per_deg},    // 15° is past the bend
        {12.0f, m.airfoils[0].coefficients(12.0f).lift + 6.0f * per_deg},  // 18° is past the stall
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain_deg);
        const float a = c.plain_deg * kRadiansPerDegree;
        // Tilts the motion below the nose by the wanted angle and keeps the speed at 50 m/s, so
        // the same pressure and compressibility factor hold for all cases.
        m.velocity = {0.0f, -50.0f * std::sin(a), -50.0f * std::cos(a)};
        const ElementResult r = run_elements(m, half);
        const float cl = r.lift_n / dynamic_pressure(m, 50.0f) / (1.0f + 0.16f * (1.0f - g)) /
                         (1.0f / std::sqrt(1.0f - std::pow(0.85f * 50.0f / 340.294f, 2.0f)));
        EXPECT_NEAR(cl, std::fabs(c.cl), 2e-3f);
    }
}

TEST(BladeElements, DownwashAndPitchingMoment) {
    WingElement tail = element({0.0f, 0.0f, 3.0f}, {0, 1, 0});
    tail.elevator = true;
    FlightModel powered = one_element(tail, linear_polar(0.02f, 0.1f), false);
    // The velocity points straight ahead, so the tail itself meets the air at 0°. Any lift on it
    // must therefore come from the downwash, and the copy made below differs only in being
    // unpowered.
    powered.aoa_deg = 10.0f;
    powered.velocity = {0.0f, 0.0f, -50.0f};
    FlightModel glider = powered;
    glider.unpowered = true;
    const ElementResult p = run_elements(powered);
    const ElementResult g = run_elements(glider);
    // The powered aircraft's tail sees ε = 0.95 × 2 / (AR π) × 57.3 × 0.35.
    const float eps = 0.95f * 2.0f / (powered.aspect_ratio * 3.14159265f) * 57.29578f * 0.35f;
    const float q = dynamic_pressure(glider, 50.0f);
    const float near = 1.0f - ground_effect_factor(1000.0f, powered.span_m);
    const float pf = 1.0f / std::sqrt(1.0f - std::pow(0.85f * 50.0f / 340.294f, 2.0f));
    EXPECT_LT(p.sub.force_body_n.y, 0.0f);
    EXPECT_NEAR(p.lift_n, 0.1f * eps * q * (1.0f + 0.16f * near) * pf, 1e-3f * p.lift_n);
    // The unpowered copy gets no downwash. Its tail has no lift at all, which leaves a clean base
    // for checking the moment below.
    EXPECT_EQ(g.lift_n, 0.0f);
    // The airfoil moment acts on the horizontal tail: c_m Q c on top of r × F.
    const Vec3 rf = cross(tail.position, g.sub.force_body_n);
    // The offset part r × F is taken away first, leaving the airfoil's own moment. q already
    // contains the area, so coefficient × q × chord is complete.
    EXPECT_NEAR(g.sub.moment_body_nm.x - rf.x, 0.1f * q * tail.chord_m, 1e-2f);

    // A fin gets neither downwash nor airfoil moment.
    WingElement fin = element({0.0f, 1.0f, 3.0f}, {1, 0, 0});
    // The elevator flag is set on purpose: the sideways normal, not a missing flag, must be what
    // keeps downwash and airfoil moment away.
    fin.elevator = true;
    FlightModel f = one_element(fin, linear_polar(0.02f, 0.1f), false);
    f.aoa_deg = 10.0f;
    f.velocity = {0.0f, 0.0f, -50.0f};
    const ElementResult fr = run_elements(f);
    EXPECT_NEAR(fr.sub.force_body_n.x, 0.0f, 1e-3f);
    const Vec3 frf = cross(fin.position, fr.sub.force_body_n);
    EXPECT_NEAR(fr.sub.moment_body_nm.x, frf.x, 1e-3f);
}

TEST(BladeElements, GroundEffect) {
    // The expected values fit x² / (1 + x²) with x = 16 × height / span. At 1 m on a 10 m span x
    // is 1.6, giving 2.56 / 3.56 ≈ 0.719. Very low heights share one value, and very large ones
    // stop at x = 32, or two spans, giving 1024 / 1025.
    EXPECT_NEAR(ground_effect_factor(1.0f, 10.0f), 0.719f, 5e-4f);
    EXPECT_NEAR(ground_effect_factor(0.0f, 10.0f), ground_effect_factor(0.2f, 10.0f), 1e-7f);
    EXPECT_NEAR(ground_effect_factor(1.0e6f, 10.0f), 1024.0f / 1025.0f, 1e-6f);

    WingElement wing = element({0, 0, 0}, {0, 1, 0});
    // The incidence gives the element lift in level motion; without it both lifts would be zero
    // and their ratio undefined.
    wing.incidence_deg = 5.0f;
    FlightModel far = one_element(wing, linear_polar(0.02f));
    far.velocity = {0.0f, 0.0f, -50.0f};
    far.span_m = 10.0f;
    FlightModel near = far;
    near.ground_height = far.position.y - 1.0f;
    const ElementResult rf = run_elements(far);
    const ElementResult rn = run_elements(near);
    // 1 m above the ground on a 10 m span: lift +4.5 %, drag −6.7 %.
    EXPECT_NEAR(rn.lift_n / rf.lift_n, 1.045f, 1e-3f);
    EXPECT_NEAR(rn.drag_n / rf.drag_n, 0.933f, 1e-3f);

    // The element's own height counts, not the CG's: rolled right wing down,
    // an element 24 m out on the right lies 1 m above the ground while the
    // CG, 25 m up, is out of the ground effect of a 10 m span.
    wing.position = {24.0f, 0.0f, 0.0f};
    FlightModel rolled_far = one_element(wing, linear_polar(0.02f));
    rolled_far.velocity = {0.0f, 0.0f, -50.0f};
    rolled_far.span_m = 10.0f;
    // A quarter turn about z carries body right to world down, so the element hangs 24 m below the
    // CG and 25 − 24 = 1 m above the ground. Using the CG's 25 m, which is 2.5 spans, would give a
    // ratio near 1.
    rolled_far.orientation = quat_about_z(-0.5f * 3.14159265f);
    FlightModel rolled_near = rolled_far;
    rolled_near.ground_height = rolled_far.position.y - 25.0f;
    EXPECT_NEAR(run_elements(rolled_near).lift_n / run_elements(rolled_far).lift_n, 1.045f, 1e-3f);
}

TEST(BladeElements, Compressibility) {
    struct Case {
        float mach;
        bool afterburner;
        // p_factor multiplies the lift and is held at 1.18. At M 0.9 the square-root formula alone
        // would give about 1.55, and at M 2 its root would be of a negative number, so the limit
        // must also cover that case. The afterburner row differs from the first only in having no
        // drag rise.
        float p_factor, drag_rise;
    };
    const Case cases[] = {
        {0.9f, false, 1.18f, 0.028224f},
        {0.9f, true, 1.18f, 0.0f},
        {0.5f, false, 1.0f / std::sqrt(1.0f - 0.425f * 0.425f), 0.0f},
        {2.0f, false, 1.18f, 0.12f},
    };
    for (const Case& c : cases) {
        WingElement wing = element({0, 0, 0}, {0, 1, 0});
        wing.incidence_deg = 2.0f;
        FlightModel m = one_element(wing, linear_polar(0.01f));
        m.afterburner = c.afterburner;
        const float a = isa_atmosphere(0.0f).speed_of_sound_mps;
        const float v = c.mach * a;
        m.velocity = {0.0f, 0.0f, -v};
        const ElementResult r = run_elements(m);
        const float g = ground_effect_factor(1000.0f, m.span_m);
        const float q = dynamic_pressure(m, v);
        EXPECT_NEAR(r.lift_n / (q * 0.2f * (1.0f + 0.16f * (1.0f - g))), c.p_factor, 1e-3f) << c.mach;
        // The 2° incidence makes the lift coefficient 0.2 in the check above. Here the polar's
        // constant 0.01 is subtracted, so what remains is the drag rise alone.
        EXPECT_NEAR(r.drag_n / (q * (1.0f - 0.24f * (1.0f - g))) - 0.01f, c.drag_rise, 1e-4f) << c.mach;
    }
}

TEST(Airframe, FlapJamAndOverspeed) {
    struct Case {
        float kt_above_vfe;
        float flap;
        bool on_ground;
        bool jams;
    };
    // Only the first row jams. Each of the others changes one condition: less flap, less excess
    // speed, or being on the ground, and any one of these is enough to prevent it.
    const Case cases[] = {
        {20.0f, 0.3f, false, true}, {20.0f, 0.2f, false, false}, {17.0f, 0.3f, false, false},
        {20.0f, 0.3f, true, false},
    };
    for (const Case& c : cases) {
        // A new model for each case, so that a jam set by the first row cannot carry over into the
        // next.
        FlightModel m(test::simple_aircraft(), {}, {});
        m.position = {0.0f, 0.0f, 0.0f};
        m.on_ground = c.on_ground;
        m.velocity = {0.0f, 0.0f, -(m.vfe_kt + c.kt_above_vfe) / 1.943844f};
        ControlInputs in;
        in.flap_request = c.flap;
        SubStep s = test::sub_step_for(m, in);
        aero_airframe(m, s, in);
        EXPECT_EQ(m.flaps_jammed, c.jams) << c.kt_above_vfe << " " << c.flap;
        EXPECT_FALSE(m.overspeed);
    }
    FlightModel m(test::simple_aircraft(), {}, {});
    m.position = {0.0f, 0.0f, 0.0f};
    m.on_ground = false;
    m.velocity = {0.0f, 0.0f, -(m.vne_kt + 1.0f) / 1.943844f};
    ControlInputs in;
    SubStep s = test::sub_step_for(m, in);
    aero_airframe(m, s, in);
    EXPECT_TRUE(m.overspeed);
    // The same speed on the ground must clear the flag, so it follows the present state and does
    // not latch. The sub-step is built again because the model has changed.
    m.on_ground = true;
    s = test::sub_step_for(m, in);
    aero_airframe(m, s, in);
    EXPECT_FALSE(m.overspeed);
}

TEST(Airframe, Spoilers) {
    struct Case {
        const char* what;
        bool armed, on_ground, deployed_before;
        float throttle, speedbrake;
        bool deployed_after;
        float brake;  // effective speedbrake in the drag
    };
    // The throttle has a band in which the previous state is kept: 0.1 deploys, 0.4 retracts, and
    // 0.2 leaves the spoilers as they were. Being airborne retracts them even when armed and at
    // idle. While they are out the drag uses a full speedbrake; otherwise it uses the pilot's own
    // setting.
    const Case cases[] = {
        {"armed touchdown deploys", true, true, false, 0.1f, 0.0f, true, 1.0f},
        {"throttle up retracts", true, true, true, 0.4f, 0.2f, false, 0.2f},
        {"between stays deployed", false, true, true, 0.2f, 0.0f, true, 1.0f},
        {"between stays retracted", false, true, false, 0.2f, 0.3f, false, 0.3f},
        {"airborne retracts", true, false, true, 0.0f, 0.5f, false, 0.5f},
    };
    for (const Case& c : cases) {
        FlightModel m(test::simple_aircraft(), {}, {});
        m.position = {0.0f, 0.0f, 0.0f};
        m.auto_spoilers_armed = c.armed;
        m.on_ground = c.on_ground;
        m.spoilers_deployed = c.deployed_before;
        m.velocity = {0.0f, 0.0f, -30.0f};
        ControlInputs in;
        in.throttle = c.throttle;
        in.speedbrake = c.speedbrake;
        SubStep s = test::sub_step_for(m, in);
        aero_airframe(m, s, in);
        EXPECT_EQ(m.spoilers_deployed, c.deployed_after) << c.what;
        // Drag along z: (C_s + C_base) A q0 aw v_z with the fixture's fixed gear.
        const float size = std::pow(std::clamp(m.dry_mass_kg / 900.0f, 0.5f, 45.0f), 0.67f);
        // Deployed spoilers give 1.8 + 0.65 = 2.45, and a 0.2 speedbrake gives 1.01. The force is
        // positive along z because the aircraft moves towards −z.
        const float coeff = 1.8f * c.brake + 0.65f;
        EXPECT_NEAR(s.force_body_n.z, coeff * size * 0.5f * 1.225f * 30.0f * 30.0f, 0.5f) << c.what;
    }
}

TEST(Airframe, LoadingCgOffsetAddsToTheFuelsShiftAndPitchesWithLift) {
    // A quarter-full aircraft: the fuel's shift is 0.07 m aft; the loading
    // moves the CG 12 inches either way. A lift force of 10 kN pitches the
    // nose up about the aft CG and down about the forward one.
    float pitch_moment[2] = {};
    const float offsets_m[2] = {-FlightModel::kMaxCgOffsetM, FlightModel::kMaxCgOffsetM};
    for (int i = 0; i < 2; ++i) {
        FlightModel m(test::simple_aircraft(), {}, {});
        m.position = {0.0f, 0.0f, 0.0f};
        m.fuel_kg = 0.25f * m.fuel_capacity_kg;
        m.cg_offset_m = offsets_m[i];
        ControlInputs in;
        SubStep s = test::sub_step_for(m, in);
        // Stands in for the lift of the blade elements. aero_airframe reads the force already
        // summed in the sub-step to form the CG moment, so it has to run after the forces are
        // added.
        s.force_body_n = {0.0f, 10000.0f, 0.0f};
        aero_airframe(m, s, in);
        EXPECT_NEAR(m.cg_shift_m, 0.07f + offsets_m[i], 1e-5f);
        pitch_moment[i] = s.moment_body_nm.x;
    }
    // Comparing the two runs cancels the moment they have in common. With 12 inches as 0.3048 m
    // this is 0.15 × 0.6096 × 10000 ≈ 914 N m.
    EXPECT_NEAR(pitch_moment[1] - pitch_moment[0], 0.15f * 2.0f * FlightModel::kMaxCgOffsetM * 10000.0f, 0.5f);
}

TEST(Airframe, DampingStallMachTuckAndFlyByWire) {
    // Rate damping at rest: d = 0.25.
    FlightModel m(test::simple_aircraft(), {}, {});
    m.position = {0.0f, 0.0f, 0.0f};
    m.tanks.clear();
    m.fuel_kg = 0.5f * m.fuel_capacity_kg;
    m.angular_rate = {0.1f, 0.2f, 0.3f};
    ControlInputs in;
    SubStep s = test::sub_step_for(m, in);
    aero_airframe(m, s, in);
    // Moments scale with mass relative to 1050 kg, within limits. For the first axis this gives
    // −1400 × 0.25 × 0.1 = −35 N m times k, and the same k scales the stall moments below.
    const float k = std::clamp(m.mass_kg / 1050.0f, 0.5f, 250.0f);
    EXPECT_NEAR(s.moment_body_nm.x, -1400.0f * k * 0.25f * 0.1f, 1e-2f);
    EXPECT_NEAR(s.moment_body_nm.y, -1600.0f * k * 0.25f * 0.2f, 1e-2f);
    EXPECT_NEAR(s.moment_body_nm.z, -1200.0f * k * 0.25f * 0.3f, 1e-2f);

    // Stall at 20° in the air at t = 0: wing drop to the right and nose down.
    m.angular_rate = {};
    m.on_ground = false;
    m.aoa_deg = 20.0f;
    m.slip_deg = 0.0f;
    m.velocity = {0.0f, 0.0f, -30.0f};
    s = test::sub_step_for(m, in);
    aero_airframe(m, s, in);
    const float st = 0.35f;
    EXPECT_NEAR(s.moment_body_nm.z, (280.0f + 540.0f) * st * k, 0.05f);
    EXPECT_NEAR(s.moment_body_nm.x, -320.0f * st * k, 0.05f);

    // Mach tuck of a jet at M 0.9, t = 0.
    FlightModel j(test::simple_aircraft(EngineKind::Jet, 2), {}, {});
    j.position = {0.0f, 0.0f, 0.0f};
    j.tanks.clear();
    j.fuel_kg = 0.5f * j.fuel_capacity_kg;
    j.on_ground = false;
    // Both limits are raised well above M 0.9, about 595 kt at sea level, so that the aircraft is
    // not in overspeed while the tuck is measured.
    j.vne_kt = 2000.0f;
    j.mmo = 2.0f;
    const float a = isa_atmosphere(0.0f).speed_of_sound_mps;
    j.velocity = {0.0f, 0.0f, -0.9f * a};
    s = test::sub_step_for(j, in);
    aero_airframe(j, s, in);
    const float size = std::pow(std::clamp(j.dry_mass_kg / 900.0f, 0.5f, 45.0f), 0.67f);
    // The tuck grows linearly from M 0.82 over a width of 0.12, so M 0.9 gives two thirds of it.
    // The moment is large, hence the comparison as a ratio.
    const float g = (0.9f - 0.82f) / 0.12f;
    const float aw = 0.9f * a;
    EXPECT_NEAR(s.moment_body_nm.x / (-0.5f * 1.225f * aw * aw * size * 14.0f * g), 1.0f, 1e-3f);

    // Fly-by-wire of an afterburning aircraft at 50 m/s holds 12° × p.
    FlightModel f(test::simple_aircraft(EngineKind::Jet, 1), {}, {});
    f.afterburner = true;
    f.position = {0.0f, 0.0f, 0.0f};
    f.tanks.clear();
    f.fuel_kg = 0.5f * f.fuel_capacity_kg;
    f.on_ground = false;
    in.yoke_pitch = 0.5f;
    for (float alpha_deg : {4.0f, 6.0f, 8.0f}) {
        const float al = alpha_deg * 0.017453292f;
        // Only the direction of the velocity sets the angle here; aoa_deg is left alone, so the
        // hold must work from the motion itself.
        f.velocity = {0.0f, -50.0f * std::sin(al), -50.0f * std::cos(al)};
        s = test::sub_step_for(f, in);
        aero_airframe(f, s, in);
        // Half yoke asks for 6°. At 4° the moment is nose up, at 6° it is zero and at 8° it is
        // nose down. The tolerance is scaled by the gain and not by the expected value, which is
        // zero in the middle case.
        const float expected = 48.0f * f.inertia.x * (6.0f - alpha_deg) * 0.017453292f;
        EXPECT_NEAR(s.moment_body_nm.x, expected, 1e-3f * 48.0f * f.inertia.x) << alpha_deg;
    }
}

// No combination of speed, density, attitude, aircraft kind and control
// extremes puts a NaN or an infinity into the force and moment sums.
TEST(AeroAndPropulsion, FiniteOverInputRanges) {
    const EngineKind kinds[] = {EngineKind::Piston, EngineKind::Turboprop, EngineKind::Jet, EngineKind::Rocket,
                                EngineKind::Electric};
    const float speeds[] = {0.0f, 0.1f, 15.0f, 60.0f, 250.0f, 700.0f, 2000.0f};
    const float altitudes[] = {-1000.0f, 0.0f, 11000.0f, 30000.0f, 200000.0f};
    const Quat attitudes[] = {{0, 0, 0, 1}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0.5f, 0.5f, 0.5f, 0.5f}};
    // Directions and attitudes all have unit length, so the speed in the table is the real speed
    // and the rotations do not stretch vectors.
    const Vec3 directions[] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0.6f, 0.0f, -0.8f}};
    const float controls[] = {-1.0f, 0.0f, 1.0f};
    int checked = 0;
    for (EngineKind kind : kinds) {
        for (int variant = 0; variant < 4; ++variant) {
            // The variants combine one or four engines with one special feature each, and variant
            // 0 has a maximum thrust of zero, which would expose a division by it.
            AcfAircraft acf = test::simple_aircraft(kind, variant % 2 == 0 ? 1 : 4);
            acf.afterburner = variant == 1;
            acf.vectored_thrust = variant == 2;
            acf.unpowered = variant == 3 && kind == EngineKind::Piston;
            acf.prop_type_3_or_5 = variant == 3 && kind == EngineKind::Electric;
            acf.gear_retractable = variant >= 2;
            acf.max_thrust = variant == 0 ? 0.0f : 30000.0f;
            // One model per aircraft: its engine and fuel state carries over
            // from case to case, which widens the sweep.
            FlightModel m(acf, CORVANE_DEMO_DIR, test::demo_trainer_dir());
            m.ground_height = 0.0f;
            for (float alt : altitudes) {
                for (float speed : speeds) {
                    for (const Quat& q : attitudes) {
                        for (const Vec3& dir : directions) {
                            for (float ctl : controls) {
                                m.force_vectors.clear();
                                m.position = {0.0f, alt, 0.0f};
                                m.orientation = q;
                                m.velocity = dir * speed;
                                m.on_ground = alt <= 0.0f;
                                // A single value drives rates, angles and controls to their
                                // extremes together, which keeps the sweep at three steps instead
                                // of every combination.
                                m.angular_rate = Vec3{3.5f, -3.5f, 3.5f} * ctl;
                                m.aoa_deg = 90.0f * ctl;
                                m.slip_deg = -30.0f * ctl;
                                m.auto_spoilers_armed = true;
                                m.ice_ratio = ctl > 0.0f ? 1.0f : 0.0f;
                                m.update_air_data(0.0f);
                                ControlInputs in;
                                in.yoke_pitch = ctl;
                                in.yoke_roll = -ctl;
                                in.yoke_heading = ctl;
                                in.throttle = (ctl + 1.0f) / 2.0f;
                                in.mixture = 1.0f;
                                in.flap_request = (1.0f - ctl) / 2.0f;
                                in.speedbrake = (ctl + 1.0f) / 2.0f;
                                in.thrust_vector = (ctl + 1.0f) / 2.0f;
                                in.elevator_trim = 0.5f * ctl;
                                in.reversers = ctl < 0.0f;
                                in.drag_chute = ctl > 0.0f;
                                SubStep s = test::sub_step_for(m, in, 0.05f / 4.0f, true);
                                // Only the 200 km altitude reaches this. It forces exactly zero,
                                // so any division by density or dynamic pressure shows up.
                                if (alt > 100000.0f) s.atmosphere.density_kgm3 = 0.0f;  // zero density
                                // Set before the blade elements run, since they take the sub-step
                                // as input. The airframe then works on the forces they have added,
                                // and propulsion and fuel burn follow.
                                s.propwash_mps = propwash_speed(m, in);
                                aero_blade_elements(m, s, in);
                                aero_airframe(m, s, in);
                                propulsion_step(m, s, in);
                                fuel_burn(m, s);
                                // Fatal on the first failure: the model is kept between cases, so
                                // one bad value could spoil all that follow and hide where it
                                // began.
                                ASSERT_TRUE(is_finite(s.force_body_n) && is_finite(s.moment_body_nm))
                                    << int(kind) << " v" << variant << " alt " << alt << " speed " << speed;
                                ASSERT_TRUE(std::isfinite(m.mass_kg) && std::isfinite(m.engine_rpm) &&
                                            std::isfinite(m.n1_avg_pct) && std::isfinite(m.fuel_kg));
                                for (const ForceVector& fv : m.force_vectors) {
                                    ASSERT_TRUE(is_finite(fv.origin) && is_finite(fv.vector));
                                }
                                ++checked;
                            }
                        }
                    }
                }
            }
        }
    }
    // The product is 42000 cases, so a loop that was cut short or skipped cannot pass unnoticed.
    // It must be changed together with the tables above.
    EXPECT_EQ(checked, 5 * 4 * 5 * 7 * 4 * 5 * 3);
}
