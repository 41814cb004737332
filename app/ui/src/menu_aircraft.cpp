// The Aircraft menu: the aircraft to switch to, the aircraft's tool windows
// and its special systems; and the aircraft list that the HUD's picker shows.
#include <algorithm>

#include <imgui.h>

#include "corvane/app/flight_actions.hpp"
#include "corvane/ui/flight_menus.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

// The switch list's scroll area is at least this wide, points.
constexpr float kSwitchListMinWidthPt = 220.0f;

// One entry per aircraft; `entry` draws it and tells whether it was clicked.
template <typename Entry>
void aircraft_entries(App& app, UiPass& pass, Entry entry) {
    for (std::size_t i = 0; i < app.aircraft_list.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        if (entry(app.aircraft_list[i].label.c_str(), i == app.aircraft_index)) select_aircraft(app, pass, i);
        ImGui::PopID();
    }
}

// The scroll area (no border, so no padding): as wide as the longest label
// and its scroll bar, as high as the list but at most
// kAircraftSwitchListMaxPt (one line when empty).
ImVec2 switch_list_size(const App& app) {
    float width = kSwitchListMinWidthPt;
    for (const AircraftEntry& e : app.aircraft_list)
        width = std::max(width, ImGui::CalcTextSize(e.label.c_str()).x);
    const float rows = static_cast<float>(std::max<std::size_t>(app.aircraft_list.size(), 1));
    const float height = rows * ImGui::GetTextLineHeightWithSpacing();
    return ImVec2(width + ImGui::GetStyle().ScrollbarSize, std::min(height, kAircraftSwitchListMaxPt));
}

}  // namespace

void select_aircraft(App& app, UiPass& pass, std::size_t index) {
    if (index >= app.aircraft_list.size()) return;
    app.aircraft_index = index;
    pass.requests.aircraft_path = app.aircraft_list[index].path;
}

void ui_aircraft_list(App& app, UiPass& pass) { aircraft_entries(app, pass, ui_selectable); }

void ui_aircraft_switch_list(App& app, UiPass& pass) {
    aircraft_entries(app, pass, [](const char* label, bool selected) {
        // The list sits in a scroll area of its own, which a selectable
        // does not close: the menu is closed here.
        const bool clicked = ui_menu_selectable(label, selected);
        if (clicked) ImGui::CloseCurrentPopup();
        return clicked;
    });
}

void refuel_in_flight(App& app) {
    FlightModel& fm = app.flight_model;
    fm.fuel_kg = fm.fuel_capacity_kg;
    fm.mass_kg = fm.dry_mass_kg + fm.payload_kg + fm.fuel_kg;
    app.status_text = "Aerial Refueling complete: fuel 100%!";
}

void fire_catapult(App& app) {
    app.controls.parking_brake = 0.0f;
    app.controls.throttle = 1.0f;
    app.flight_model.jato_timer = kCatapultStrokeS;
    app.status_text = "STEAM CATAPULT LAUNCH!";
}

void ui_menu_aircraft(App& app, UiPass& pass) {
    ui_text("Switch Aircraft:");
    if (ImGui::BeginChild("aircraft_switch_list", switch_list_size(app), false)) ui_aircraft_switch_list(app, pass);
    ImGui::EndChild();
    ImGui::Separator();
    ui_menu_checkbox("Weight & Fuel...", app.show_weight_balance);
    ui_menu_checkbox("Electrical / APU / Fuel...", app.show_aircraft_systems);
    ui_menu_checkbox("Ground Services (Pushback / GPU)...", app.show_ground_services);
    ui_menu_checkbox("Interactive Flight Checklists...", app.show_checklists);
    ui_menu_checkbox("Equipment Failures...", app.show_failures);
    if (ui_menu_button("Toggle Landing Gear (G)")) app.controls.gear_down = !app.controls.gear_down;
    if (ui_menu_button("Toggle Cabin Doors (O)")) toggle_canopy(app);
    ui_menu_checkbox("Tailhook Down (Carrier Trap)", app.controls.tailhook);
    ui_menu_checkbox("Deploy Drag Chute", app.controls.drag_chute);
    if (ui_menu_button("Aerial Refueling Hookup (100% Fuel)")) refuel_in_flight(app);
    if (ui_menu_button("Fire Carrier Catapult Launch")) fire_catapult(app);
    ui_menu_checkbox("Show Force Vectors (V)", app.show_force_vectors);
    ui_menu_checkbox("Airfoil Polar Inspector (.afl)", app.show_airfoil_inspector);
}

}  // namespace corvane
