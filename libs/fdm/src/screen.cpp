// The step's screen of the numbers that reach the model from outside: the
// application, the windows, the route guidance and loaded snapshots write
// them between two steps, and none of them may leave the model non-finite.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "corvane/fdm/flight_model.hpp"
#include "fdm_math.hpp"

namespace corvane {

namespace {

// Ranges the model's formulas stay finite within; where the flight model's
// own rules give a range (wind, turbulence, fuel) it is that one. The
// motion's and the wind's are the model's own numbers (FlightModel,
// WeatherState), which a loaded situation is held to as well.
constexpr float kMaxGroundHeightM = 12000.0f;
constexpr float kMaxThermalMps = 15.0f;
constexpr float kMaxAltitudeFt = 100000.0f;
constexpr float kMaxTargetKt = 2000.0f;
constexpr float kMaxTargetMach = 5.0f;
constexpr float kMaxTargetFpm = 20000.0f;
constexpr float kMaxPayloadKg = 1.0e6f;
constexpr float kMaxDeviationDots = 2.5f;
constexpr float kMaxJatoS = 3600.0f;

// A direction in degrees wrapped into 0..360.
float wrap_deg(float v) {
    const float w = std::fmod(v, 360.0f);
    return w < 0.0f ? w + 360.0f : w;
}

float clamp_each(float v, float limit) { return std::clamp(v, -limit, limit); }

// A finite vector is held to ±limit on each axis and becomes the last finite
// one; a vector with any part that is not finite takes the last finite one
// whole.
void hold_vector(Vec3& v, Vec3& last, float limit) {
    if (is_finite(v)) {
        v = {clamp_each(v.x, limit), clamp_each(v.y, limit), clamp_each(v.z, limit)};
        last = v;
    } else {
        v = last;
    }
}

}  // namespace

void FlightModel::screen_outside_values() {
    // Motion state: a vector or quaternion with any part that is not finite
    // takes its last finite value whole; a zero-length orientation too.
    hold_vector(position, last_finite_.position, kMaxPositionM);
    hold_vector(velocity, last_finite_.velocity, kMaxSpeedMps);
    const float q_len = length(orientation);
    if (std::isfinite(q_len) && q_len > 1e-6f) {
        orientation = {orientation.x / q_len, orientation.y / q_len, orientation.z / q_len, orientation.w / q_len};
        last_finite_.orientation = orientation;
    } else {
        orientation = last_finite_.orientation;
    }
    angular_rate = is_finite(angular_rate)
                       ? Vec3{clamp_each(angular_rate.x, kMaxAngularRateRadps),
                              clamp_each(angular_rate.y, kMaxAngularRateRadps),
                              clamp_each(angular_rate.z, kMaxAngularRateRadps)}
                       : Vec3{};

    // Numbers: the last finite value, then the range.
    std::size_t slot = 0;
    const auto hold = [&](float& v, float lo, float hi) {
        assert(slot < last_finite_.values.size() && "FlightModel::screen_outside_values(): one slot per number");
        float& last = last_finite_.values[slot++];
        v = std::isfinite(v) ? std::clamp(v, lo, hi) : last;
        last = v;
    };
    const auto hold_direction = [&](float& v) {
        assert(slot < last_finite_.values.size() && "FlightModel::screen_outside_values(): one slot per number");
        float& last = last_finite_.values[slot++];
        v = std::isfinite(v) ? wrap_deg(v) : last;
        last = v;
    };
    hold(ground_height, -kMaxGroundHeightM, kMaxGroundHeightM);
    hold(weather.wind_speed_mps, 0.0f, WeatherState::kMaxWindMps);
    hold_direction(weather.wind_from_deg);
    hold(weather.turbulence, 0.0f, 1.0f);
    hold(weather.precipitation, 0.0f, 1.0f);
    hold(weather.thermal_strength, 0.0f, kMaxThermalMps);
    hold(weather.windshear_intensity, 0.0f, 1.0f);
    hold_direction(ap_heading_deg);
    hold_direction(desired_track_deg);
    hold_direction(ils_course_deg);
    hold(ap_altitude_ft, -kMaxAltitudeFt, kMaxAltitudeFt);
    hold(ap_ias_kt, 0.0f, kMaxTargetKt);
    hold(ap_mach, 0.0f, kMaxTargetMach);
    hold(ap_vs_fpm, -kMaxTargetFpm, kMaxTargetFpm);
    hold(loc_dev, -kMaxDeviationDots, kMaxDeviationDots);
    hold(gs_dev, -kMaxDeviationDots, kMaxDeviationDots);
    hold(centreline_offset_m, -kMaxPositionM, kMaxPositionM);
    hold(cabin_alt_limit_ft, -kMaxAltitudeFt, kMaxAltitudeFt);
    hold(payload_kg, 0.0f, kMaxPayloadKg);
    hold(fuel_kg, 0.0f, fuel_capacity_kg);
    hold(cg_offset_m, -kMaxCgOffsetM, kMaxCgOffsetM);
    hold(jato_timer, 0.0f, kMaxJatoS);
}

}  // namespace corvane
