// "Weather & Atmosphere (1:1 ZP11)": a vertical profile of the atmosphere
// (three flight levels with their standard temperatures, three fixed cloud
// layers, the freezing level) over the window's own settings (presets,
// visibility, precipitation, QNH, sea-level temperature), then a winds and
// runway-condition line and a METAR line built from them. The settings are
// `App::weather_values`; the flight model's weather is not touched.
#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/config/display_formulas.hpp"
#include "corvane/formats/numeric.hpp"
#include "corvane/ui/weather.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

// Everything here is recomputed from one WeatherValues on each pass. The drawing turns altitudes
// into screen heights through a single mapping, while small text and arithmetic helpers derive the
// labels, the freezing level and the runway state. Presets and sliders write into the same struct
// by reference, and the lines printed after them read it back. Call order therefore decides which
// parts show a change in the pass that made it.
constexpr float kHpaPerInhg = 33.8639f;
constexpr float kFreezingLapseCPerKft = 1.98f;
constexpr float kFreezingLevelMaxFt = 38000.0f;
// Both precipitation thresholds are exclusive: exactly 0.15 still reads DRY and exactly 0.6 still
// reads DAMP.
constexpr float kDampAbove = 0.15f;
constexpr float kWetAbove = 0.6f;

// The profile.
const ImVec2 kProfileSizePt(420.0f, 165.0f);
constexpr float kProfileRounding = 4.0f;
constexpr UiColor kProfileFill = ui_rgb(10, 18, 30);
constexpr UiColor kProfileOutline = ui_rgb(44, 76, 112);
constexpr UiColor kLevelLine = ui_rgb(28, 44, 66);
constexpr UiColor kLevelText = ui_rgb(140, 175, 205);
constexpr float kLevelTextPt = 10.0f;
constexpr float kCloudLeftPt = 120.0f;   // from the left edge
constexpr float kCloudRightPt = 12.0f;   // from the right edge
constexpr float kCloudLabelPt = 10.5f;
constexpr UiColor kFreezingColour = ui_rgb(56, 189, 248);
constexpr float kFreezingLineWidthPt = 1.5f;
constexpr float kTextInsetPt = 6.0f;    // labels from the side edges
constexpr float kTextLiftPt = 2.0f;     // labels' bottom above their line

// Each layer gives its base before its top, in feet. The fourth colour argument is alpha, so the
// level lines drawn earlier show through the fill. The METAR line repeats SCT045 and BKN140 as
// fixed text, so a change to those bases has to be made there too.
const WeatherCloudLayer kCloudLayers[] = {
    {4500.0f, 8200.0f, ui_rgb(210, 224, 240, 120), "SCT045 Cumulus"},
    {14000.0f, 17500.0f, ui_rgb(185, 206, 232, 95), "BKN140 Altocumulus"},
    {28000.0f, 31000.0f, ui_rgb(165, 195, 235, 70), "FEW280 Cirrus"},
};

// Values run in the order visibility, precipitation, QNH, sea-level temperature. An entry with
// nullopt leaves the temperature as the user last had it.
const AtmospherePreset kPresets[] = {
    {"CAVOK", 25.0f, 0.0f, 29.92f, 15.0f},
    {"Scattered", 12.0f, 0.0f, 29.98f, std::nullopt},
    {"Low IFR", 2.0f, 0.45f, 29.62f, std::nullopt},
    {"Thunderstorm", 3.5f, 0.9f, 29.38f, std::nullopt},
};

// Drawn from the values as the pass found them: a control below changes
// the profile from the next pass on.
void ui_weather_profile(const WeatherValues& values) {
    const ImVec2 min = ui_drawing_area(kProfileSizePt, kProfileFill, kProfileOutline, kProfileRounding);
    const ImVec2 max(min.x + kProfileSizePt.x, min.y + kProfileSizePt.y);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    // Screen y grows downwards, so altitude is measured up from max.y, the bottom edge.
    const auto y_of = [&](float ft) { return weather_profile_y(ft, max.y, kProfileSizePt.y); };

    const float sea_level_c = values.sea_level_temp_c;
    for (const float ft : kWeatherFlightLevelsFt) {
        const float y = y_of(ft);
        painter.AddLine(ImVec2(min.x, y), ImVec2(max.x, y), kLevelLine.packed(), 1.0f);
        const std::string label = weather_flight_level_label(ft, sea_level_c);
        const ImVec2 size = ui_text_size(label, kLevelTextPt, UiFace::Mono);
        ui_paint_text(painter, ImVec2(min.x + kTextInsetPt, y - kTextLiftPt - size.y), label, kLevelTextPt,
                      kLevelText, UiFace::Mono);
    }

    for (const WeatherCloudLayer& layer : kCloudLayers) {
        // The layer's top altitude gives the smaller y, which makes a the upper left corner and b
        // the lower right one.
        const ImVec2 a(min.x + kCloudLeftPt, y_of(layer.top_ft));
        const ImVec2 b(max.x - kCloudRightPt, y_of(layer.bottom_ft));
        painter.AddRectFilled(a, b, layer.fill.packed(), kProfileRounding);
        const ImVec2 size = ui_text_size(layer.label, kCloudLabelPt);
        ui_paint_text(painter, ImVec2(0.5f * (a.x + b.x - size.x), 0.5f * (a.y + b.y - size.y)), layer.label,
                      kCloudLabelPt, kUiWhite);
    }

    // Drawn last so that the line and its label stay visible over the cloud fills. The label sits
    // at the right edge, away from the flight level labels on the left.
    const float y = y_of(weather_freezing_level_ft(sea_level_c));
    painter.AddLine(ImVec2(min.x, y), ImVec2(max.x, y), kFreezingColour.packed(), kFreezingLineWidthPt);
    const std::string label = weather_freezing_label(sea_level_c);
    const ImVec2 size = ui_text_size(label, kLevelTextPt, UiFace::Mono);
    ui_paint_text(painter, ImVec2(max.x - kTextInsetPt - size.x, y - kTextLiftPt - size.y), label, kLevelTextPt,
                  kFreezingColour, UiFace::Mono);
}

void ui_weather_presets(WeatherValues& values) {
    ui_text("Preset:");
    for (const AtmospherePreset& preset : kPresets) {
        ImGui::SameLine();
        const std::string label(preset.label);
        if (ui_button(label.c_str())) apply_atmosphere_preset(values, preset);
    }
}

void ui_qnh_field(WeatherValues& values) {
    ui_slider("QNH (inHg)", values.qnh_inhg, kWeatherQnhMinInhg, kWeatherQnhMaxInhg);
    ImGui::SameLine();
    // Read after the slider, so the hPa figure follows a drag within the same pass.
    ui_text(weather_qnh_hpa_label(values.qnh_inhg));
}

}  // namespace

float weather_profile_y(float altitude_ft, float bottom, float height) {
    // NaN is tested first because std::clamp would pass it through into the drawing coordinates.
    // Altitudes beyond either end land on the profile's edge.
    const float share = std::isnan(altitude_ft) ? 0.0f : std::clamp(altitude_ft / kWeatherProfileTopFt, 0.0f, 1.0f);
    return bottom - share * height;
}

std::string weather_flight_level_label(float altitude_ft, float sea_level_temp_c) {
    // The level is padded to three digits and the temperature always carries its sign: 5000 ft
    // gives FL050.
    return fmt::format("FL{:03} ({:+.0f}°C)", saturating_cast<int>(altitude_ft / 100.0f),
                       isa_temperature(altitude_ft, sea_level_temp_c));
}

// Height at which air cooling 1.98 °C per 1000 ft from the sea-level temperature reaches zero: 15
// °C gives 15 / 1.98 × 1000, about 7576 ft. Temperatures below zero give 0 ft, and the cap takes
// over above about 75 °C.
float weather_freezing_level_ft(float sea_level_temp_c) {
    const float ft = sea_level_temp_c / kFreezingLapseCPerKft * 1000.0f;
    return std::isnan(ft) ? 0.0f : std::clamp(ft, 0.0f, kFreezingLevelMaxFt);
}

std::string weather_freezing_label(float sea_level_temp_c) {
    return fmt::format("0°C FRZ {:.0f} ft", weather_freezing_level_ft(sea_level_temp_c));
}

void apply_atmosphere_preset(WeatherValues& values, const AtmospherePreset& preset) {
    values.visibility_sm = preset.visibility_sm;
    values.precipitation = preset.precipitation;
    values.qnh_inhg = preset.qnh_inhg;
    if (preset.sea_level_temp_c) values.sea_level_temp_c = *preset.sea_level_temp_c;
}

// For example, 29.92 inHg × 33.8639 shows as 1013.2 hPa.
std::string weather_qnh_hpa_label(float qnh_inhg) { return fmt::format("{:.1f} hPa", qnh_inhg * kHpaPerInhg); }

std::string_view weather_runway_condition(float precipitation) {
    // The higher threshold has to be tested first, or heavy precipitation would stop at DAMP. The
    // Low IFR preset's 0.45 gives DAMP and Thunderstorm's 0.9 gives WET.
    if (precipitation > kWetAbove) return "WET (Standing Water)";
    if (precipitation > kDampAbove) return "DAMP";
    return "DRY";
}

std::string weather_winds_line(const WeatherValues& values) {
    // The winds are fixed text; only the runway state follows the settings.
    return fmt::format("Winds: SFC 210/08KT | FL100 240/22KT | FL300 265/58KT | RWY: {}",
                       weather_runway_condition(values.precipitation));
}

std::string weather_metar_line(const WeatherValues& values) {
    // Only visibility, temperature and altimeter vary. The altimeter group is hundredths of an
    // inch, so 29.92 prints as A2992.
    return fmt::format("METAR KSEA 1653Z 21008KT {:.1f}SM SCT045 BKN140 {:.0f}/08 A{:.0f}",
                       values.visibility_sm, values.sea_level_temp_c, values.qnh_inhg * 100.0f);
}

void ui_weather(App& app, UiPass&) {
    WeatherValues& values = app.weather_values;
    ui_weather_profile(values);
    ui_separator();
    // Placed ahead of the sliders so that they show a clicked preset's values in the same pass.
    ui_weather_presets(values);
    ui_slider("Visibility (SM)", values.visibility_sm, kWeatherVisibilityMinSm, kWeatherVisibilityMaxSm);
    ui_slider("Precipitation / Storm", values.precipitation, 0.0f, 1.0f);
    ui_qnh_field(values);
    ui_slider("Sea-Level Temp (°C)", values.sea_level_temp_c, kWeatherTempMinC, kWeatherTempMaxC);
    ui_text(weather_winds_line(values));
    ui_text(weather_metar_line(values));
}

}  // namespace corvane
