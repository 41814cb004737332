// Icing, wind field and rotational turbulence.
#include "environment_internal.hpp"

#include <algorithm>
#include <cmath>

#include "fdm_math.hpp"

namespace corvane {

void update_icing(FlightModel& m, float h) {
    // Tested first, so working anti-ice also stops new ice. Full ice is gone after 12.5 s.
    if (m.anti_ice && m.bus_volts >= 18.0f) {
        m.ice_ratio = std::max(m.ice_ratio - 0.08f * h, 0.0f);
    } else if (m.weather.precipitation > 0.15f && m.oat_c < 1.0f && !m.on_ground) {
        // Between 1 and 2.5 °C, without anti-ice, the ratio holds its value.
        m.ice_ratio = std::min(m.ice_ratio + 0.025f * m.weather.precipitation * h, 1.0f);
    } else if (m.oat_c > 2.5f) {
        m.ice_ratio = std::max(m.ice_ratio - 0.03f * h, 0.0f);
    }
}

Vec3 steady_wind_mps(const WeatherState& wx) {
    const float speed = wx.wind_speed_mps;
    // The wind is given by where it comes from: 270° turns to 450°, that is 90°, and blows towards
    // +x.
    const float towards = (wx.wind_from_deg + 180.0f) * kRadiansPerDegree;
    return {speed * std::sin(towards), 0.0f, -speed * std::cos(towards)};
}

// Steady wind plus turbulence, thermal and windshear (world axes, m/s).
Vec3 wind_velocity(FlightModel& m) {
    const WeatherState& wx = m.weather;
    const double t = m.sim_time;
    Vec3 wind = steady_wind_mps(wx);
    const float a = std::clamp(wx.turbulence, 0.0f, 1.0f);
    // Each axis multiplies two oscillations of different rates, so the gusts do not follow a
    // single plain sine.
    if (!m.on_ground && a > 0.01f) {
        wind += Vec3{6.5f * a * sin_at(2.3f, t) * cos_at(5.7f, t), 4.5f * a * sin_at(7.1f, t) * cos_at(3.1f, t),
                     5.5f * a * sin_at(1.9f, t) * sin_at(4.3f, t)};
    }
    const float thermal = wx.thermal_strength;
    if (!m.on_ground && thermal > 0.05f) {
        // The cell runs from 0 to 1 over the ground, so the lift stays between 0.45 and 1 times
        // the strength.
        const float cell = (std::cos(0.0018f * m.position.x) * std::cos(0.0018f * m.position.z) + 1.0f) / 2.0f;
        wind.y += thermal * (0.45f + 0.55f * cell);
    }
    const float height = std::max(m.position.y - m.ground_height, 0.0f);
    const float shear = std::clamp(wx.windshear_intensity, 0.0f, 1.0f);
    m.windshear_active = height < 350.0f && shear > 0.05f && !m.on_ground;
    if (m.windshear_active) {
        // Windshear grows towards the ground: 0.5 at 175 m, and never below 0.15 while active.
        const float f = std::clamp(1.0f - height / 350.0f, 0.15f, 1.0f);
        wind += Vec3{9.0f * shear * f * sin_at(0.85f, t), -12.5f * shear * f, 14.0f * shear * f * cos_at(0.65f, t)};
    }
    return wind;
}

Vec3 turbulence_moment(const FlightModel& m) {
    const float a = std::clamp(m.weather.turbulence, 0.0f, 1.0f);
    // Written as a negated test so that a NaN turbulence also gives no moment.
    if (m.on_ground || !(a > 0.01f)) return {};
    // Scales the moment with mass: 1 at 1050 kg, 2 at 2100 kg.
    const float k = std::clamp(m.mass_kg / 1050.0f, 0.5f, 120.0f);
    const double t = m.sim_time;
    return {260.0f * a * k * sin_at(4.7f, t), 180.0f * a * k * cos_at(3.9f, t), 320.0f * a * k * sin_at(5.3f, t)};
}

}  // namespace corvane
