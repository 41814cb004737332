// Electrical bus, autopilot and autothrottle, flight director, cabin, wing
// flex and skin temperature.
#include "systems_internal.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "aero_internal.hpp"
#include "corvane/fdm/atmosphere.hpp"
#include "corvane/fdm/attitude.hpp"
#include "corvane/fdm/fuel_gauges.hpp"
#include "fdm_math.hpp"

namespace corvane {

namespace {

constexpr float kMinBusVolts = 18.0f;

// The yokes' gains, scaled by how the aircraft answers them (control_power),
// so that the laws fly every aircraft alike. The pitch law asks for
// kAoaPerPitchErrorDeg of angle of attack per degree of pitch error (a fixed
// 0.05 of yoke per degree asks the trainer, whose unit of pitch command
// holds about 10°, for half of it, and a nearly neutral aircraft for several
// degrees, which it overshoots); the roll laws' gains are for an aircraft
// that rolls at kReferenceRollRadps per unit of roll command (the
// trainer's), scaled by its inverse for others (a fighter at its cruise
// speed rolls ten times faster). Each aircraft's answer is held to a range;
// below kGainsFromMps it is not weighed and the fixed gains stand
// (kFixedPitchYokePerDeg and the roll laws' own).
constexpr float kAoaPerPitchErrorDeg = 1.0f;
constexpr float kMinAoaPerPitchDeg = 2.0f;
constexpr float kMaxAoaPerPitchDeg = 500.0f;
constexpr float kFixedPitchYokePerDeg = 0.05f;
constexpr float kReferenceRollRadps = 1.0f;
constexpr float kMinRollRadps = 0.25f;
constexpr float kMaxRollRadps = 20.0f;
constexpr float kGainsFromMps = 10.0f;
// The answer changes with the speed, the flaps and the throttle's propwash,
// slowly beside the laws: it is weighed again this often.
constexpr float kGainsWeighEveryS = 0.25f;
// The pitch law's vertical speed term: degrees of pitch per ft/min up to
// kPitchPerFpmUpToMps, above it in proportion to the inverse of the speed,
// so that a vertical speed error asks every aircraft for the same change of
// flight path (at the fixed gain a fighter at 350 m/s asked for ten times
// the path change it needed, and oscillated).
constexpr float kPitchPerFpm = 0.008f;
constexpr float kPitchPerFpmUpToMps = 36.0f;
constexpr float kMaxYokePitch = 0.5f;
// The pitch trim the autopilot learns (FlightModel::ap_pitch_trim): a
// steady yoke of its pitch law becomes trim over this time, so that the law
// holds its target also where the pilot's elevator trim is not the one the
// speed needs (a climb at the cruise throttle, a heavy aircraft's glide
// path).
constexpr float kPitchTrimTimeS = 5.0f;
constexpr float kMaxPitchTrim = 0.5f;
// The angle of attack of steady flight is taken as the present one less
// what the load factor shows it holds beyond it, at most this much.
constexpr float kMaxAoaExcessDeg = 5.0f;
// The coupled approach's glide path: the vertical speed it asks for per dot
// above the path beyond the path's own descent at the ground speed, and the
// most it asks for (ft/min).
constexpr float kGlidePathFpmPerDot = 2000.0f;
constexpr float kGlidePathMaxDescentFpm = 2000.0f;
constexpr float kGlidePathMaxClimbFpm = 200.0f;
constexpr float kGlidePathTan = 0.052407779f;  // tan 3°
// The flare: once the wheels are this low the throttle goes to idle and the
// descent asked for shrinks with the wheels' height, from the glide path's
// down to kTouchdownSinkFpm.
constexpr float kFlareWheelsM = 15.0f;
constexpr float kTouchdownSinkFpm = 200.0f;
// The coupled approach steers by the track over the ground once the aircraft
// moves over it faster than this, so that in a crosswind it holds the
// localizer in a crab rather than as far off it as the crab angle asks.
constexpr float kApproachTrackFromMps = 10.0f;
// It levels the wings below this height above the ground, banking at most
// this much per foot of height there and turning at most this far off the
// course for the localizer.
constexpr float kLevelWingsBelowFt = 100.0f;
constexpr float kLowBankDegPerFt = 0.08f;
constexpr float kLowCourseCorrectionDeg = 2.0f;
// Below this height it takes the crab out with the rudder: rudder per degree
// of heading off the localizer course, and against the turn per rad/s, so
// that the nose points down the runway when the wheels touch.
constexpr float kDecrabBelowFt = 20.0f;
constexpr float kDecrabRudderPerDeg = 0.2f;
constexpr float kDecrabRudderPerRadps = 1.0f;
// Its roll-out steers for the runway's centreline by the distance across
// it: toward the centreline at the point it rolls over in kRolloutAheadS,
// at least kRolloutMinAheadM ahead, so that it closes on the centreline
// over the same few seconds at any speed, and at most
// kRolloutMaxCorrectionDeg off the course. Nosewheel steering and rudder
// per degree of heading error, at most kRolloutMaxSteer, and against the
// nose's turn per degree per second, so that the nose comes onto the course
// without swinging past it (a tail-dragger's swings grow); the turn's share
// falls with the inverse of the speed above kRolloutDampingUpToMps, where
// the rudder answers within a step (at the taxi speeds' share a jumbo's
// rudder swung its nose from side to side step by step). Aileron per degree
// of bank, so that a crosswind lifting the upwind wing meets the aileron
// held into it.
constexpr float kRolloutAheadS = 3.0f;
constexpr float kRolloutMinAheadM = 30.0f;
constexpr float kRolloutMaxCorrectionDeg = 10.0f;
constexpr float kRolloutSteerGain = 0.3f;
constexpr float kRolloutSteerPerDegps = 0.04f;
constexpr float kRolloutDampingUpToMps = 30.0f;
constexpr float kRolloutMaxSteer = 1.0f;
constexpr float kRolloutAileronPerDeg = 0.3f;
// It pushes the nose down toward the attitude the aircraft stands in, at
// this much yoke per degree above it, never pulling: a nose wheel comes down
// and stays down to steer, a tail wheel comes down as the speed goes.
constexpr float kRolloutPushPerDeg = 0.1f;

constexpr double kSecondsPerHour = 3600.0;
constexpr double kSecondsPerDay = 86400.0;

}  // namespace

void electrical_bus(FlightModel& m) {
    if (m.electrical_failed) {
        m.bus_volts = 0.0f;
    } else if ((m.generator_on && m.any_engine_runs()) || (m.ground_power && m.on_ground)) {
        m.bus_volts = 28.0f;
    } else if (m.apu_running) {
        m.bus_volts = 27.5f;
    } else if (m.battery_on) {
        m.bus_volts = 24.0f;
    } else {
        m.bus_volts = 0.0f;
    }
}

namespace {

// The speed over the ground, horizontal (m/s).
float ground_speed_mps(const FlightModel& m) { return std::hypot(m.velocity.x, m.velocity.z); }

}  // namespace

float heading_error_deg(float target_deg, float heading_deg) {
    float e = target_deg - heading_deg;
    if (e > 180.0f) e -= 360.0f;
    if (e < -180.0f) e += 360.0f;
    return e;
}

// The direction the coupled approach steers by (degrees): the track over the
// ground, or the heading while the aircraft hardly moves over the ground.
float approach_track_deg(const FlightModel& m) {
    const float ground_speed = ground_speed_mps(m);
    if (!(ground_speed > kApproachTrackFromMps)) return m.heading_deg;
    return std::atan2(m.velocity.x, -m.velocity.z) * kRadiansPerDegreeInverse;
}

// The coupled approach's bank target (degrees) at `height_ft` above the
// ground: toward the localizer course bent by the deviation, against the
// track the aircraft makes (approach_track_deg). Below kLevelWingsBelowFt
// the bend is held within kLowCourseCorrectionDeg and the law is cut in
// proportion to the height and held within kLowBankDegPerFt of bank per
// foot, so that the wings come level for the touchdown: over the runway the
// deviation, an angle seen from the glide path's origin, grows steeply with
// every metre off the centreline, and the full law would weave the aircraft
// from side to side through the flare.
float approach_bank_deg(const FlightModel& m, float height_ft) {
    float correction = 10.0f * m.loc_dev;
    if (height_ft < kLevelWingsBelowFt) {
        correction = std::clamp(correction, -kLowCourseCorrectionDeg, kLowCourseCorrectionDeg);
    }
    const float track = std::fmod(m.ils_course_deg - correction + 360.0f, 360.0f);
    const float bank = std::clamp(1.4f * heading_error_deg(track, approach_track_deg(m)), -22.0f, 22.0f);
    if (!(height_ft < kLevelWingsBelowFt)) return bank;
    const float low = std::max(height_ft, 0.0f);
    const float limit = kLowBankDegPerFt * low;
    return std::clamp(bank * low / kLevelWingsBelowFt, -limit, limit);
}

// The de-crab below kDecrabBelowFt: the rudder turns the nose onto the
// localizer course while the bank target holds the track.
float decrab_rudder(const FlightModel& m) {
    // The heading turns against the yaw rate about body y.
    const float rudder = kDecrabRudderPerDeg * heading_error_deg(m.ils_course_deg, m.heading_deg) +
                         kDecrabRudderPerRadps * m.angular_rate.y;
    return std::clamp(rudder, -1.0f, 1.0f);
}

// The roll-out after a coupled approach: idle, the spoilers out, wings held
// level with the aileron, the nose pushed down to the attitude the aircraft
// stands in and the nosewheel and rudder steering for the centreline. The
// wheel brakes act as an autobrake (gear_contact).
void approach_rollout(const FlightModel& m, ControlInputs& copy) {
    const float ground_speed = ground_speed_mps(m);
    const float ahead_m = std::max(kRolloutAheadS * ground_speed, kRolloutMinAheadM);
    const float correction = std::clamp(std::atan2(m.centreline_offset_m, ahead_m) * kRadiansPerDegreeInverse,
                                        -kRolloutMaxCorrectionDeg, kRolloutMaxCorrectionDeg);
    const float course = std::fmod(m.ils_course_deg - correction + 360.0f, 360.0f);
    // The heading turns against the yaw rate about body y.
    const float turn_degps = -m.angular_rate.y * kRadiansPerDegreeInverse;
    copy.throttle = 0.0f;
    copy.yoke_roll = std::clamp(-kRolloutAileronPerDeg * m.roll_deg, -1.0f, 1.0f);
    const float rest_pitch_deg = attitude_deg(m.rest_attitude).pitch_deg;
    copy.yoke_pitch = std::clamp(kRolloutPushPerDeg * (rest_pitch_deg - m.pitch_deg), -1.0f, 0.0f);
    copy.speedbrake = 1.0f;
    const float steer =
        kRolloutSteerGain * heading_error_deg(course, m.heading_deg) -
        kRolloutSteerPerDegps * std::min(kRolloutDampingUpToMps / std::max(ground_speed, 1.0f), 1.0f) * turn_degps;
    copy.yoke_heading = std::clamp(steer, -kRolloutMaxSteer, kRolloutMaxSteer);
}

bool FlightModel::approach_rollout_active() const {
    return ap_rollout_armed && ap_master && ap_approach && on_ground && bus_volts >= kMinBusVolts;
}

namespace {

// A positive `value` held to lo..hi; not a number reads lo.
float held(float value, float lo, float hi) { return value > lo ? std::min(value, hi) : lo; }

}  // namespace

AutopilotGains autopilot_gains(const FlightModel& m, const ControlInputs& copy, float origin_elevation_m) {
    AutopilotGains g;
    g.pitch_yoke_per_deg = kFixedPitchYokePerDeg;
    if (!(m.tas_mps >= kGainsFromMps)) return g;
    const float density = isa_atmosphere(m.position.y + origin_elevation_m).density_kgm3;
    const ControlPower power = control_power(m, copy, density);
    g.pitch_yoke_per_deg =
        kAoaPerPitchErrorDeg / held(power.aoa_deg_per_pitch, kMinAoaPerPitchDeg, kMaxAoaPerPitchDeg);
    g.roll_scale = kReferenceRollRadps / held(power.roll_radps_per_roll, kMinRollRadps, kMaxRollRadps);
    g.load_per_aoa_deg = finite_or(std::max(power.load_per_aoa_deg, 0.0f), 0.0f);
    return g;
}

std::optional<VerticalTarget> vertical_target(const FlightModel& m, float origin_elevation_m) {
    VerticalTarget t;
    if (m.ap_approach) {
        const float ground_speed = ground_speed_mps(m);
        const float path_fpm = ground_speed * kGlidePathTan * kFpmPerMps;
        const float wheels_m = m.position.y - m.ground_height - m.rest_height_m;
        if (wheels_m >= kFlareWheelsM) {
            t.vs_fpm = std::clamp(-kGlidePathFpmPerDot * m.gs_dev - path_fpm, -kGlidePathMaxDescentFpm,
                                  kGlidePathMaxClimbFpm);
        } else {
            t.vs_fpm = -std::max(path_fpm * std::max(wheels_m, 0.0f) / kFlareWheelsM, kTouchdownSinkFpm);
            t.idle = true;
        }
        t.lo_deg = -8.0f, t.hi_deg = 10.0f;
    } else if (m.ap_vs_mode) {
        t.vs_fpm = m.ap_vs_fpm;
        t.lo_deg = -10.0f, t.hi_deg = 14.0f;
    } else if (m.ap_alt_mode) {
        const float altitude_ft = (m.position.y + origin_elevation_m) / kMetresPerFoot;
        t.vs_fpm = std::clamp(2.5f * (m.ap_altitude_ft - altitude_ft), -700.0f, 700.0f);
        t.lo_deg = -8.0f, t.hi_deg = 12.0f;
    } else {
        return std::nullopt;
    }
    return t;
}

float path_pitch_deg(const FlightModel& m, float vs_fpm, float load_per_aoa_deg) {
    const float speed = std::max(m.tas_mps, 1.0f);
    const float path_deg = std::asin(std::clamp(vs_fpm / kFpmPerMps / speed, -1.0f, 1.0f)) * kRadiansPerDegreeInverse;
    const float cos_bank = std::max(std::cos(m.roll_deg * kRadiansPerDegree), 0.5f);
    const float excess = load_per_aoa_deg > 0.0f ? std::clamp((m.g_load - 1.0f / cos_bank) / load_per_aoa_deg,
                                                              -kMaxAoaExcessDeg, kMaxAoaExcessDeg)
                                                 : 0.0f;
    return path_deg + (m.aoa_deg - excess) * cos_bank;
}

namespace {

// The yoke pitch that flies `target`, and the autopilot's pitch trim
// learnt on the way (it grows only while the yoke is not held at its limit).
float pitch_yoke(FlightModel& m, const VerticalTarget& target, const AutopilotGains& gains, float dt_s) {
    const float per_fpm = kPitchPerFpm * std::min(kPitchPerFpmUpToMps / std::max(m.tas_mps, 1.0f), 1.0f);
    const float base = path_pitch_deg(m, target.vs_fpm, gains.load_per_aoa_deg);
    const float pitch_target = std::clamp(base + per_fpm * (target.vs_fpm - m.vs_fpm), target.lo_deg, target.hi_deg);
    const float yoke = gains.pitch_yoke_per_deg * (pitch_target - m.pitch_deg);
    const float trim = std::clamp(m.ap_pitch_trim + yoke * dt_s / kPitchTrimTimeS, -kMaxPitchTrim, kMaxPitchTrim);
    if (std::fabs(yoke + trim) < kMaxYokePitch || std::fabs(trim) < std::fabs(m.ap_pitch_trim)) {
        m.ap_pitch_trim = finite_or(trim, 0.0f);
    }
    return std::clamp(yoke + m.ap_pitch_trim, -kMaxYokePitch, kMaxYokePitch);
}

}  // namespace

void autopilot_step(FlightModel& m, ControlInputs& copy, float dt_s, float origin_elevation_m) {
    const bool powered = m.bus_volts >= kMinBusVolts;
    if (!m.ap_master || !m.ap_approach) m.ap_rollout_armed = false;
    if (m.approach_rollout_active()) approach_rollout(m, copy);
    bool idle = false;
    if (powered && m.ap_master && !m.on_ground) {
        m.ap_gains_age_s += dt_s;
        if (!(m.ap_gains_age_s < kGainsWeighEveryS)) {
            m.ap_gains = autopilot_gains(m, copy, origin_elevation_m);
            m.ap_gains_age_s = 0.0f;
        }
        const AutopilotGains& gains = m.ap_gains;
        // Lateral.
        if (m.ap_approach) {
            m.ap_rollout_armed = true;
            const float height_ft = (m.position.y - m.ground_height) / kMetresPerFoot;
            copy.yoke_roll = std::clamp(gains.roll_scale * 0.04f * (approach_bank_deg(m, height_ft) - m.roll_deg),
                                        -0.5f, 0.5f);
            if (height_ft < kDecrabBelowFt) copy.yoke_heading = decrab_rudder(m);
        } else if (m.ap_hdg_mode || m.ap_nav_mode) {
            const float target = m.ap_nav_mode ? m.desired_track_deg : m.ap_heading_deg;
            const float bank = std::clamp(1.4f * heading_error_deg(target, m.heading_deg), -25.0f, 25.0f);
            copy.yoke_roll = std::clamp(gains.roll_scale * 0.035f * (bank - m.roll_deg), -0.6f, 0.6f);
        }
        // Vertical.
        if (const std::optional<VerticalTarget> target = vertical_target(m, origin_elevation_m)) {
            copy.yoke_pitch = pitch_yoke(m, *target, gains, dt_s);
            idle = target->idle;
        } else {
            m.ap_pitch_trim = 0.0f;
        }
    } else {
        m.ap_pitch_trim = 0.0f;
        m.ap_gains_age_s = std::numeric_limits<float>::infinity();
    }
    if (powered && m.autothrottle && !m.on_ground) {
        const float error = m.at_mach_mode ? 550.0f * (m.ap_mach - m.mach) : m.ap_ias_kt - m.ias_kt;
        copy.throttle = std::clamp(0.55f + 0.018f * error, 0.05f, 1.0f);
    }
    // The flare closes the throttle, also against the autothrottle.
    if (idle) copy.throttle = 0.0f;
}

void cabin_step(FlightModel& m, const SubStep& sub, float origin_elevation_m) {
    const bool pressurised = m.mass_kg > 3500.0f && !m.rotorcraft && !m.unpowered;
    const bool bleed = m.apu_running ||
                       std::any_of(m.engines.begin(), m.engines.end(), [](const EngineState& e) { return e.running; });
    const float altitude_ft = std::max((m.position.y + origin_elevation_m) / kMetresPerFoot, 0.0f);
    float target = altitude_ft, limit = pressurised ? 42000.0f : 18000.0f, gain = 12.0f;
    if (pressurised && m.packs_on && bleed) {
        target = std::min(altitude_ft, std::max(m.cabin_alt_limit_ft, 0.0f));
        limit = 500.0f;
        gain = 6.0f;
    }
    m.cabin_vs_fpm = std::clamp(gain * (target - m.cabin_alt_ft), -limit, limit);
    m.cabin_alt_ft = std::max(m.cabin_alt_ft + m.cabin_vs_fpm / 60.0f * sub.length_s, 0.0f);
    const float cabin_pa = isa_atmosphere(m.cabin_alt_ft * kMetresPerFoot).pressure_pa;
    m.cabin_diff_psi = std::clamp((cabin_pa - sub.atmosphere.pressure_pa) / 6894.757f, 0.0f, 8.6f);
    if (m.cabin_alt_ft > 12500.0f) {
        const float rate = std::clamp((m.cabin_alt_ft - 12500.0f) / 15000.0f, 0.15f, 1.5f) * 0.085f;
        m.hypoxia = std::min(m.hypoxia + rate * sub.length_s, 1.0f);
    } else {
        m.hypoxia = std::max(m.hypoxia - 0.12f * sub.length_s, 0.0f);
    }
}

FlightDirectorCues flight_director_cues(const FlightModel& m) {
    if (!m.ap_master) return {m.pitch_deg, m.roll_deg};
    FlightDirectorCues c;
    // Height above the local origin, not the altitude the altitude hold uses.
    c.pitch_deg = std::clamp(0.015f * (m.ap_altitude_ft - m.position.y / kMetresPerFoot), -10.0f, 12.0f);
    float e = std::fmod(m.ap_heading_deg - m.heading_deg + 540.0f, 360.0f);
    if (e < 0.0f) e += 360.0f;
    c.roll_deg = std::clamp(0.8f * (e - 180.0f), -25.0f, 25.0f);
    return c;
}

float blackout_ratio(const FlightModel& m) {
    return std::max(m.hypoxia, std::clamp((m.g_load - 5.5f) / 3.5f, 0.0f, 1.0f));
}

void wing_flex_step(FlightModel& m) {
    const float phi = std::clamp(m.fuel_kg / std::max(m.fuel_capacity_kg, 1.0f), 0.0f, 1.0f);
    const float target = m.on_ground ? -1.2f - 0.9f * phi : (m.g_load - 0.35f) * 3.8f - 0.9f * phi;
    m.wing_flex_rate += (-5.32f * m.wing_flex_rate + 90.25f * (target - m.wing_flex_deg)) / 60.0f;
    m.wing_flex_deg = std::clamp(m.wing_flex_deg + m.wing_flex_rate / 60.0f, -6.0f, 18.0f);
}

void skin_temperature_step(FlightModel& m) {
    m.skin_temp_c =
        m.mach * m.mach * std::max(std::exp(-std::max(m.position.y, 0.0f) / 8500.0f), 0.04f) * 38.0f + m.oat_c;
}

void cockpit_clock_step(FlightModel& m) {
    const float hours = m.weather.time_of_day_hours;
    if (hours != m.clock_set_hours) {
        m.clock_set_hours = hours;
        m.clock_set_at_s = m.sim_time;
    }
}

float local_time_s(const FlightModel& m) {
    const double since_s = std::max(m.sim_time - m.clock_set_at_s, 0.0);
    const double t = std::fmod(static_cast<double>(m.clock_set_hours) * kSecondsPerHour + since_s, kSecondsPerDay);
    // A time of day that is not a number (or a negative one) reads midnight
    // onwards.
    if (!(t >= 0.0)) return static_cast<float>(std::fmod(since_s, kSecondsPerDay));
    return static_cast<float>(t);
}

float fuel_pressure_psi(const FlightModel& m, const ControlInputs& copy, std::size_t engine) {
    const bool running = engine < m.engines.size() && m.engines[engine].running;
    return engine_fuel_pressure_psi(m.tanks, m.fuel_kg, m.tank_selector, running,
                                    copy.fuel_pump && m.bus_volts >= kMinBusVolts);
}

}  // namespace corvane
