// "Systems: Autopilot / Weather / Nav": the autopilot's modes and targets
// with a simple VNAV along the active route, the weather sliders, METAR
// reports typed in or picked from presets, the thrust nozzles of a
// vectored-thrust aircraft, the glider winch, and the nearby navaids with a
// button that points NAV mode at one. Every value lives in the flight model,
// the controls or the App.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <string>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/app/flight_actions.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/ui/radio_systems.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

// Navaid rows shown (the heading counts them all).
constexpr std::size_t kNavaidRows = 6;
const ImVec2 kNavaidGridSpacingPt(8.0f, 2.0f);
constexpr float kMetarFieldPt = 200.0f;

// A slider over `value` from `lo` to `hi` (text shown right of it).
struct SliderRow {
    const char* label;
    float WeatherState::*value;
    float lo, hi;
    const char* format;
};
constexpr SliderRow kWindSpeedRow{"Wind m/s", &WeatherState::wind_speed_mps, 0.0f, 25.0f, "%.1f"};
constexpr SliderRow kWindFromRow{"Wind From°", &WeatherState::wind_from_deg, 0.0f, 360.0f, "%.0f"};
// The rows before the wind, and after it.
constexpr SliderRow kTimeRow{"Time (hr)", &WeatherState::time_of_day_hours, 5.0f, 20.0f, "%.2f"};
constexpr SliderRow kSkyRows[] = {
    {"Rain / Snow", &WeatherState::precipitation, 0.0f, 1.0f, "%.2f"},
    {"Turbulence", &WeatherState::turbulence, 0.0f, 1.0f, "%.2f"},
    {"Microburst / Shear", &WeatherState::windshear_intensity, 0.0f, 1.0f, "%.2f"},
    {"Visibility (m)", &WeatherState::visibility_m, 400.0f, 35000.0f, "%.0f"},
    {"Thermals (m/s)", &WeatherState::thermal_strength, 0.0f, 6.0f, "%.1f"},
};

bool weather_slider(WeatherState& weather, const SliderRow& row) {
    return ui_slider(row.label, weather.*(row.value), row.lo, row.hi, row.format);
}

// A row of check boxes on the autopilot's mode flags; the modes that steer
// only under the master say so when they are switched on without it.
struct ModeToggle {
    const char* label;
    bool FlightModel::*flag;
    bool needs_master;
};
constexpr ModeToggle kMasterRowModes[] = {{"HDG", &FlightModel::ap_hdg_mode, true},
                                          {"NAV", &FlightModel::ap_nav_mode, true},
                                          {"ALT", &FlightModel::ap_alt_mode, true}};
constexpr ModeToggle kSecondRowModes[] = {{"A/T", &FlightModel::autothrottle, false},
                                          {"MACH", &FlightModel::at_mach_mode, false},
                                          {"V/S", &FlightModel::ap_vs_mode, true},
                                          {"VNAV", &FlightModel::ap_vnav, true}};

void mode_toggles(App& app, std::span<const ModeToggle> toggles) {
    FlightModel& fm = app.flight_model;
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        ui_autopilot_mode_checkbox(toggles[i].label, fm.*(toggles[i].flag), toggles[i].needs_master, fm,
                                   app.status_text);
    }
}

// AP Master, then HDG, NAV, ALT; the disconnect tone when the master goes
// off.
void ui_ap_master(App& app) {
    FlightModel& fm = app.flight_model;
    const bool was_engaged = fm.ap_master;
    ui_checkbox("AP Master", fm.ap_master);
    if (was_engaged && !fm.ap_master && app.audio) app.audio->play_ap_disconnect();
    ImGui::SameLine();
    mode_toggles(app, kMasterRowModes);
}

void ui_ap_mode_toggles(App& app) { mode_toggles(app, kSecondRowModes); }

// VNAV along the active route from where the aircraft is at the pass's
// start: the altitude target follows the active waypoint and, on the
// descent, V/S mode takes the guidance's vertical speed. Nothing, and no
// line, without an active waypoint.
void run_vnav(App& app, const UiPass& pass) {
    FlightModel& fm = app.flight_model;
    const AptPoint here = app.scene.local_to_geo(pass.flight.position.x, pass.flight.position.z);
    const std::optional<LateralGuidance> lateral = app.fms_route.lateral_guidance(here.lat, here.lon);
    if (!lateral) return;
    const Vec3& v = pass.flight.velocity;
    const float ground_speed_kt = std::sqrt(v.x * v.x + v.z * v.z) * kKnotsPerMps;
    const VnavGuidance vnav = app.fms_route.vertical_guidance(pass.alt_msl_ft, lateral->distance_nm, ground_speed_kt);
    if (vnav.mode == VnavGuidance::kNoWaypoint) return;
    fm.vnav_target_alt_ft = vnav.target_altitude_ft;
    fm.vnav_tod_nm = vnav.distance_nm;
    fm.ap_altitude_ft = vnav.target_altitude_ft;
    if (vnav.mode == VnavGuidance::kDescend) {
        fm.ap_vs_mode = true;
        fm.ap_vs_fpm = vnav.vertical_speed_fpm;
    }
    ui_text(fmt::format("VNAV TGT {:.0f}ft | T/D {:+.1f}nm | VS {:+.0f}", vnav.target_altitude_ft, vnav.distance_nm,
                        vnav.vertical_speed_fpm),
            UiTextStyle::Mono);
}

void ui_autopilot(App& app, const UiPass& pass) {
    FlightModel& fm = app.flight_model;
    ui_text("Autopilot", UiTextStyle::Strong);
    ui_ap_master(app);
    ui_slider("Target HDG°", fm.ap_heading_deg, 0.0f, 360.0f, "%.0f");
    ui_slider("Target ALT ft", fm.ap_altitude_ft, 500.0f, 14000.0f, "%.0f");
    ui_ap_mode_toggles(app);
    if (fm.ap_vnav) run_vnav(app, pass);
    if (fm.at_mach_mode)
        ui_slider("Target Mach", fm.ap_mach, 0.40f, 0.92f, "%.2f");
    else
        ui_slider("A/T IAS kt", fm.ap_ias_kt, 65.0f, 340.0f, "%.0f");
    if (fm.ap_vs_mode) ui_slider("Target V/S fpm", fm.ap_vs_fpm, -2500.0f, 3000.0f, "%.0f");
}

// The weather sliders; a drag of either wind slider turns the airport's
// windsocks at once (a METAR or preset does not).
void ui_weather_sliders(App& app) {
    WeatherState& weather = app.flight_model.weather;
    weather_slider(weather, kTimeRow);
    bool wind_moved = weather_slider(weather, kWindSpeedRow);
    wind_moved = weather_slider(weather, kWindFromRow) || wind_moved;
    if (wind_moved && app.renderer) app.renderer->set_windsocks(weather.wind_from_deg, weather.wind_speed_mps);
    for (const SliderRow& row : kSkyRows) weather_slider(weather, row);
}

void ui_metar_apply(App& app) {
    ui_text_field("##metar", app.metar_text, kMetarFieldPt);
    ImGui::SameLine();
    if (!ui_button("Apply")) return;
    const Result<std::string> applied = app.flight_model.weather.apply_metar(app.metar_text);
    app.status_text = applied ? *applied : applied.error().text;
}

// A preset replaces the field and is applied; its summary is not shown.
void ui_metar_presets(App& app) {
    for (std::size_t i = 0; i < kMetarPresets.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        if (!ui_small_button(kMetarPresets[i].label)) continue;
        app.metar_text = std::string(kMetarPresets[i].report);
        (void)app.flight_model.weather.apply_metar(app.metar_text);
    }
}

void ui_thrust_vectoring(App& app) {
    ImGui::Separator();
    ui_text("VTOL Thrust Vectoring", UiTextStyle::Strong);
    ui_slider("Nozzle Tilt (0..90°)", app.controls.thrust_vector, 0.0f, 1.0f, "%.2f");
}

// The launch button and the variometer of the last flight step (a launch
// shows from the next frame on).
void ui_glider_winch(App& app) {
    FlightModel& fm = app.flight_model;
    const float vario_mps = fm.vs_mps;
    ImGui::Separator();
    if (ui_button("Winch Launch (300m)")) {
        fm.winch_launch(app.controls, app.scene.field_elevation_m);
        show_placed_flight(app);
        app.status_text = "Glider winch launch to 300m AGL!";
    }
    ImGui::SameLine();
    ui_text(fmt::format("Vario: {:+.1f} m/s", vario_mps), UiTextStyle::Mono);
}

// "Track" points NAV mode and the heading target at the navaid's stored
// bearing and engages the autopilot (no tone).
void track_navaid(App& app, const Navaid& navaid) {
    FlightModel& fm = app.flight_model;
    fm.desired_track_deg = navaid.bearing_deg;
    fm.ap_heading_deg = navaid.bearing_deg;
    fm.ap_nav_mode = true;
    fm.ap_master = true;
    app.status_text = fmt::format("AP NAV tracking {} ({:.2f} MHz, {:03.0f}°)", navaid.ident, navaid.frequency,
                                  navaid.bearing_deg);
}

void ui_navaid_grid(App& app) {
    const std::size_t rows = std::min(app.navaids.size(), kNavaidRows);
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(0.5f * kNavaidGridSpacingPt.x, 0.5f * kNavaidGridSpacingPt.y));
    if (ImGui::BeginTable("navaid_grid", 5, ImGuiTableFlags_SizingFixedFit)) {
        for (std::size_t i = 0; i < rows; ++i) {
            const Navaid& n = app.navaids[i];
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ui_text(n.ident, UiTextStyle::Mono);
            ImGui::TableNextColumn();
            ui_text(navaid_kind_name(n.kind));
            ImGui::TableNextColumn();
            ui_text(fmt::format("{:6.2f}", n.frequency), UiTextStyle::Mono);
            ImGui::TableNextColumn();
            ui_text(fmt::format("{:4.1f}nm {:03.0f}°", n.distance_nm, n.bearing_deg), UiTextStyle::Mono);
            ImGui::TableNextColumn();
            if (ui_small_button(fmt::format("Track##{}", i).c_str())) track_navaid(app, n);
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

}  // namespace

void ui_systems(App& app, UiPass& pass) {
    ui_autopilot(app, pass);
    ImGui::Separator();
    ui_text("Weather & Sky", UiTextStyle::Strong);
    ui_weather_sliders(app);
    ImGui::Separator();
    ui_text("Live METAR Weather", UiTextStyle::Strong);
    ui_metar_apply(app);
    ui_metar_presets(app);
    if (app.flight_model.vectored_thrust) ui_thrust_vectoring(app);
    if (app.flight_model.unpowered) ui_glider_winch(app);
    ImGui::Separator();
    ui_text(fmt::format("Nearby Navaids ({})", app.navaids.size()), UiTextStyle::Strong);
    ui_navaid_grid(app);
}

}  // namespace corvane
