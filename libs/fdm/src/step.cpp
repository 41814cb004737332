// FlightModel::step: the executive that runs the models in one fixed order.
#include <algorithm>
#include <cmath>

#include "corvane/fdm/aero.hpp"
#include "corvane/fdm/atmosphere.hpp"
#include "corvane/fdm/environment.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/fdm/ground_contact.hpp"
#include "corvane/fdm/propulsion.hpp"
#include "corvane/fdm/systems.hpp"
#include "fdm_math.hpp"

namespace corvane {

namespace {

float finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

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

void integrate(FlightModel& m, const SubStep& sub) {
    const float h = sub.h_s;
    // Linear motion, semi-implicit: the new velocity moves the position.
    m.velocity += sub.force_world * (h / m.mass_kg);
    m.position += m.velocity * h;
    // Hard floor half a metre above the terrain.
    if (m.position.y < m.ground_height + 0.5f) {
        m.position.y = m.ground_height + 0.5f;
        if (m.velocity.y < 0.0f) m.velocity.y = 0.0f;
    }
    // Angular motion about each body axis, no coupling between the axes.
    const Vec3& I = m.inertia;
    Vec3& w = m.angular_rate;
    w.x = std::clamp(w.x + sub.moment_body.x / I.x * h, -3.5f, 3.5f);
    w.y = std::clamp(w.y + sub.moment_body.y / I.y * h, -3.5f, 3.5f);
    w.z = std::clamp(w.z + sub.moment_body.z / I.z * h, -3.5f, 3.5f);
    // q += (h / 2) (q ⊗ (ω, 0)), then back to unit length.
    const Quat& q = m.orientation;
    const Quat dq = q * Quat{w.x, w.y, w.z, 0.0f};
    const float k = h / 2.0f;
    const Quat n{q.x + k * dq.x, q.y + k * dq.y, q.z + k * dq.z, q.w + k * dq.w};
    const float len = length(n);
    m.orientation = Quat{n.x / len, n.y / len, n.z / len, n.w / len};
}

}  // namespace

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
    // 1. Step length.
    const float dt = std::isnan(dt_s) ? 0.0001f : std::clamp(dt_s, 0.0001f, 0.05f);
    const float h = dt / 4.0f;
    if (!std::isfinite(origin_elevation_m)) origin_elevation_m = 0.0f;

    // 2. Bus, start sequence and hydraulics (pilot's throttle).
    ControlInputs copy = screened(inputs);
    electrical_bus(*this);
    engine_start_sequence(*this, dt, copy.throttle, copy.mixture);

    // 3. Autopilot and autothrottle on the copy.
    autopilot_step(*this, copy, origin_elevation_m);

    // 4. Flap jam holds the flaps where they were.
    if (flaps_jammed) {
        copy.flap_request = flap_hold;
    } else {
        flap_hold = copy.flap_request;
    }

    // 5. Gear travel, 4 s end to end.
    const float gear_target = (copy.gear_down || on_ground || !gear_retractable) ? 1.0f : 0.0f;
    const float travel = 0.25f * dt;
    gear_ratio = gear_ratio < gear_target ? std::min(gear_ratio + travel, gear_target)
                                          : std::max(gear_ratio - travel, gear_target);

    // 7. Four sub-steps.
    for (int k = 0; k < 4; ++k) {
        SubStep sub;
        sub.h_s = h;
        sub.last = k == 3;
        sub.atm = isa_atmosphere(position.y + origin_elevation_m);
        oat_c = sub.atm.temperature - 273.15f;
        sub.sigma = sub.atm.density / kSeaLevelDensity;
        sub.sound_mps = std::max(sub.atm.speed_of_sound, 250.0f);
        update_icing(*this, h);
        sim_time += h;
        sub.wind_mps = wind_velocity(*this);
        sub.moment_body = turbulence_moment(*this);
        if (sub.last) force_vectors.clear();
        sub.v_body_mps = rotate_inverse(orientation, velocity - sub.wind_mps);
        sub.airspeed_mps = length(sub.v_body_mps);
        sub.mach = sub.airspeed_mps / sub.sound_mps;
        sub.pitch_cmd = std::clamp(copy.yoke_pitch + copy.elevator_trim, -1.0f, 1.0f);

        sub.propwash_mps = propwash_speed(*this, copy);
        aero_blade_elements(*this, sub, copy);
        aero_airframe(*this, sub, copy);
        propulsion_step(*this, sub, copy);
        cabin_step(*this, sub, origin_elevation_m);
        jato_and_hook(*this, sub, copy);
        fuel_burn(*this, sub);

        const Vec3 weight{0.0f, -mass_kg * kGravity, 0.0f};
        sub.force_world = rotate(orientation, sub.force_body) + weight;
        surface_contact(*this, sub, copy);
        brake_cooling(*this, sub);
        const Vec3 non_weight_body = rotate_inverse(orientation, sub.force_world - weight);
        g_load = std::clamp(non_weight_body.y / mass_kg / kGravity, -4.0f, 12.0f);
        integrate(*this, sub);
    }

    // 8, 9. Pushback and the propeller's turn.
    pushback_step(*this, dt, copy);
    prop_angle_deg = std::fmod(prop_angle_deg + engine_rpm * 6.0f * dt, 360.0f);

    // 10 to 12. Air data, systems shown per step, datarefs and the recorder.
    update_air_data(origin_elevation_m);
    wing_flex_step(*this);
    skin_temperature_step(*this);
    publish(store, copy);

    RecorderFrame frame;
    frame.orientation = orientation;
    frame.position = position;
    frame.ias_kt = ias_kt;
    frame.engine_rpm = engine_rpm;
    frame.prop_angle_deg = prop_angle_deg;
    frame.pitch_deg = pitch_deg;
    frame.roll_deg = roll_deg;
    frame.heading_deg = heading_deg;
    frame.vs_fpm = vs_fpm;
    frame.gear_ratio = gear_ratio;
    frame.flap_ratio = copy.flap_request;
    recorder.push(frame);
}

}  // namespace corvane
