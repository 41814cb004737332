#pragma once
// "Weather & Atmosphere (1:1 ZP11)" apart from its drawing: the profile's
// geometry and labels, the presets, the sliders' ranges and the winds and
// METAR lines. The window's own settings are `App::weather_values`; they
// change only what it draws and prints. The body is `ui_weather`
// (weather.cpp).
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "corvane/app/app.hpp"
#include "corvane/ui/widgets.hpp"

namespace corvane {

// The profile's top edge, ft; its three flight-level lines.
inline constexpr float kWeatherProfileTopFt = 40000.0f;
inline constexpr std::array<float, 3> kWeatherFlightLevelsFt = {10000.0f, 20000.0f, 30000.0f};

// One fixed cloud layer of the profile.
struct WeatherCloudLayer {
    float bottom_ft = 0.0f;
    float top_ft = 0.0f;
    UiColor fill;
    std::string_view label;
};

// Height in the profile of an altitude: `bottom` − clamp(a / 40000, 0, 1) ×
// `height` (points; NaN counts as 0 ft).
float weather_profile_y(float altitude_ft, float bottom, float height);
// "FL100 (-5°C)": the flight level and its standard temperature for the
// sea-level temperature.
std::string weather_flight_level_label(float altitude_ft, float sea_level_temp_c);
// The freezing level: clamp(T0 / 1.98 × 1000, 0, 38000) ft.
float weather_freezing_level_ft(float sea_level_temp_c);
// "0°C FRZ 7576 ft".
std::string weather_freezing_label(float sea_level_temp_c);

// One preset button; a field left empty keeps its value.
struct AtmospherePreset {
    std::string_view label;
    float visibility_sm = 0.0f;
    float precipitation = 0.0f;
    float qnh_inhg = 0.0f;
    std::optional<float> sea_level_temp_c;
};
void apply_atmosphere_preset(WeatherValues& values, const AtmospherePreset& preset);

// The sliders' ranges.
inline constexpr float kWeatherVisibilityMinSm = 0.5f;
inline constexpr float kWeatherVisibilityMaxSm = 25.0f;
inline constexpr float kWeatherQnhMinInhg = 28.5f;
inline constexpr float kWeatherQnhMaxInhg = 31.0f;
inline constexpr float kWeatherTempMinC = -15.0f;
inline constexpr float kWeatherTempMaxC = 40.0f;

// "1013.2 hPa" of the QNH.
std::string weather_qnh_hpa_label(float qnh_inhg);
// "DRY" up to 0.15, "DAMP" up to 0.6, "WET (Standing Water)" above.
std::string_view weather_runway_condition(float precipitation);
// The winds-aloft line ending in the runway condition.
std::string weather_winds_line(const WeatherValues& values);
// "METAR KSEA 1653Z 21008KT 15.0SM SCT045 BKN140 15/08 A2992".
std::string weather_metar_line(const WeatherValues& values);

}  // namespace corvane
