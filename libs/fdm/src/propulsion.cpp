// Engines, propellers, rotor and fuel.
#include "propulsion_internal.hpp"

#include <algorithm>
#include <cmath>

#include "corvane/fdm/engine_gauges.hpp"
#include "fdm_math.hpp"

namespace corvane {

namespace {

// Turns the pilot's controls, the fuel supply and the failure flags into thrust, moments, gauges
// and fuel flow for gliders, rotorcraft, jets, rockets and propeller aircraft. The start sequence
// owns the shared `engine_running` flag; `propulsion_step` combines it with fuel and failures,
// then runs one of three models, which add body forces and moments to the substep and leave the
// total fuel flow there. `fuel_burn` takes that flow from the tanks and updates the mass, so it
// has to follow `propulsion_step` in the same substep. Body axes have x to the right, y up and the
// nose along -z, so forward thrust is a negative z force. `settle_engine_state` writes steady
// values directly, with no time passing.
constexpr float kLbfToN = 4.4482217f;

bool is_jet_or_rocket(EngineKind k) { return k == EngineKind::Jet || k == EngineKind::Rocket; }

// Moves `v` toward `target` by the fraction min(rate × dt, 1).
void approach(float& v, float target, float rate_dt) { v += std::min(rate_dt, 1.0f) * (target - v); }

// --- Start sequence ---------------------------------------------------------

void spool_core(FlightModel& m, float dt, float target, float rate) {
    approach(m.core_n2_pct, target, rate * dt);
    approach(m.core_egt_c, m.oat_c, 0.35f * dt);
    // Without a running core, hydraulic pressure comes from the APU alone, at 2400 psi instead of
    // the 3000 psi of a running core.
    m.hydraulic_psi = m.apu_running ? 2400.0f : 0.0f;
}

void run_core(FlightModel& m, float dt, float throttle) {
    const float tau = std::clamp(throttle, 0.0f, 1.0f);
    approach(m.core_n2_pct, 60.0f + 40.0f * tau, 1.2f * dt);
    approach(m.core_egt_c, 415.0f + 430.0f * tau, 0.9f * dt);
    m.hydraulic_psi = 3000.0f;
}

// Turns the core toward 28 % N2 and lights it at 18 %. The target has to stay above the light-off
// speed, because the exponential approach never passes its target. From rest, with small steps, 18
// % comes after ln(28 / 10) / 0.55, about 1.9 s.
void crank_core(FlightModel& m, float dt) {
    approach(m.core_n2_pct, 28.0f, 0.55f * dt);
    if (m.core_n2_pct >= 18.0f) {
        m.engine_running = true;
        // Light-off lifts the temperature to 540 °C in one step but leaves a hotter core as it is;
        // from the next call `run_core` moves it toward the throttle's value.
        m.core_egt_c = std::max(m.core_egt_c, 540.0f);
        m.hydraulic_psi = 3000.0f;
    } else {
        m.hydraulic_psi = m.apu_running ? 2400.0f : 0.0f;
    }
}

// --- Propulsion models --------------------------------------------------------

void unpowered_step(FlightModel& m) {
    m.engine_rpm = 0.0f;
    m.afterburner_lit = false;
    for (EngineState& e : m.engines) {
        e.n1_pct = 0.0f;
        e.fuel_flow_kgs = 0.0f;
        e.rpm = 0.0f;
        e.running = false;
        e.thrust_n = 0.0f;
        e.throttle = 0.0f;
    }
}

void rotor_step(FlightModel& m, SubStep& sub, const ControlInputs& copy, bool can_run, float power_setting) {
    approach(m.engine_rpm, can_run ? 395.0f : 0.0f, 2.5f * sub.length_s);
    // Ground cushion: 1 at the surface, falling linearly to 0 at 10 m, and worth up to 18 % more
    // lift.
    const float cushion = 1.0f - std::min(std::max(m.position.y - m.ground_height, 0.0f) / 10.0f, 1.0f);
    const float rpm_ratio = std::clamp(m.engine_rpm / 395.0f, 0.0f, 1.0f);
    // Lift scales with the current mass, so the hover setting does not depend on the load. At full
    // rotor speed and a density ratio of 1, hover needs a power setting of 1 / 1.48 = 0.68 away
    // from the ground and 1 / (1.48 × 1.18) = 0.57 at the surface.
    const float lift = power_setting * (1.0f + 0.18f * cushion) * sub.density_ratio * m.mass_kg * kStandardGravityMps2 * 1.48f *
                       (rpm_ratio * rpm_ratio);
    const float a_p = 0.14f * copy.yoke_pitch;
    const float a_r = 0.14f * copy.yoke_roll;
    // Full yoke tilts the lift by 0.14 rad. The sideways parts use sin a ≈ a and the vertical part
    // cos a ≈ 1 - a²/2, so tilting also costs a little height.
    sub.force_body_n += Vec3{a_r * lift, lift * (1.0f - (a_r * a_r + a_p * a_p) / 2.0f), a_p * lift};
    const float h = 1.8f * m.mass_kg;
    sub.moment_body_nm.x += copy.yoke_pitch * h;
    sub.moment_body_nm.y -= 1.2f * h * copy.yoke_heading;
    sub.moment_body_nm.z -= h * copy.yoke_roll;
    const float flow = can_run ? 0.025f * power_setting + 0.012f : 0.0f;
    sub.fuel_flow_total_kgs = flow;
    // The rotor's lift is already in the body force. The thrust total stays zero, so
    // `propulsion_step` draws no thrust arrow along the nose.
    sub.thrust_total_n = 0.0f;
    m.afterburner_lit = false;
    if (!m.engines.empty()) {
        EngineState& e = m.engines[0];
        e.running = can_run;
        e.rpm = m.engine_rpm;
        e.fuel_flow_kgs = flow;
        e.n1_pct = 100.0f * rpm_ratio;
    }
}

// The moments and the along-the-nose force of the engine loop, kept apart
// so vectored thrust can replace them.
struct EngineSums {
    float force_z = 0.0f;
    Vec3 moment;
    float thrust_n = 0.0f;
    float fuel_flow_kgs = 0.0f;
};

void jet_engine(FlightModel& m, EngineState& e, const SubStep& sub, const ControlInputs& copy, bool runs,
                float thrust_max, float density_factor, float ram_factor) {
    const float h = sub.length_s;
    const float pe = e.throttle;
    // Fan spool.
    const float target = runs ? settled_engine_gauges(m.engine_kind, m.prop_max_rpm, pe).n1_pct : 0.0f;
    // Rate for a fan slowing down normally. A failed engine stops about four times as fast.
    float rate = 1.45f;
    if (e.failed) {
        rate = 6.0f;
    } else if (target > e.n1_pct) {
        const float n = e.n1_pct / 100.0f;
        // Spooling up is slow at low speed and quickens with the square of N1: the rate is 0.65 at
        // 0 %, 1.14 at 50 % and 2.6 at 100 %.
        rate = n * n * 1.95f + 0.65f;
    }
    approach(e.n1_pct, target, rate * h);
    // Core and temperature.
    approach(e.n2_pct, runs ? 58.0f + 41.0f * pe : 0.0f, 1.2f * h);
    approach(e.egt_c, runs ? 390.0f + 490.0f * pe : std::max(m.oat_c, 15.0f), 0.9f * h);
    // Oil and rpm.
    e.oil_pressure_psi = runs ? 42.0f + 0.28f * e.n2_pct : 0.0f;
    e.oil_temp_c = runs ? 78.0f + 28.0f * pe : 25.0f;
    e.rpm = fan_rpm(e.n1_pct);
    // Thrust, afterburner and reverse.
    float thrust = 0.0f;
    if (!e.failed) {
        // Thrust follows the actual N1, not the throttle, so it lags with the spool. It is zero up
        // to 20 % N1, and at 60 % it is 0.5^1.6, about a third of the maximum. An engine that only
        // lost its fuel keeps some thrust while the fan runs down; a failed one loses it at once.
        thrust = std::pow(std::clamp((e.n1_pct - 20.0f) / 80.0f, 0.0f, 1.0f), 1.6f) * thrust_max * density_factor *
                 ram_factor;
    }
    bool lit = false;
    // Tests the throttle lever itself, so a lean mixture does not put the afterburner out.
    // Selecting reverse does, even in the air.
    if (copy.throttle > 0.9f && runs && m.afterburner && !copy.reversers) {
        thrust *= 1.48f;
        lit = true;
        m.afterburner_lit = true;
    }
    // Reverse acts only on the ground; in the air the thrust stays forward. With a ratio of 0.01
    // or less the engine gives no thrust instead of pushing forward.
    if (copy.reversers && m.on_ground) thrust = m.reverse_ratio > 0.01f ? -thrust * m.reverse_ratio : 0.0f;
    // Fuel.
    e.fuel_flow_kgs = (runs ? 0.04f : 0.0f) + 1.6e-5f * std::fabs(thrust) * (lit ? 2.4f : 1.0f);
    e.thrust_n = thrust;
}

// Shaft power of a running propeller engine. A piston engine drives a
// fixed-pitch propeller, which takes power with the cube of its speed: the
// throttle sets the rpm, and the power is what the propeller takes at the
// rpm it is set to, so an idling engine gives a few per cent, not a tenth, of
// its full power. Turboprops and electric motors give power in proportion
// to the throttle.
float shaft_power_w(const FlightModel& m, const EngineState& e, float rpm_target, float density_ratio) {
    if (m.engine_kind != EngineKind::Piston) return e.throttle * m.max_power_w * density_ratio;
    if (!e.running) return 0.0f;
    // The floor of 1000 rpm keeps the division valid when no maximum is set. Half of the maximum
    // speed gives an eighth of the power.
    const float speed = std::clamp(rpm_target / std::max(m.prop_max_rpm, 1000.0f), 0.0f, 1.0f);
    return speed * speed * speed * m.max_power_w * density_ratio;
}

void propeller_engine(FlightModel& m, EngineState& e, const SubStep& sub, bool runs, EngineSums& sums) {
    const float h = sub.length_s;
    const float pe = e.throttle;
    const float forward = std::max(-sub.air_velocity_body_mps.z, 0.0f);
    const float max_rpm = m.prop_max_rpm;
    // Propeller speed: governed while running, else windmilling.
    float target = 0.0f;
    if (runs) {
        target = settled_engine_gauges(m.engine_kind, max_rpm, pe).rpm;
    } else if (!e.feathered) {
        // A windmilling propeller turns at 14 rpm per m/s of forward airspeed, up to 45 % of its
        // maximum: 30 m/s gives 420 rpm. A feathered one runs down to zero.
        target = std::min(14.0f * forward, 0.45f * max_rpm);
    }
    approach(e.rpm, target, 3.0f * h);
    // Diameter and shaft power.
    const float diameter =
        std::max(e.prop_diameter_m, m.engine_kind == EngineKind::Turboprop ? 1.53f : 1.14f);
    // Passes the target speed, not the current `e.rpm`, so a piston engine's power answers the
    // throttle before the propeller has caught up.
    const float power = shaft_power_w(m, e, target, sub.density_ratio);
    // Thrust, or the drag of a stopped or windmilling propeller.
    float thrust = 0.0f;
    if (runs) {
        // Advance ratio: the distance flown per turn in propeller diameters. The floor of one turn
        // per second avoids a division by zero during start.
        const float advance = forward / (std::max(e.rpm / 60.0f, 1.0f) * diameter);
        const float j = (std::min(advance, 1.8f) - 0.65f) / 0.75f;
        // Efficiency peaks at 0.86 for an advance ratio of 0.65. It is about 0.75 at standstill,
        // and at 1.8 the curve would give 0.53, so the lower limit of 0.58 applies.
        const float eta = std::clamp(0.72f + 0.14f * (1.0f - j * j), 0.58f, 0.86f);
        // Thrust is power over airspeed, which would grow without limit at rest, so the speed
        // counts as at least 16 m/s. 120 kW at standstill gives 0.755 × 120000 / 16, about 5.7 kN.
        thrust = eta * power / std::max(-sub.air_velocity_body_mps.z, 16.0f);
    } else {
        // Drag is disc area times dynamic pressure times a coefficient; feathering cuts it to less
        // than a fifth.
        thrust = -(kPi / 4.0f) * diameter * diameter * (0.5f * sub.atmosphere.density_kgm3) * (forward * forward) *
                 (e.feathered ? 0.04f : 0.22f);
    }
    // Gauges.
    e.n1_pct = propeller_n1_pct(e.rpm, max_rpm);
    e.n2_pct = e.n1_pct;
    // Temperatures, fuel and oil.
    if (runs) {
        e.egt_c = 340.0f + 420.0f * pe;
        e.oil_temp_c = 75.0f + 30.0f * pe;
        e.fuel_flow_kgs = 7.5e-8f * power + 0.0012f;
        e.oil_pressure_psi = 45.0f + 0.35f * e.n1_pct;
    } else {
        e.egt_c = 30.0f;
        e.fuel_flow_kgs = 0.0f;
        e.oil_pressure_psi = 0.0f;
        e.oil_temp_c = 25.0f;
    }
    // Gyroscopic moment, torque and P-factor.
    if (runs && e.rpm > 500.0f) {
        const Vec3& w = m.angular_rate;
        const float omega = std::max(e.rpm * kTwoPi / 60.0f, 50.0f);
        const float dir = e.prop_direction;
        const float gyro = -2.4f * omega * dir;
        // Gyroscopic coupling: yaw rate gives a pitching moment and pitch rate a yawing one. The
        // opposite signs matter, because the two then do no net work and cannot add spin energy.
        sums.moment.x += gyro * w.y;
        sums.moment.y -= gyro * w.x;
        // Only 28 % of the real shaft torque (power / omega) is applied. The direction factor lets
        // propellers turning opposite ways at equal power cancel in the sums.
        const float torque = 0.28f * power / omega * dir;
        sums.moment.z += torque;
        sums.moment.y += 0.18f * torque;
        // P-factor: yaw that grows with thrust and angle of attack. The sine is limited, so a
        // stall or tumble does not produce extreme moments.
        const float k = 0.22f * diameter * std::clamp(std::sin(m.aoa_deg * kPi / 180.0f), -0.4f, 0.5f) * dir;
        if (std::fabs(k) > 0.0001f) sums.moment.y += std::max(thrust, 0.0f) * k;
    }
    e.thrust_n = thrust;
}

void engines_step(FlightModel& m, SubStep& sub, const ControlInputs& copy, bool can_run, float power_setting) {
    const std::size_t count = m.engines.size();
    // Without a usable thrust rating the engines share 0.3 of the aircraft's weight. Only
    // `jet_engine` uses this value.
    const float thrust_max = m.max_thrust_lbf > 10.0f
                                 ? kLbfToN * m.max_thrust_lbf
                                 : 0.3f * m.mass_kg * kStandardGravityMps2 / static_cast<float>(std::max<std::size_t>(count, 1));
    const bool rocket = m.engine_kind == EngineKind::Rocket;
    const float density_factor = rocket ? 1.0f : std::pow(sub.density_ratio, 0.75f);
    // Only air-breathing aircraft with an afterburner gain thrust with Mach number, up to 1.84
    // times at Mach 2 and beyond.
    const float ram_factor = (!rocket && m.afterburner) ? 1.0f + 0.42f * std::min(sub.mach, 2.0f) : 1.0f;

    // Engines that start with a spooled fan take the average at once.
    if (m.n1_avg_pct > 45.0f &&
        std::all_of(m.engines.begin(), m.engines.end(),
                    [](const EngineState& e) { return std::fabs(e.n1_pct - 22.0f) <= 1.0f; })) {
        // Has to run before the loop, because `n1_avg_pct` is overwritten from the engines' own
        // values after it.
        for (EngineState& e : m.engines) e.n1_pct = m.n1_avg_pct;
    }

    m.afterburner_lit = false;
    EngineSums sums;
    float rpm_sum = 0.0f, n1_sum = 0.0f;
    const Vec3& I = m.inertia;
    for (std::size_t i = 0; i < count; ++i) {
        EngineState& e = m.engines[i];
        // Set before the engine model runs, since `jet_engine` reads it for the spool-down rate
        // and the thrust cut.
        e.failed = engine_has_failed(m, i);
        const bool runs = can_run && !e.failed;
        e.running = runs;
        e.throttle = runs ? power_setting : 0.0f;
        if (is_jet_or_rocket(m.engine_kind)) {
            jet_engine(m, e, sub, copy, runs, thrust_max, density_factor, ram_factor);
        } else {
            propeller_engine(m, e, sub, runs, sums);
        }
        // The thrust line's moments and force along the nose.
        const float thrust = e.thrust_n;
        const Vec3& p = e.position;
        // An engine above the centre pushes the nose down. The limit of a quarter of the pitch
        // inertia holds each engine to 0.25 rad/s² of pitch acceleration.
        sums.moment.x += std::clamp(-0.03f * thrust * p.y, -I.x / 4.0f, I.x / 4.0f);
        // Thrust on the right turns the nose left, so with one engine out the aircraft yaws toward
        // the dead side.
        sums.moment.y += thrust * p.x;
        if (std::fabs(p.x) > 0.5f) sums.moment.z -= 0.18f * thrust * p.x;
        sums.force_z -= thrust;
        sums.thrust_n += thrust;
        sums.fuel_flow_kgs += e.fuel_flow_kgs;
        rpm_sum += e.rpm;
        n1_sum += e.n1_pct;
    }
    const float n = static_cast<float>(std::max<std::size_t>(count, 1));
    m.engine_rpm = rpm_sum / n;
    m.n1_avg_pct = n1_sum / n;
    sub.thrust_total_n = sums.thrust_n;
    sub.fuel_flow_total_kgs = sums.fuel_flow_kgs;

    // Vectored thrust replaces the engines' force along the nose and their
    // moments; otherwise they apply as they are.
    const float theta = std::clamp(copy.thrust_vector, 0.0f, 1.0f) * kPi / 2.0f;
    if (m.vectored_thrust && theta > 0.05f) {
        // Lift thrust reaches 1.32 times the current weight at 100 % N1. With the nozzles straight
        // down, hover takes about 86 % N1, whatever the load.
        const float lift_thrust = std::pow(std::clamp((m.n1_avg_pct - 20.0f) / 80.0f, 0.0f, 1.0f), 1.4f) *
                                  m.mass_kg * kStandardGravityMps2 * 1.32f;
        // The larger value is used, so strong engines keep their full thrust when the nozzles
        // turn.
        const float tv = std::max(sums.thrust_n, lift_thrust);
        sub.force_body_n.y += std::sin(theta) * tv;
        sub.force_body_n.z -= std::cos(theta) * tv;
        // Control and rate damping grow with the nozzle angle, from almost nothing near level to
        // full strength at 90°.
        const float a = std::min(theta / (kPi / 2.0f), 1.0f);
        const float hm = 3.2f * m.mass_kg * a;
        const Vec3& w = m.angular_rate;
        sub.moment_body_nm.x += copy.yoke_pitch * hm - 6.0f * a * I.x * w.x;
        sub.moment_body_nm.y -= 5.0f * a * I.y * w.y + copy.yoke_heading * hm;
        sub.moment_body_nm.z -= 6.0f * a * I.z * w.z + copy.yoke_roll * hm;
    } else {
        sub.force_body_n.z += sums.force_z;
        sub.moment_body_nm += sums.moment;
    }

    // Reaction control of a rocket in thin air.
    if (sub.atmosphere.density_kgm3 < 0.08f && rocket && !m.on_ground) {
        const Vec3& w = m.angular_rate;
        sub.moment_body_nm.y -= 3.0f * I.y * w.y + 2.2f * m.mass_kg * copy.yoke_heading;
        sub.moment_body_nm.z -= 3.5f * I.z * w.z + 2.2f * m.mass_kg * copy.yoke_roll;
        sub.moment_body_nm.x += 2.2f * m.mass_kg * copy.yoke_pitch - 3.5f * I.x * w.x;
    }
}

}  // namespace

bool FlightModel::any_engine_runs() const {
    // The engines' own flags date from the last propulsion step or settling, while
    // `engine_running` changes at once in the start sequence; both have to agree.
    return engine_running && std::any_of(engines.begin(), engines.end(), [](const EngineState& e) { return e.running; });
}

bool engines_can_run(const FlightModel& m, float mixture) {
    return m.engine_running && !m.all_engines_failed && engines_have_fuel(m, mixture);
}

bool engines_have_fuel(const FlightModel& m, float mixture) {
    // A mixture of 0.05 or less is fuel cut-off, whatever the tanks hold.
    return mixture > 0.05f && fuel_reaches_engines(m.tanks, m.fuel_kg, m.tank_selector);
}

bool engine_has_failed(const FlightModel& m, std::size_t i) {
    // The index test comes first to keep the per-engine flags within range. Engines from the ninth
    // on can fail only through `all_engines_failed`. A fire counts as a failure.
    return (i < 8 && (m.engine_failed[i] || m.engine_fire[i])) || (m.left_engine_failed && i == 0) ||
           m.all_engines_failed;
}

void engine_start_sequence(FlightModel& m, float dt, float pilot_throttle, float mixture) {
    const bool fuel = engines_have_fuel(m, mixture);
    const bool powered_starter = m.starter && m.bus_volts >= 18.0f;
    if (!fuel) {
        // Losing fuel clears the flag, so restoring fuel alone does not restart the engine; the
        // starter has to crank it again. The dry crank to 26 % is above light-off speed, so a core
        // already turning that fast lights on the first crank with fuel.
        m.engine_running = false;
        spool_core(m, dt, (m.starter && (m.bus_volts >= 18.0f || m.apu_running)) ? 26.0f : 0.0f, 0.45f);
        return;
    }
    if (powered_starter) {
        if (m.all_engines_failed) {
            m.engine_running = false;
            spool_core(m, dt, 26.0f, 0.45f);
        } else if (m.engine_running) {
            run_core(m, dt, pilot_throttle);
        } else {
            crank_core(m, dt);
        }
    } else if (m.starter) {
        // The starter is on but the bus is below 18 V, so only the APU can turn the core.
        if (m.all_engines_failed) {
            m.engine_running = false;
            spool_core(m, dt, m.apu_running ? 26.0f : 0.0f, 0.45f);
        } else if (m.engine_running) {
            run_core(m, dt, pilot_throttle);
        } else if (m.apu_running) {
            crank_core(m, dt);
        } else {
            spool_core(m, dt, 0.0f, 0.4f);
        }
    } else {
        if (m.all_engines_failed) {
            m.engine_running = false;
            spool_core(m, dt, 0.0f, 0.45f);
        } else if (m.engine_running) {
            // A running engine needs neither starter nor bus power to keep going.
            run_core(m, dt, pilot_throttle);
        } else {
            // Releasing the starter before light-off lets the core run down again.
            spool_core(m, dt, 0.0f, 0.4f);
        }
    }
}

float propwash_speed(const FlightModel& m, const ControlInputs& copy) {
    if (is_jet_or_rocket(m.engine_kind) || m.unpowered || m.rotorcraft || m.engine_rpm <= 400.0f) return 0.0f;
    // A 135 kW engine at its maximum rpm and full throttle gives 11.5. The power term grows with
    // the square root and stays between 0.63 and 1.73.
    return (0.35f + 0.65f * std::clamp(copy.throttle, 0.0f, 1.0f)) *
           std::min(m.engine_rpm / std::max(m.prop_max_rpm, 1200.0f), 1.2f) * 11.5f *
           std::sqrt(std::clamp(m.max_power_w / 135000.0f, 0.4f, 3.0f));
}

void propulsion_step(FlightModel& m, SubStep& sub, const ControlInputs& copy) {
    // Cleared first because the unpowered model does not write these totals, and `fuel_burn` reads
    // the flow.
    sub.thrust_total_n = 0.0f;
    sub.fuel_flow_total_kgs = 0.0f;
    const bool can_run = engines_can_run(m, copy.mixture);
    // Mixture scales the throttle from 0.35 to 1; at half mixture full throttle gives 0.675.
    const float power_setting =
        can_run ? copy.throttle * (0.35f + 0.65f * std::clamp(copy.mixture, 0.0f, 1.0f)) : 0.0f;
    if (m.unpowered) {
        unpowered_step(m);
    } else if (m.rotorcraft) {
        rotor_step(m, sub, copy, can_run, power_setting);
    } else {
        engines_step(m, sub, copy, can_run, power_setting);
    }
    // Thrust display.
    if (sub.records_force_vectors && sub.thrust_total_n > 1.0f) {
        m.force_vectors.push_back({m.position + rotate(m.orientation, {0.0f, 0.0f, -1.5f}),
                                   rotate(m.orientation, {0.0f, 0.0f, -sub.thrust_total_n}), ForceVector::Thrust});
    }
}

// Uses the same targets as the stepped models, so that the next propulsion steps start near
// balance instead of spooling up from rest. Changes to those formulas have to be made here too.
void settle_engine_state(FlightModel& m, float throttle, float mixture, float airspeed_mps) {
    const bool can_run = engines_can_run(m, mixture);
    const float power =
        can_run ? std::clamp(throttle, 0.0f, 1.0f) * (0.35f + 0.65f * std::clamp(mixture, 0.0f, 1.0f)) : 0.0f;
    const bool fan = m.engine_kind == EngineKind::Jet || m.engine_kind == EngineKind::Rocket;
    float rpm_sum = 0.0f, n1_sum = 0.0f;
    for (std::size_t i = 0; i < m.engines.size(); ++i) {
        EngineState& e = m.engines[i];
        const bool runs = can_run && !engine_has_failed(m, i) && !m.unpowered;
        if (runs) {
            const EngineGauges g = settled_engine_gauges(m.engine_kind, m.prop_max_rpm, power);
            e.n1_pct = g.n1_pct;
            e.rpm = g.rpm;
        } else if (fan) {
            e.n1_pct = 0.0f;
            e.rpm = 0.0f;
        } else {
            // The same windmilling rule as in `propeller_engine`, with the caller's airspeed.
            e.rpm = e.feathered ? 0.0f : std::min(14.0f * std::max(airspeed_mps, 0.0f), 0.45f * m.prop_max_rpm);
            e.n1_pct = propeller_n1_pct(e.rpm, m.prop_max_rpm);
        }
        e.n2_pct = fan ? (runs ? 58.0f + 41.0f * power : 0.0f) : e.n1_pct;
        e.throttle = runs ? power : 0.0f;
        e.running = runs;
        rpm_sum += e.rpm;
        n1_sum += e.n1_pct;
    }
    const float n = static_cast<float>(std::max<std::size_t>(m.engines.size(), 1));
    // For a rotorcraft `engine_rpm` is the rotor speed, which `rotor_step` alone drives, so the
    // engine average must not replace it.
    if (!m.rotorcraft) {
        m.engine_rpm = m.unpowered ? 0.0f : rpm_sum / n;
        m.n1_avg_pct = m.unpowered ? 0.0f : n1_sum / n;
    }
}

void fuel_burn(FlightModel& m, const SubStep& sub) {
    const float burn = sub.fuel_flow_total_kgs * sub.length_s;
    m.fuel_flow_kgs = sub.fuel_flow_total_kgs;
    if (burn > 0.0f && !m.tanks.empty()) {
        // Bring the tanks to the model's fuel (also at the first burn).
        bring_tanks_to_fuel(m.tanks, m.fuel_kg);
        std::size_t feeding = 0;
        for (const FuelTank& t : m.tanks) feeding += tank_feeds(t, m.tank_selector) ? 1 : 0;
        if (feeding > 0) {
            // The feeding tanks share the burn equally: 0.02 kg from two tanks takes 0.01 kg from
            // each.
            const float share = burn / static_cast<float>(feeding);
            for (FuelTank& t : m.tanks) {
                if (tank_feeds(t, m.tank_selector)) t.fuel_kg = std::max(t.fuel_kg - share, 0.0f);
            }
        }
        m.fuel_kg = tanks_fuel_kg(m.tanks);
    } else if (burn > 0.0f) {
        m.fuel_kg = std::max(m.fuel_kg - burn, 0.0f);
    }
    // Recomputed on every call, even without a burn, so changes of payload or fuel made elsewhere
    // also reach the mass. The floor keeps it from becoming too small for the dynamics.
    m.mass_kg = at_least(m.dry_mass_kg + m.payload_kg + m.fuel_kg, FlightModel::kMinMassKg);
}

}  // namespace corvane
