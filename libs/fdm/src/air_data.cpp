// Air data, ILS deviations and placement of the flight model.
#include <algorithm>
#include <cmath>
#include <limits>

#include "corvane/fdm/air_data.hpp"
#include "corvane/fdm/atmosphere.hpp"
#include "corvane/fdm/attitude.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/fdm/trim.hpp"
#include "environment_internal.hpp"
#include "fdm_math.hpp"

namespace corvane {

namespace {

// The top of a winch launch: the height above the ground the glider is
// released at, and the speed and climb the winch leaves it with (m, m/s).
constexpr float kWinchReleaseHeightM = 300.0f;
constexpr float kWinchReleaseSpeedMps = 34.0f;
constexpr float kWinchReleaseClimbMps = 2.5f;

}  // namespace

AirData air_data(const Quat& orientation, const Vec3& velocity_mps, const Vec3& wind_mps, const Atmosphere& air) {
    const Vec3 air_body = rotate_inverse(orientation, velocity_mps - wind_mps);
    AirData d;
    d.tas_mps = length(air_body);
    d.mach = mach_number(d.tas_mps, air);
    d.ias_kt = std::sqrt(air.density_kgm3 / kSeaLevelDensityKgm3) * d.tas_mps * kKnotsPerMps;
    d.aoa_deg = std::fabs(air_body.z) > 1.0f ? std::atan2(-air_body.y, -air_body.z) * kRadiansPerDegreeInverse : 0.0f;
    d.slip_deg = d.tas_mps > 1.0f
                     ? std::asin(std::clamp(air_body.x / d.tas_mps, -1.0f, 1.0f)) * kRadiansPerDegreeInverse
                     : 0.0f;
    return d;
}

void FlightModel::update_air_data(float origin_elevation_m) {
    altitude_msl_m = origin_elevation_m + position.y;
    const Atmosphere atm = isa_atmosphere(altitude_msl_m);
    oat_c = atm.temperature_k - kZeroCelsiusK;
    // Speeds and angles through the air; the vertical speed over the ground.
    const AirData air = air_data(orientation, velocity, air_wind_mps, atm);
    tas_mps = air.tas_mps;
    mach = air.mach;
    if (!pitot_failed) ias_kt = air.ias_kt;
    aoa_deg = air.aoa_deg;
    slip_deg = air.slip_deg;
    vs_fpm = velocity.y * kFpmPerMps;
    vs_mps = velocity.y;

    const AttitudeDeg a = attitude_deg(orientation);
    heading_deg = a.heading_deg;
    pitch_deg = a.pitch_deg;
    roll_deg = a.roll_deg;
}

void FlightModel::update_ils(const Vec3& thr, const Vec3& far) {
    const float dx = far.x - thr.x;
    const float dz = far.z - thr.z;
    const float len = std::max(std::sqrt(dx * dx + dz * dz), 100.0f);
    const float ex = dx / len;
    const float ez = dz / len;
    ils_course_deg = std::fmod(std::atan2(ex, -ez) * kRadiansPerDegreeInverse + 360.0f, 360.0f);

    // The glide path starts 300 m beyond the threshold.
    const float gx = thr.x + 300.0f * ex;
    const float gz = thr.z + 300.0f * ez;
    const float h = position.y - thr.y;
    const float rx = position.x - gx;
    const float rz = position.z - gz;
    const float dist = std::max(-(ex * rx + ez * rz), 20.0f);
    const float cross_track = rz * ex - rx * ez;  // positive right of the inbound course
    centreline_offset_m = cross_track;
    loc_dev = std::clamp(std::atan(cross_track / dist) * kRadiansPerDegreeInverse, -2.5f, 2.5f);
    gs_dev = std::clamp((std::atan(std::max(h, 0.0f) / dist) * kRadiansPerDegreeInverse - 3.0f) / 0.28f, -2.5f, 2.5f);
}

void FlightModel::place_on_ground(const Vec3& point, float heading_rad, float ground) {
    position = {point.x, ground + rest_height_m, point.z};
    orientation = quat_about_y(-heading_rad) * rest_attitude;
    velocity = {};
    clear_for_placement();
    gear_ratio = 1.0f;  // standing on it
    engine_rpm = 750.0f;
    on_ground = true;
    ground_height = ground;
    update_air_data(0.0f);
}

void FlightModel::clear_for_placement() {
    angular_rate = {};
    for (GearLeg& g : gear_legs) {
        g.compression_m = 0.0f;
        g.grip_offset_m = {};
        g.side_deflection_m = 0.0f;
    }
    for (AirframeContact& a : airframe_contacts) a.compression_m = 0.0f;
    for (AirframeContact& a : belly_contacts) a.compression_m = 0.0f;
    on_water = false;
    touchdown_vs_fpm.reset();  // a placement is no landing
    ap_rollout_armed = false;
    ap_pitch_trim = 0.0f;
    ap_gains_age_s = std::numeric_limits<float>::infinity();
    air_wind_mps = steady_wind_mps(weather);
    g_load = 1.0f;  // steady flight or at rest, not the last step's pull
}

void FlightModel::winch_launch(ControlInputs& controls, float origin_elevation_m) {
    position.y = ground_height + kWinchReleaseHeightM;
    // Released along the nose's heading; north when the nose points
    // straight up or down.
    const Vec3 f = rotate(orientation, {0.0f, 0.0f, -1.0f});
    const float horiz = std::sqrt(f.x * f.x + f.z * f.z);
    float hx = 0.0f, hz = 0.0f;
    if (horiz > 0.0f && std::isfinite(horiz)) {
        hx = f.x / horiz;
        hz = f.z / horiz;
    }
    on_ground = false;
    on_water = false;
    const float heading_rad = horiz > 0.0f && std::isfinite(horiz) ? std::atan2(hx, -hz) : 0.0f;
    if (const Result<Trim> glide = best_glide_trim(*this, origin_elevation_m)) {
        apply_trim(*this, controls, *glide, heading_rad, origin_elevation_m);
        return;
    }
    // What the trim cannot balance is released as the winch leaves it:
    // along the nose, still climbing.
    velocity = {kWinchReleaseSpeedMps * hx, kWinchReleaseClimbMps, kWinchReleaseSpeedMps * hz};
    clear_for_placement();
    controls.parking_brake = 0.0f;
    update_air_data(origin_elevation_m);
}

}  // namespace corvane
