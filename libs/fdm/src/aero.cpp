// Blade elements and airframe aerodynamics.
#include "aero_internal.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fdm_math.hpp"
#include "propulsion_internal.hpp"

namespace corvane {

float airframe_stall_angle_deg(const FlightModel& m, float flap_request) {
    const bool jet = m.engine_kind == EngineKind::Jet;
    return (jet && !m.afterburner) ? 16.5f + 4.5f * std::clamp(flap_request, 0.0f, 1.0f) : 16.5f;
}

float ground_effect_factor(float height_m, float span_m) {
    const float g = 16.0f * std::clamp(std::max(height_m, 0.2f) / std::max(span_m, 6.0f), 0.015f, 2.0f);
    return g * g / (g * g + 1.0f);
}

float ground_effect_free_height_m(float span_m) { return 2.0f * std::max(span_m, 6.0f); }

namespace {

// The fly-by-wire law of afterburning aircraft above kFbwFromMps: the share
// of the aerodynamic pitching moment it keeps (up to kFbwFullShareUpToPa of
// dynamic pressure), the angle of attack it flies per unit of pitch command,
// its pitch stiffness (× the pitch inertia, per radian of angle of attack),
// its roll damping (× the roll inertia, per rad/s) and the roll rate it
// flies per unit of roll command.
constexpr float kFbwAeroShare = 0.15f;
constexpr float kFbwAoaPerPitchDeg = 12.0f;
constexpr float kFbwPitchStiffness = 48.0f;
constexpr float kFbwRollDamping = 10.0f;
constexpr float kFbwRollCommandPerDamping = 1.4f;
constexpr float kFbwFromMps = 40.0f;
// The law's stiffness is fixed while the airframe's moment grows with the
// dynamic pressure. Were the kept share fixed too, an airframe out of
// balance at the commanded angle would pull the angle the law holds away
// from the command in proportion to the dynamic pressure: a nose-heavy one
// flies at less angle, and less lift, the faster it goes: a dive steepens
// as it speeds up and a climb as it slows, a slow divergence of the flight
// path. Above this dynamic pressure (about 250 kt indicated) the share falls
// as the dynamic pressure grows: the moment kept stays what it is there,
// and the angle held no longer moves with the speed.
constexpr float kFbwFullShareUpToPa = 10000.0f;

// The share of the aerodynamic pitching moment the law keeps at
// `dynamic_pressure_pa`.
float fbw_aero_share(float dynamic_pressure_pa) {
    return kFbwAeroShare * kFbwFullShareUpToPa / std::max(dynamic_pressure_pa, kFbwFullShareUpToPa);
}

// The wing's downwash on a powered aircraft's tail: the wing's lift
// coefficient per degree of the aircraft's angle of attack it is taken from,
// and the share of the induced angle the tail feels.
constexpr float kDownwashLiftPerDeg = 0.095f;
constexpr float kDownwashShare = 0.35f;
// The fuel's CG shift pitches the aircraft by this share of its arm times
// the body's vertical force.
constexpr float kCgShiftMomentShare = 0.15f;

// Degrees an aileron and an elevator turn their element's angle of attack
// per unit of roll and pitch command.
constexpr float kAileronDegPerRoll = 14.0f;
constexpr float kElevatorDegPerPitch = 16.0f;

// Degrees of angle of attack a flapped element gains per unit of flap.
constexpr float kFlapDegPerRatio = 12.0f;
// Where a flapped element's polar, read at its deflected angle, bends away
// from its airfoil's lift line by more than the first lift coefficient
// (toward its stall), the camber law takes over from it, fully at the
// second: below, the two agree and the polar read at the deflected angle
// stands, with no second look-up.
constexpr float kFlapBendFrom = 0.02f;
constexpr float kFlapBendFull = 0.06f;

// Past the stall the flow leaves a section's upper side and its force
// moves from the quarter chord, where the blade elements apply it, toward
// the middle of the chord, where a plate's force acts side-on to the flow;
// with the flow from behind, on to three quarters of the chord. The share of
// the chord it moves aft of the quarter chord: 0 up to `stall_deg`, this at
// 90° (side-on), twice this at 180° (the flow from behind).
constexpr float kPostStallCpShiftOfChord = 0.25f;

// How far aft of the element's point (m) its force acts with the local flow
// `f` along its normal and `e` along its chord (m/s), for a section that
// stalls at `stall_deg` (below 90°, whose tangent is `stall_tan`): 0 while
// the flow meets it below that angle, which costs no angle to find out.
float post_stall_cp_shift_m(float f, float e, float chord_m, float stall_deg, float stall_tan) {
    if (e > 0.0f && std::fabs(f) <= stall_tan * e) return 0.0f;
    const float angle = std::fabs(std::atan2(-f, e)) * kRadiansPerDegreeInverse;  // 0..180
    if (!(angle > stall_deg)) return 0.0f;
    const float share = angle <= 90.0f ? (angle - stall_deg) / (90.0f - stall_deg) : angle / 90.0f;
    return kPostStallCpShiftOfChord * share * chord_m;
}

// The element's lift coefficient at `alpha_deg`: the root airfoil's,
// blended toward the tip airfoil's along the span.
float element_lift(const FlightModel& m, const WingElement& el, float alpha_deg) {
    const float root = m.airfoils[el.root_airfoil].coefficients(alpha_deg).lift;
    if (el.tip_airfoil == el.root_airfoil) return root;
    return root + el.span_fraction * (m.airfoils[el.tip_airfoil].coefficients(alpha_deg).lift - root);
}

// The lift line of airfoil `i` (worked out here for an airfoil added after
// the model was built).
AirfoilLiftLine lift_line(const FlightModel& m, std::size_t i) {
    return i < m.airfoil_lift_lines.size() ? m.airfoil_lift_lines[i] : airfoil_lift_line(m.airfoils[i]);
}

// Whether the propeller's slipstream reaches the element: near the axis and
// not far ahead of the propeller.
bool in_propwash(const WingElement& el) { return std::fabs(el.position.x) < 2.4f && el.position.z > -1.0f; }

// Whether the element is a powered aircraft's tailplane in the wing's
// downwash at `e` m/s of flow along it.
bool in_tail_downwash(const FlightModel& m, const WingElement& el, float e) {
    return el.normal.y > 0.5f && el.position.z > 1.5f && e > 25.0f && el.elevator && !m.unpowered;
}

// The element's lift line: the root airfoil's, blended toward the tip's.
AirfoilLiftLine element_lift_line(const FlightModel& m, const WingElement& el) {
    AirfoilLiftLine line = lift_line(m, el.root_airfoil);
    if (el.tip_airfoil != el.root_airfoil) {
        const AirfoilLiftLine tip = lift_line(m, el.tip_airfoil);
        line.at_zero += el.span_fraction * (tip.at_zero - line.at_zero);
        line.per_deg += el.span_fraction * (tip.per_deg - line.per_deg);
    }
    return line;
}

}  // namespace

void aero_blade_elements(FlightModel& m, SubStep& sub, const ControlInputs& copy) {
    const Vec3& air_body = sub.air_velocity_body_mps;
    const Vec3& w = m.angular_rate;
    const float rho = sub.atmosphere.density_kgm3;
    const float roll_cmd = copy.yoke_roll;
    const float yaw_cmd = copy.yoke_heading;
    const float flap = copy.flap_request;
    const float height_cg = std::max(m.position.y - m.ground_height, 0.0f);
    // An element at least the free height above the ground has the factor
    // of any height there. Well above it, an element nearer the CG than the
    // clearance left over is surely that high: its height is not worked out
    // (a metre spares the rounding of the rotation).
    const float free_height = ground_effect_free_height_m(m.span_m);
    const float free_factor = ground_effect_factor(free_height, m.span_m);
    const float clearance = height_cg - free_height - 1.0f;
    const float clearance_sq = clearance > 0.0f ? clearance * clearance : 0.0f;
    // In the air a stalled section's force moves aft along its chord, as the
    // airframe's stall laws have it: not on the ground (the gear holds the
    // pitch, and the flow at taxi speeds is no stall) and not on a
    // rotorcraft (whose surfaces meet the air from above or below in every
    // hover and climb, and whose rotor does not stall).
    const bool past_stall_laws = !m.on_ground && !m.rotorcraft;
    const float stall_deg = airframe_stall_angle_deg(m, flap);
    const float stall_tan = std::tan(stall_deg * kRadiansPerDegree);

    for (const WingElement& el : m.wing_elements) {
        const Vec3& r = el.position;
        const Vec3& n = el.normal;
        // Local flow.
        const Vec3 u = air_body + cross(w, r);
        const float f = dot(u, n);
        float e = -u.z;
        if (sub.propwash_mps > 0.1f && in_propwash(el)) e += sub.propwash_mps;
        const float q2 = f * f + e * e;
        if (q2 < 0.05f) continue;
        const float speed = std::sqrt(q2);

        // Angle of attack with control deflections.
        float alpha = std::atan2(-f, std::max(e, 0.1f)) * kRadiansPerDegreeInverse + el.incidence_deg;
        float flap_drag = 0.0f;
        if (el.aileron) alpha -= el.side * kAileronDegPerRoll * roll_cmd;
        if (el.elevator) alpha -= kElevatorDegPerPitch * sub.pitch_command;
        if (el.rudder) alpha -= signum(n.x) * 18.0f * yaw_cmd;
        if (el.flap) {
            alpha += kFlapDegPerRatio * flap;
            flap_drag = 0.05f * flap;
        }

        // Downwash of the wing on a powered aircraft's tail.
        if (in_tail_downwash(m, el, e)) {
            const float cw = std::clamp(kDownwashLiftPerDeg * std::clamp(m.aoa_deg, -10.0f, 14.0f), -0.6f, 1.4f);
            const float eps =
                std::clamp(cw * 2.0f / (m.aspect_ratio * kPi) * kRadiansPerDegreeInverse * kDownwashShare, -2.5f, 3.5f);
            alpha -= eps;
        }

        // Polar, root blended with tip.
        AirfoilCoefficients c = m.airfoils[el.root_airfoil].coefficients(alpha);
        if (el.tip_airfoil != el.root_airfoil) {
            const AirfoilCoefficients tip = m.airfoils[el.tip_airfoil].coefficients(alpha);
            const float t = el.span_fraction;
            c.lift = c.lift + t * (tip.lift - c.lift);
            c.drag = c.drag + t * (tip.drag - c.drag);
            c.moment = c.moment + t * (tip.moment - c.moment);
        }
        // A flap adds camber: the flapped section lifts as the plain one
        // does plus the lift of the flap's deflection, so it stalls at the
        // plain section's angle with more lift, rather than at an angle the
        // deflection lower with none more (which would raise the stall
        // speed as the flaps go down). Where the polar runs straight that
        // is the polar read at the deflected angle, which stands; toward
        // the stall the camber law takes over. Drag and moment stay at the
        // deflected angle.
        if (el.flap && flap != 0.0f) {
            const AirfoilLiftLine line = element_lift_line(m, el);
            const float bend = std::fabs(c.lift - (line.at_zero + line.per_deg * alpha));
            if (bend > kFlapBendFrom) {
                const float share = std::min((bend - kFlapBendFrom) / (kFlapBendFull - kFlapBendFrom), 1.0f);
                const float deflection = kFlapDegPerRatio * flap;
                const float cambered = element_lift(m, el, alpha - deflection) + line.per_deg * deflection;
                c.lift += share * (cambered - c.lift);
            }
        }

        // Compressibility.
        const float mach_e = speed / sub.speed_of_sound_mps;
        const float p_factor =
            mach_e < 0.78f ? 1.0f / std::sqrt(std::max(1.0f - (0.85f * mach_e) * (0.85f * mach_e), 0.36f)) : 1.18f;
        float drag_rise = 0.0f;
        if (mach_e > 0.78f && !m.afterburner) {
            const float d = 1.4f * (mach_e - 0.78f);
            drag_rise = std::min(d * d, 0.12f);
        }

        // Ground effect.
        const float g_eff = dot(r, r) < clearance_sq
                                ? free_factor
                                : ground_effect_factor(height_cg + rotate_y(m.orientation, r), m.span_m);
        const float near = 1.0f - g_eff;

        // Coefficients and forces.
        const float cl = (1.0f - 0.28f * m.ice_ratio) * (1.0f + 0.16f * near) * p_factor * c.lift;
        const float cdi = m.unpowered ? 0.0f : g_eff * cl * cl / (m.aspect_ratio * kPi * 0.85f) * 0.12f;
        const float q = 0.5f * rho * q2 * el.area_m2;
        const float lift = cl * q;
        const float drag = q * (1.0f + 0.45f * m.ice_ratio) * (1.0f - 0.24f * near) * (drag_rise + flap_drag + c.drag + cdi);

        // Element force and its moment about the CG.
        const Vec3 lift_v = Vec3{e * n.x, e * n.y, e * n.z + f} * (lift / speed);
        const Vec3 drag_v = Vec3{-f * n.x, -f * n.y, e - f * n.z} * (drag / speed);
        const Vec3 fe = lift_v + drag_v;
        sub.force_body_n += fe;
        sub.moment_body_nm += cross(r, fe);

        // The airfoil's own pitching moment on mostly horizontal surfaces,
        // and past their stall their force's move aft along the chord (a
        // force at r + (0, 0, s) adds (0, 0, s) × F).
        if (std::fabs(n.y) > 0.5f) {
            sub.moment_body_nm.x += c.moment * q * el.chord_m;
            if (past_stall_laws) {
                const float shift = post_stall_cp_shift_m(f, e, el.chord_m, stall_deg, stall_tan);
                if (shift > 0.0f) {
                    sub.moment_body_nm.x -= shift * fe.y;
                    sub.moment_body_nm.y += shift * fe.x;
                }
            }
        }

        // Force display.
        if (sub.records_force_vectors) {
            const Vec3 origin = m.position + rotate(m.orientation, r);
            m.force_vectors.push_back({origin, rotate(m.orientation, lift_v), ForceVector::Lift});
            m.force_vectors.push_back({origin, rotate(m.orientation, drag_v), ForceVector::Drag});
        }
    }
}

ControlPower control_power(const FlightModel& m, const ControlInputs& copy, float density_kgm3) {
    const Vec3 air_body = rotate_inverse(m.orientation, m.velocity - m.air_wind_mps);
    const float aw = length(air_body);
    const float propwash = propwash_speed(m, copy);
    // Moments (N m) and lift (N) per degree of an element's angle of attack,
    // summed over the elements: the elevators' pitching moment, the pitch
    // stiffness (nose-down moment per degree of the whole aircraft's angle),
    // the lift, the ailerons' rolling moment and the roll damping (per rad/s).
    float elevator = 0.0f, stiffness = 0.0f, lift = 0.0f, aileron = 0.0f, damping = 0.0f;
    for (const WingElement& el : m.wing_elements) {
        const Vec3& r = el.position;
        const Vec3& n = el.normal;
        const float f = dot(air_body, n);
        float e = -air_body.z;
        if (propwash > 0.1f && in_propwash(el)) e += propwash;
        const float q2 = f * f + e * e;
        if (q2 < 0.05f) continue;
        const float q = 0.5f * density_kgm3 * q2 * el.area_m2;
        const float lift_per_deg = element_lift_line(m, el).per_deg * q;
        // A lift rise aft of the CG pitches the nose down.
        const float nose_down_per_deg = lift_per_deg * r.z * n.y;
        // The wing's downwash takes part of a powered aircraft's tail's
        // angle away as the aircraft's angle grows.
        float felt = 1.0f;
        if (in_tail_downwash(m, el, e)) {
            felt = 1.0f - kDownwashLiftPerDeg * 2.0f / (m.aspect_ratio * kPi) * kRadiansPerDegreeInverse *
                              kDownwashShare;
        }
        if (el.elevator) elevator += kElevatorDegPerPitch * nose_down_per_deg;
        stiffness += nose_down_per_deg * felt - kCgShiftMomentShare * m.cg_shift_m * lift_per_deg * n.y;
        lift += lift_per_deg * n.y;
        const float roll_arm = r.x * n.y - r.y * n.x;
        if (el.aileron) aileron += kAileronDegPerRoll * lift_per_deg * el.side * roll_arm;
        damping += lift_per_deg * kRadiansPerDegreeInverse / std::max(e, 1.0f) * roll_arm * roll_arm;
    }
    // The airframe's roll damping (aero_airframe).
    const float d = std::min(aw / 50.0f, 2.0f) + 0.25f;
    damping += 1200.0f * std::clamp(m.mass_kg / 1050.0f, 0.5f, 250.0f) * d;
    if (m.afterburner && aw > kFbwFromMps && !m.on_ground) {
        const float ix = m.inertia.x, iz = m.inertia.z;
        const float share = fbw_aero_share(0.5f * density_kgm3 * aw * aw);
        elevator = share * elevator + kFbwPitchStiffness * ix * kFbwAoaPerPitchDeg * kRadiansPerDegree;
        stiffness = share * stiffness + kFbwPitchStiffness * ix * kRadiansPerDegree;
        aileron = std::fabs(aileron) + kFbwRollDamping * kFbwRollCommandPerDamping * iz;
        damping += kFbwRollDamping * iz;
    }
    ControlPower p;
    p.aoa_deg_per_pitch = stiffness > 0.0f ? elevator / stiffness : std::numeric_limits<float>::infinity();
    p.load_per_aoa_deg = lift / (std::max(m.mass_kg, 1.0f) * kStandardGravityMps2);
    p.roll_radps_per_roll = std::fabs(aileron) / damping;
    return p;
}

void aero_airframe(FlightModel& m, SubStep& sub, const ControlInputs& copy) {
    const Vec3& air_body = sub.air_velocity_body_mps;
    const Vec3& w = m.angular_rate;
    const float aw = sub.airspeed_mps;
    const float mach = sub.mach;
    const float q0 = 0.5f * sub.atmosphere.density_kgm3;
    const double t = m.sim_time;
    const bool jet = m.engine_kind == EngineKind::Jet;
    Vec3& F = sub.force_body_n;
    Vec3& M = sub.moment_body_nm;

    // Wave drag.
    float c_wave = 0.0f;
    if (mach > 0.85f) {
        const float u = (mach - 1.02f) / 0.14f;
        const float k = m.afterburner ? 0.09f : 0.32f;
        c_wave = k * std::exp(-(u * u)) + (mach > 1.05f ? 0.25f * k : 0.0f);
    }
    // Airframe size.
    const float size = std::pow(std::clamp(m.dry_mass_kg / 900.0f, 0.5f, 45.0f), 0.67f);
    // Gear.
    const float c_gear = m.gear_retractable ? m.gear_ratio * (jet ? 0.14f : 0.35f) : 0.0f;
    // Spoilers.
    const float throttle = copy.throttle;
    float brake = copy.speedbrake;
    if (aw > 15.0f && m.auto_spoilers_armed && m.on_ground && throttle < 0.15f) {
        m.spoilers_deployed = true;
        brake = std::max(copy.speedbrake, 1.0f);
    } else if (m.on_ground && throttle > 0.35f) {
        m.spoilers_deployed = false;
    } else if (m.on_ground) {
        if (m.spoilers_deployed) brake = std::max(copy.speedbrake, 1.0f);
    } else {
        m.spoilers_deployed = false;
    }
    const float c_spoiler = 1.8f * std::clamp(brake, 0.0f, 1.0f);
    // Base drag and drag chute.
    const float c_base = (m.afterburner || m.unpowered) ? 0.08f : (jet ? 0.24f : 0.65f);
    const float c_chute = copy.drag_chute ? 18.0f : 0.0f;
    // Drag along the motion and side force.
    if (aw > 0.1f) {
        F -= air_body * ((c_wave + c_spoiler + c_gear + c_base + c_chute) * size * q0 * aw);
        const float side = q0 * aw * aw * std::clamp(air_body.x / aw, -1.0f, 1.0f) * size;
        F.x -= 1.15f * side;
        M.y -= 0.45f * side;
    }
    // Fuel and centre of gravity.
    const float phi = m.fuel_capacity_kg > 1.0f ? std::clamp(m.fuel_kg / m.fuel_capacity_kg, 0.0f, 1.0f) : 0.5f;
    m.cg_shift_m = (0.5f - phi) * 0.28f + m.cg_offset_m;
    float fuel_sum = 0.0f, fuel_x = 0.0f;
    for (const FuelTank& tank : m.tanks) {
        fuel_sum += tank.fuel_kg;
        fuel_x += tank.fuel_kg * tank.position.x;
    }
    m.cg_lateral_m = fuel_sum > 1.0f ? std::clamp(fuel_x / std::max(m.mass_kg, 200.0f), -1.2f, 1.2f) : 0.0f;
    M.x += kCgShiftMomentShare * m.cg_shift_m * F.y;
    M.z -= 0.65f * m.cg_lateral_m * F.y;
    // Overspeed and flap limit, in the air only.
    if (!m.on_ground) {
        const float ias = std::sqrt(sub.atmosphere.density_kgm3 / kSeaLevelDensityKgm3) * aw * kKnotsPerMps;
        m.overspeed = ias > m.vne_kt || mach > m.mmo;
        if (m.overspeed) {
            const float k = std::clamp(m.mass_kg / 1050.0f, 0.5f, 180.0f);
            M.x += 240.0f * k * sin_at(48.0f, t);
            M.z += 210.0f * k * cos_at(62.88f, t);
        }
        if (copy.flap_request > 0.2f && ias > m.vfe_kt + 18.0f) m.flaps_jammed = true;
    } else {
        m.overspeed = false;
    }
    // Rate damping.
    const float d = std::min(aw / 50.0f, 2.0f) + 0.25f;
    const float k = std::clamp(m.mass_kg / 1050.0f, 0.5f, 250.0f);
    M.z -= 1200.0f * k * d * w.z;
    M.x -= 1400.0f * k * d * w.x;
    M.y -= 1600.0f * k * d * w.y;
    // Stall buffet and wing drop.
    const float stall_deg = airframe_stall_angle_deg(m, copy.flap_request);
    if (!m.on_ground && !m.rotorcraft && aw > 15.0f && m.aoa_deg > stall_deg) {
        const float s = std::clamp((m.aoa_deg - stall_deg) / 10.0f, 0.0f, 1.5f);
        M.z += (280.0f * cos_at(38.36f, t) + (m.slip_deg >= 0.0f ? 540.0f : -540.0f)) * s * k;
        M.x += (-320.0f + 420.0f * sin_at(28.0f, t)) * s * k;
    }
    // Mach tuck of jets, else the fly-by-wire law of afterburning aircraft.
    if (!m.on_ground && jet && !m.afterburner && mach > 0.82f) {
        const float g = std::clamp((mach - 0.82f) / 0.12f, 0.0f, 1.5f);
        M.x -= q0 * aw * aw * size * (2.5f * g * sin_at(36.0f, t) + 14.0f * g);
    } else if (m.afterburner && aw > kFbwFromMps && !m.on_ground) {
        const Vec3& I = m.inertia;
        const float alpha_b = std::atan2(-air_body.y, std::max(-air_body.z, 10.0f));
        const float beta_b = std::asin(std::clamp(air_body.x / aw, -1.0f, 1.0f));
        M.x = fbw_aero_share(q0 * aw * aw) * M.x - 14.0f * I.x * w.x +
              kFbwPitchStiffness * I.x * (kFbwAoaPerPitchDeg * sub.pitch_command * kPi / 180.0f - alpha_b);
        M.y -= 12.0f * I.y * w.y + 32.0f * I.y * beta_b;
        M.z -= kFbwRollDamping * I.z * (kFbwRollCommandPerDamping * copy.yoke_roll + w.z);
    }
}

}  // namespace corvane
