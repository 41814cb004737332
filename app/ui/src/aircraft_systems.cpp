// "Aircraft Systems (Electrical / APU / Fuel)": a small overhead panel over
// the flight model's systems switches, two presets, the bus, hydraulic,
// brake and CG readout, the cabin with the packs switch and one row per
// engine. Every control writes the flight model (the presets also the
// throttle, mixture and status text); the next step gives them their effect.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

// Engines 1 to 8 have a failed flag of their own.
constexpr std::size_t kEnginesWithFailFlag = std::tuple_size_v<decltype(FlightModel::engine_failed)>;

struct Choice {
    const char* label;  // shown up to "##"
    std::uint8_t value;
};

constexpr std::array<Choice, 4> kFuelSelector{{
    {"OFF##fuel", 0}, {"LEFT##fuel", 1}, {"BOTH##fuel", 2}, {"RIGHT##fuel", 3}}};
constexpr std::array<Choice, 6> kAutobrake{{
    {"OFF##autobrake", 0}, {"RTO##autobrake", 1}, {"1##autobrake", 2}, {"2##autobrake", 3}, {"3##autobrake", 4},
    {"MAX##autobrake", 5}}};

// A label, then one selectable per choice on the same row; a click stores
// its value.
template <std::size_t N>
void ui_choice_row(const char* label, const std::array<Choice, N>& choices, std::uint8_t& value) {
    ui_text(label);
    for (const Choice& c : choices) {
        ImGui::SameLine();
        if (ui_selectable(c.label, value == c.value, ImGui::CalcTextSize(c.label, nullptr, true))) value = c.value;
    }
}

void ui_fuel_selector(FlightModel& fm) { ui_choice_row("Fuel Selector:", kFuelSelector, fm.tank_selector); }

void ui_autobrake(FlightModel& fm) { ui_choice_row("Autobrake:", kAutobrake, fm.autobrake); }

void ui_spoiler_vmc_toggles(FlightModel& fm) {
    ui_checkbox("Auto-Spoilers Armed", fm.auto_spoilers_armed);
    ImGui::SameLine();
    ui_checkbox("Left Engine Fail (Vmc)", fm.left_engine_failed);
}

void cold_and_dark(App& app) {
    FlightModel& fm = app.flight_model;
    fm.battery_on = fm.generator_on = fm.apu_running = fm.starter = fm.engine_running = false;
    fm.n1_avg_pct = 0.0f;
    fm.core_n2_pct = 0.0f;
    fm.core_egt_c = fm.oat_c;
    app.controls.throttle = 0.0f;
    app.controls.mixture = 0.0f;
    app.status_text = "Aircraft set to Cold & Dark";
}

void auto_start(App& app) {
    FlightModel& fm = app.flight_model;
    fm.battery_on = fm.generator_on = fm.apu_running = fm.starter = fm.engine_running = true;
    app.controls.mixture = 1.0f;
    app.status_text = "Engines Started & Ready";
}

void ui_systems_presets(App& app) {
    if (ui_button("Cold & Dark")) cold_and_dark(app);
    ImGui::SameLine();
    if (ui_button("Auto-Start")) auto_start(app);
}

void ui_cabin_pressure_readout(FlightModel& fm) {
    ui_checkbox("Packs / Bleed ON", fm.packs_on);
    ImGui::SameLine();
    ui_readout_line(fmt::format("CAB {:.0f} ft | dP {:.1f} PSI | HYP {:.0f}%", fm.cabin_alt_ft, fm.cabin_diff_psi,
                                fm.hypoxia * 100.0f),
                    UiTextStyle::Mono);
}

void ui_engine_row(FlightModel& fm, std::size_t i) {
    EngineState& e = fm.engines[i];
    ui_text(fmt::format("E{} N1:{:4.0f}% EGT:{:3.0f}C OIL:{:2.0f}", i + 1, e.n1_pct, e.egt_c, e.oil_pressure_psi),
            UiTextStyle::Mono);
    ImGui::PushID(static_cast<int>(i));
    if (i < kEnginesWithFailFlag) {
        ImGui::SameLine();
        ui_checkbox("Fail", fm.engine_failed[i]);
    }
    ImGui::SameLine();
    ui_checkbox("Feather", e.feathered);
    ImGui::PopID();
}

}  // namespace

void ui_aircraft_systems(App& app, UiPass&) {
    FlightModel& fm = app.flight_model;
    ui_checkbox("Master Battery", fm.battery_on);
    ui_checkbox("Alternator / Generator", fm.generator_on);
    ui_checkbox("Avionics Bus", fm.avionics_bus_on);
    ui_checkbox("APU Generator & Bleed", fm.apu_running);
    ui_checkbox("Engine Starter Crank", fm.starter);
    ui_fuel_selector(fm);
    ImGui::Separator();
    ui_autobrake(fm);
    ui_spoiler_vmc_toggles(fm);
    ui_systems_presets(app);
    ImGui::Separator();
    // The readouts wrap: the window, placed at x 520, keeps clear of the
    // windows placed at x 920 and 930.
    ui_readout_line(fmt::format("Bus: {:.1f} V | Hyd: {:.0f} PSI | Brk: {:.0f}°C | CG: ({:+.2f}, {:+.2f})m | {}",
                                fm.bus_volts, fm.hydraulic_psi, fm.brake_temp_c, fm.cg_lateral_m, fm.cg_shift_m,
                                fm.any_engine_runs() ? "RUNNING" : "STOPPED"),
                    UiTextStyle::Mono);
    ImGui::Separator();
    ui_text("Cabin Pressurization & Packs", UiTextStyle::Strong);
    ui_cabin_pressure_readout(fm);
    ImGui::Separator();
    ui_text(fmt::format("Engines ({}):", fm.engines.size()), UiTextStyle::Strong);
    for (std::size_t i = 0; i < fm.engines.size(); ++i) ui_engine_row(fm, i);
}

}  // namespace corvane
