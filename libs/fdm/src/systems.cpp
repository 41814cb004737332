// Electrical bus, autopilot and autothrottle, flight director, cabin, wing
// flex and skin temperature.
#include "systems_internal.hpp"

#include <algorithm>
#include <cmath>

#include "corvane/fdm/atmosphere.hpp"
#include "corvane/fdm/fuel_gauges.hpp"
#include "fdm_math.hpp"

namespace corvane {

namespace {

constexpr float kMinBusVolts = 18.0f;

// The coupled approach's glide path: the vertical speed it asks for per dot
// above the path, and the most it asks for (ft/min). The pitch law turns
// the difference between the asked and the flown vertical speed into pitch,
// so the aircraft flies as far above the path as it takes to ask for the
// descent its pitch needs: at this gain a fraction of a dot, and within the
// limit also for a light aircraft or in a tailwind.
constexpr float kGlidePathFpmPerDot = 2000.0f;
constexpr float kGlidePathMaxDescentFpm = 2000.0f;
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
// Its roll-out: degrees of course per degree of localizer deviation (at
// most kLowCourseCorrectionDeg); nosewheel steering and rudder per degree of
// heading error, at most kRolloutMaxSteer, so that the nose stays down the
// runway against a crosswind that turns it into the wind; aileron per degree
// of bank, so that a crosswind lifting the upwind wing meets the aileron held
// into it.
constexpr float kRolloutLocalizerGain = 2.0f;
constexpr float kRolloutSteerGain = 0.3f;
constexpr float kRolloutMaxSteer = 1.0f;
constexpr float kRolloutAileronPerDeg = 0.3f;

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

float heading_error_deg(float target_deg, float heading_deg) {
    float e = target_deg - heading_deg;
    if (e > 180.0f) e -= 360.0f;
    if (e < -180.0f) e += 360.0f;
    return e;
}

// The direction the coupled approach steers by (degrees): the track over the
// ground, or the heading while the aircraft hardly moves over the ground.
float approach_track_deg(const FlightModel& m) {
    const float ground_speed = std::hypot(m.velocity.x, m.velocity.z);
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

// The roll-out after a coupled approach: idle, wings held level with the
// aileron, the yoke centred and the nosewheel and rudder steering along the
// localizer course, bent by the deviation as near the ground in the air.
void approach_rollout(const FlightModel& m, ControlInputs& copy) {
    const float correction =
        std::clamp(kRolloutLocalizerGain * m.loc_dev, -kLowCourseCorrectionDeg, kLowCourseCorrectionDeg);
    const float course = std::fmod(m.ils_course_deg - correction + 360.0f, 360.0f);
    copy.throttle = 0.0f;
    copy.yoke_roll = std::clamp(-kRolloutAileronPerDeg * m.roll_deg, -1.0f, 1.0f);
    copy.yoke_pitch = 0.0f;
    copy.yoke_heading = std::clamp(kRolloutSteerGain * heading_error_deg(course, m.heading_deg), -kRolloutMaxSteer,
                                   kRolloutMaxSteer);
}

bool FlightModel::approach_rollout_active() const {
    return ap_rollout_armed && ap_master && ap_approach && on_ground && bus_volts >= kMinBusVolts;
}

void autopilot_step(FlightModel& m, ControlInputs& copy, float origin_elevation_m) {
    const bool powered = m.bus_volts >= kMinBusVolts;
    if (!m.ap_master || !m.ap_approach) m.ap_rollout_armed = false;
    if (m.approach_rollout_active()) approach_rollout(m, copy);
    if (powered && m.ap_master && !m.on_ground) {
        // Lateral.
        if (m.ap_approach) {
            m.ap_rollout_armed = true;
            const float height_ft = (m.position.y - m.ground_height) / kMetresPerFoot;
            copy.yoke_roll = std::clamp(0.04f * (approach_bank_deg(m, height_ft) - m.roll_deg), -0.5f, 0.5f);
            if (height_ft < kDecrabBelowFt) copy.yoke_heading = decrab_rudder(m);
        } else if (m.ap_hdg_mode || m.ap_nav_mode) {
            const float target = m.ap_nav_mode ? m.desired_track_deg : m.ap_heading_deg;
            const float bank = std::clamp(1.4f * heading_error_deg(target, m.heading_deg), -25.0f, 25.0f);
            copy.yoke_roll = std::clamp(0.035f * (bank - m.roll_deg), -0.6f, 0.6f);
        }
        // Vertical: a vertical-speed target, a base pitch and pitch limits.
        bool vertical = true;
        float vs_target = 0.0f, base = 0.0f, lo = 0.0f, hi = 0.0f;
        if (m.ap_approach) {
            const bool high = m.position.y - m.ground_height >= 15.0f;
            vs_target = high ? std::clamp(-kGlidePathFpmPerDot * m.gs_dev - 550.0f, -kGlidePathMaxDescentFpm, 200.0f)
                             : -120.0f;
            base = 1.5f, lo = -8.0f, hi = 10.0f;
        } else if (m.ap_vs_mode) {
            vs_target = m.ap_vs_fpm;
            base = 2.0f, lo = -10.0f, hi = 14.0f;
        } else if (m.ap_alt_mode) {
            const float altitude_ft = (m.position.y + origin_elevation_m) / kMetresPerFoot;
            vs_target = std::clamp(2.5f * (m.ap_altitude_ft - altitude_ft), -700.0f, 700.0f);
            base = 2.5f, lo = -8.0f, hi = 12.0f;
        } else {
            vertical = false;
        }
        if (vertical) {
            const float pitch_target = std::clamp(0.008f * (vs_target - m.vs_fpm) + base, lo, hi);
            copy.yoke_pitch = std::clamp(0.05f * (pitch_target - m.pitch_deg), -0.5f, 0.5f);
        }
    }
    if (powered && m.autothrottle && !m.on_ground) {
        const float error = m.at_mach_mode ? 550.0f * (m.ap_mach - m.mach) : m.ap_ias_kt - m.ias_kt;
        copy.throttle = std::clamp(0.55f + 0.018f * error, 0.05f, 1.0f);
    }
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
    return engine_fuel_pressure_psi(m.fuel_kg, m.tank_selector, running, copy.fuel_pump && m.bus_volts >= kMinBusVolts);
}

}  // namespace corvane
