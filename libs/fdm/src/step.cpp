// FlightModel::step: the executive that runs the models in one fixed order.
#include <algorithm>
#include <cmath>

#include "aero_internal.hpp"
#include "corvane/fdm/atmosphere.hpp"
#include "environment_internal.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "ground_contact_internal.hpp"
#include "propulsion_internal.hpp"
#include "substep_internal.hpp"
#include "systems_internal.hpp"
#include "fdm_math.hpp"

namespace corvane {

namespace {

// The step's own copy of the pilot's inputs. Values written straight into
// ControlInputs (not through apply_dataref) may be anything: a value that
// is not finite becomes 0 and every lever is held to its range, so the model
// never sees NaN, infinity or an absurd lever from outside.
ControlInputs screened(const ControlInputs& in) {
    ControlInputs c = in;
    const auto ratio = [](float v) { return std::clamp(finite_or(v, 0.0f), 0.0f, 1.0f); };
    const auto yoke = [](float v) { return std::clamp(finite_or(v, 0.0f), -1.0f, 1.0f); };
    const auto trim = [](float v) { return std::clamp(finite_or(v, 0.0f), -0.5f, 0.5f); };
    c.yoke_pitch = yoke(in.yoke_pitch);
    c.yoke_roll = yoke(in.yoke_roll);
    c.yoke_heading = yoke(in.yoke_heading);
    c.throttle = ratio(in.throttle);
    c.mixture = ratio(in.mixture);
    c.flap_request = ratio(in.flap_request);
    c.speedbrake = ratio(in.speedbrake);
    c.thrust_vector = ratio(in.thrust_vector);
    c.parking_brake = ratio(in.parking_brake);
    c.left_brake = ratio(in.left_brake);
    c.right_brake = ratio(in.right_brake);
    c.elevator_trim = trim(in.elevator_trim);
    c.canopy = ratio(in.canopy);
    c.alt_static_air = ratio(in.alt_static_air);
    c.instrument_brightness = ratio(in.instrument_brightness);
    c.panel_brightness = ratio(in.panel_brightness);
    c.prop_lever = ratio(in.prop_lever);
    c.aileron_trim = trim(in.aileron_trim);
    c.rudder_trim = trim(in.rudder_trim);
    return c;
}

// Inertia of the lightest model the construction can make, about body x,
// y and z: the floor of the step's divisions by inertia.
constexpr Vec3 kMinInertiaKgm2{FlightModel::kInertiaPerKg.x * FlightModel::kMinMassKg,
                               FlightModel::kInertiaPerKg.y * FlightModel::kMinMassKg,
                               FlightModel::kInertiaPerKg.z * FlightModel::kMinMassKg};

// Mass and inertia are public members that anyone may write between two
// steps; every division of the step relies on them being at least those of
// the lightest model.
void hold_mass_and_inertia(FlightModel& m) {
    m.mass_kg = at_least(m.mass_kg, FlightModel::kMinMassKg);
    m.inertia = {at_least(m.inertia.x, kMinInertiaKgm2.x), at_least(m.inertia.y, kMinInertiaKgm2.y),
                 at_least(m.inertia.z, kMinInertiaKgm2.z)};
}

// The hard floor under the CG: half a metre above the terrain, or half the
// CG's height at rest for an aircraft that stands lower (a glider on its
// main wheel). It stops an aircraft that its legs and airframe points did
// not hold; one standing on its gear never reaches it, so the ground's whole
// push goes through the legs, where the load factor counts it.
constexpr float kHardFloorM = 0.5f;
constexpr float kHardFloorOfRestHeight = 0.5f;

float hard_floor_m(const FlightModel& m) {
    return std::clamp(finite_or(kHardFloorOfRestHeight * m.rest_height_m, kHardFloorM), 0.0f, kHardFloorM);
}

void integrate(FlightModel& m, const SubStep& sub) {
    const float h = sub.length_s;
    // Linear motion, semi-implicit: the new velocity moves the position.
    m.velocity += sub.force_world_n * (h / m.mass_kg);
    m.position += m.velocity * h;
    const float floor_y = m.ground_height + hard_floor_m(m);
    if (m.position.y < floor_y) {
        m.position.y = floor_y;
        if (m.velocity.y < 0.0f) m.velocity.y = 0.0f;
    }
    // Angular motion about each body axis, no coupling between the axes.
    const Vec3& inertia = m.inertia;
    const Vec3& M = sub.moment_body_nm;
    constexpr float kMaxRate = FlightModel::kMaxAngularRateRadps;
    Vec3& w = m.angular_rate;
    w.x = std::clamp(w.x + M.x / inertia.x * h, -kMaxRate, kMaxRate);
    w.y = std::clamp(w.y + M.y / inertia.y * h, -kMaxRate, kMaxRate);
    w.z = std::clamp(w.z + M.z / inertia.z * h, -kMaxRate, kMaxRate);
    // q += (h / 2) (q ⊗ (ω, 0)), then back to unit length.
    const Quat& q = m.orientation;
    const Quat dq = q * Quat{w.x, w.y, w.z, 0.0f};
    const float k = h / 2.0f;
    const Quat n{q.x + k * dq.x, q.y + k * dq.y, q.z + k * dq.z, q.w + k * dq.w};
    const float len = length(n);
    m.orientation = Quat{n.x / len, n.y / len, n.z / len, n.w / len};
}

}  // namespace

void set_substep_atmosphere(FlightModel& m, SubStep& sub, float origin_elevation_m) {
    sub.origin_elevation_m = origin_elevation_m;
    sub.atmosphere = isa_atmosphere(m.position.y + origin_elevation_m);
    m.oat_c = sub.atmosphere.temperature_k - kZeroCelsiusK;
    sub.density_ratio = sub.atmosphere.density_kgm3 / kSeaLevelDensityKgm3;
    sub.speed_of_sound_mps = std::max(sub.atmosphere.speed_of_sound_mps, 250.0f);
}

void set_substep_airflow(const FlightModel& m, SubStep& sub, const Vec3& wind_world_mps, float pitch_command) {
    sub.air_velocity_body_mps = rotate_inverse(m.orientation, m.velocity - wind_world_mps);
    sub.airspeed_mps = length(sub.air_velocity_body_mps);
    sub.mach = sub.airspeed_mps / sub.speed_of_sound_mps;
    sub.pitch_command = std::clamp(pitch_command, -1.0f, 1.0f);
}

void aero_and_propulsion(FlightModel& m, SubStep& sub, const ControlInputs& copy) {
    sub.propwash_mps = propwash_speed(m, copy);
    aero_blade_elements(m, sub, copy);
    aero_airframe(m, sub, copy);
    propulsion_step(m, sub, copy);
}

// Order of the work, written once:
//  - the bus comes first: the start sequence, autopilot, icing and anti-ice
//    all ask whether it carries 18 V;
//  - the autopilot reads the previous step's air data and writes only the
//    local input copy, which every later model reads;
//  - within a sub-step the atmosphere and wind come first (every force needs
//    the air-relative velocity); the propwash before the blade elements that
//    feel it; the engines after the airframe (the airframe reads the
//    previous sub-step's fuel and CG); the world force before the contact,
//    which adds to it; brake cooling after the contact heated the brakes;
//  - pushback after the sub-steps overrides the integrated velocity;
//  - the air data before publication and the recorder, which show them.
void FlightModel::step(float dt_s, const ControlInputs& inputs, float origin_elevation_m, DatarefMap& store) {
    // Step length: a NaN or too short step counts as the shortest one.
    const float dt = std::isnan(dt_s) ? kMinStepS : std::clamp(dt_s, kMinStepS, kMaxStepS);
    // Sub-steps: at least kSubSteps, and none longer than kMaxSubStepS (the
    // small allowance keeps a 60 Hz step at four).
    const int sub_steps = std::max(kSubSteps, static_cast<int>(std::ceil(dt / kMaxSubStepS - 1e-3f)));
    const float h = dt / static_cast<float>(sub_steps);
    if (!std::isfinite(origin_elevation_m)) origin_elevation_m = 0.0f;
    screen_outside_values();
    hold_mass_and_inertia(*this);
    touchdown_vs_fpm.reset();

    // Bus, start sequence and hydraulics, from the pilot's throttle.
    ControlInputs copy = screened(inputs);
    electrical_bus(*this);
    engine_start_sequence(*this, dt, copy.throttle, copy.mixture);

    // Autopilot and autothrottle, on the copy only.
    autopilot_step(*this, copy, dt, origin_elevation_m);

    // Flap jam: jammed flaps hold where they were.
    if (flaps_jammed) {
        copy.flap_request = flap_hold;
    } else {
        flap_hold = copy.flap_request;
    }

    // Gear travel, 4 s end to end, toward the handle, in the air or afloat.
    // On the ground the gear stays where it is: the weight on the wheels
    // keeps a lowered gear down, and one that landed up cannot come down
    // through the ground under the belly.
    float gear_target = copy.gear_down || !gear_retractable ? 1.0f : 0.0f;
    if (gear_retractable && on_ground) gear_target = std::clamp(gear_ratio, 0.0f, 1.0f);
    const float travel = 0.25f * dt;
    gear_ratio = gear_ratio < gear_target ? std::min(gear_ratio + travel, gear_target)
                                          : std::max(gear_ratio - travel, gear_target);

    // Sub-steps: forces and moments, then the rigid body.
    for (int k = 0; k < sub_steps; ++k) {
        SubStep sub;
        sub.length_s = h;
        sub.records_force_vectors = k == sub_steps - 1;

        // Air around the aircraft: atmosphere, icing, wind field.
        set_substep_atmosphere(*this, sub, origin_elevation_m);
        update_icing(*this, h);
        sim_time += static_cast<double>(h);
        sub.wind_world_mps = wind_velocity(*this);
        air_wind_mps = sub.wind_world_mps;  // the air data's, after the last sub-step
        sub.moment_body_nm = turbulence_moment(*this);
        if (sub.records_force_vectors) force_vectors.clear();
        set_substep_airflow(*this, sub, sub.wind_world_mps, copy.yoke_pitch + copy.elevator_trim);

        // Body forces: the air and the engines, then the cabin, JATO and
        // hook, and the fuel burnt.
        aero_and_propulsion(*this, sub, copy);
        cabin_step(*this, sub, origin_elevation_m);
        jato_and_hook(*this, sub, copy);
        fuel_burn(*this, sub);

        // World forces: weight, then ground or water contact and the brakes.
        // Coming down from the air onto the ground or the water, the
        // vertical speed before the contact and the hard floor act is the
        // touchdown's.
        const Vec3 weight{0.0f, -mass_kg * kStandardGravityMps2, 0.0f};
        sub.force_world_n = rotate(orientation, sub.force_body_n) + weight;
        const bool airborne = !on_ground && !on_water;
        surface_contact(*this, sub, copy);
        if (airborne && (on_ground || on_water)) touchdown_vs_fpm = velocity.y * kFpmPerMps;
        brake_cooling(*this, sub);
        const Vec3 non_weight_body = rotate_inverse(orientation, sub.force_world_n - weight);
        // A force that ran away keeps the last load (the step screens the
        // motion when it ends).
        g_load = std::clamp(finite_or(non_weight_body.y / mass_kg / kStandardGravityMps2, g_load), -4.0f, 12.0f);

        // Rigid body.
        integrate(*this, sub);
        // Motion that ran away takes its last finite value at once, before
        // the next sub-step or anything per step reads it.
        if (!is_finite(position) || !is_finite(velocity) || !is_finite(orientation) || !is_finite(angular_rate)) {
            screen_outside_values();
        }
    }

    // The motion, held to its ranges, before anything per step reads it.
    screen_outside_values();

    // Pushback tug and the propeller's turn, once per step.
    pushback_step(*this, dt, copy);
    prop_angle_deg = std::fmod(prop_angle_deg + engine_rpm * 6.0f * dt, 360.0f);

    // Air data and the systems shown per step.
    update_air_data(origin_elevation_m);
    wing_flex_step(*this);
    skin_temperature_step(*this);
    cockpit_clock_step(*this);

    // What the step leaves becomes the last finite state; then the datarefs
    // and the recorder frame.
    screen_outside_values();
    publish(store, copy);
    recorder.push(recorder_frame(copy.flap_request, copy.throttle));
}

}  // namespace corvane
