// The HUD window: aircraft and scene lines, the flight-data grid, throttle
// and trim sliders, the button row, the aircraft picker, the airport field,
// two check boxes and the status text.
#include "corvane/ui/hud.hpp"

#include <array>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/app/flight_actions.hpp"
#include "corvane/ui/launcher.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

constexpr std::array<std::string_view, 4> kCameraNames{"Chase", "Cockpit", "Orbit", "Tower"};
constexpr float kSecondsPerHour = 3600.0f;
constexpr float kPercent = 100.0f;
constexpr float kHudTrimLimit = 0.35f;

// The grid: 14 points between the columns, 3 between the rows.
const ImVec2 kGridCellPaddingPt(7.0f, 1.5f);
constexpr float kPickerWidthPt = 210.0f;
constexpr float kIcaoFieldWidthPt = 64.0f;

// A grid value in the room left on its line of the HUD, which keeps its
// width: one too wide (the fuel of a heavy aircraft) puts its last bracketed
// part ("(733.4 kg/h)") on a line of its own.
void ui_hud_grid_value(std::string_view value) {
    const std::size_t bracket = value.rfind(" (");
    if (bracket != std::string_view::npos) {
        const float room_pt =
            ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x - ImGui::GetCursorScreenPos().x;
        float width_pt = 0.0f;
        {
            const UiFontScope mono(UiTextStyle::Mono);
            width_pt = ImGui::CalcTextSize(value.data(), value.data() + value.size()).x;
        }
        if (width_pt > room_pt) {
            ui_text(value.substr(0, bracket), UiTextStyle::Mono);
            ui_text(value.substr(bracket + 1), UiTextStyle::Mono);
            return;
        }
    }
    ui_text(value, UiTextStyle::Mono);
}

}  // namespace

std::string_view hud_camera_name(ViewMode mode) {
    const auto i = static_cast<std::size_t>(mode);
    return i < kCameraNames.size() ? kCameraNames[i] : kCameraNames[0];
}

std::string hud_scene_line(const App& app) {
    return fmt::format("{} — {} | {:.0f} FPS | Cam: {}", app.scene.icao, app.scene.name, app.fps,
                       hud_camera_name(app.view_mode));
}

std::array<HudDataRow, kHudDataRowCount> hud_flight_data_rows(const UiPass& pass, const ControlInputs& controls) {
    const FlightSnapshot& f = pass.flight;
    return {{
        {"Airspeed (KIAS):", fmt::format("{:6.1f} kt", f.ias_kt)},
        {"Altitude MSL / AGL:", fmt::format("{:6.0f} ft / {:5.0f} ft", pass.alt_msl_ft, pass.alt_agl_ft)},
        {"Vertical Speed:", fmt::format("{:+6.0f} fpm", f.vs_fpm)},
        {"Heading / Pitch / Roll:",
         fmt::format("{:03.0f}° / {:+5.1f}° / {:+5.1f}°", f.heading_deg, f.pitch_deg, f.roll_deg)},
        {"AoA / Beta:", fmt::format("{:+5.1f}° / {:+5.1f}°", f.aoa_deg, f.slip_deg)},
        {"Engine RPM / Throttle:", fmt::format("{:4.0f} RPM ({:3.0f}%)", f.engine_rpm, controls.throttle * kPercent)},
        {"Flaps / Brakes / Ground:",
         fmt::format("{:3.0f}% / {} / {}", controls.flap_request * kPercent,
                     parking_brake_on(controls) ? "ON" : "OFF", f.on_ground ? "GND" : "AIR")},
        {"Fuel / Flow:", fmt::format("{:5.1f}/{:4.0f} kg ({:.1f} kg/h)", f.fuel_kg, f.fuel_capacity_kg,
                                     f.fuel_flow_kgs * kSecondsPerHour)},
    }};
}

std::string_view hud_picker_text(const App& app) {
    if (app.aircraft_index < app.aircraft_list.size()) return app.aircraft_list[app.aircraft_index].label;
    return "Select Aircraft";
}

void ui_hud(App& app, UiPass& pass) {
    // The HUD keeps its width: a long aircraft or airport name wraps.
    ui_text_wrapped(app.aircraft.name, UiTextStyle::Strong);
    ui_text_wrapped(hud_scene_line(app));
    ImGui::Separator();
    ui_hud_flight_data_grid(app, pass);
    ImGui::Separator();
    ui_hud_throttle(app, pass);
    ui_hud_trim(app, pass);
    ui_hud_buttons(app, pass);
    ImGui::Separator();
    if (!app.aircraft_list.empty()) ui_hud_aircraft_picker(app, pass);
    ui_hud_airport_field(app, pass);
    ui_hud_toggles(app, pass);
    ui_text_wrapped(app.status_text, UiTextStyle::Small);
}

void ui_hud_flight_data_grid(App& app, UiPass& pass) {
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, kGridCellPaddingPt);
    if (ImGui::BeginTable("hud_flight_data_grid", 2, ImGuiTableFlags_SizingFixedFit)) {
        for (const HudDataRow& row : hud_flight_data_rows(pass, app.controls)) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ui_text(row.label);
            ImGui::TableNextColumn();
            ui_hud_grid_value(row.value);
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

void ui_hud_throttle(App& app, UiPass&) {
    ImGui::AlignTextToFramePadding();
    ui_text("Throttle:");
    ImGui::SameLine();
    ui_slider("##hud_throttle", app.controls.throttle, 0.0f, 1.0f);
}

void ui_hud_trim(App& app, UiPass&) {
    ImGui::AlignTextToFramePadding();
    ui_text("Pitch Trim:");
    ImGui::SameLine();
    ui_slider("##hud_pitch_trim", app.controls.elevator_trim, -kHudTrimLimit, kHudTrimLimit);
}

// The HUD keeps its width: a button that would end past its right edge
// starts the next line.
void ui_hud_buttons(App& app, UiPass&) {
    if (ui_wrapping_button("Release Brakes (B)", true)) toggle_parking_brake(app.controls);
    if (ui_wrapping_button("Reset Runway (R)", false)) reset_to_runway(app);
    if (ui_wrapping_button("Camera (C)", false)) app.view_mode = next_view_mode(app.view_mode);
    if (ui_wrapping_button("Doors (O)", false)) toggle_canopy(app);
    if (app.audio && ui_wrapping_button(app.audio->muted() ? "Unmute (U)" : "Mute (U)", false))
        app.audio->toggle_muted();
}

void ui_hud_aircraft_picker(App& app, UiPass& pass) {
    ImGui::AlignTextToFramePadding();
    ui_text("Aircraft:");
    ImGui::SameLine();
    const std::string closed(hud_picker_text(app));
    if (ui_begin_combo("##aircraft_picker", closed.c_str(), kPickerWidthPt)) {
        ui_aircraft_list(app, pass);
        ui_end_combo();
    }
}

void ui_hud_airport_field(App& app, UiPass& pass) {
    ImGui::AlignTextToFramePadding();
    ui_text("Airport ICAO:");
    ImGui::SameLine();
    ui_text_field("##hud_airport_icao", app.airport_icao, kIcaoFieldWidthPt, nullptr, kAirportIcaoMaxBytes);
    ImGui::SameLine();
    // The text exactly as typed: the frame reports an airport it can't find.
    if (ui_button("Go")) pass.requests.airport_icao = app.airport_icao;
}

void ui_hud_toggles(App& app, UiPass&) {
    ui_checkbox("Force Vectors (V)", app.show_force_vectors);
    ImGui::SameLine();
    ui_checkbox("Airfoil Polar", app.show_airfoil_inspector);
}

}  // namespace corvane
