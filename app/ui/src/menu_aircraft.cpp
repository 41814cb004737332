// The Aircraft menu: the aircraft to switch to, the aircraft's tool windows
// and its special systems.
#include <algorithm>
#include <optional>
#include <utility>

#include <imgui.h>

#include "corvane/app/flight_actions.hpp"
#include "corvane/ui/flight_menus.hpp"
#include "corvane/ui/launcher.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

// The switch list's scroll area is at least this wide, points.
constexpr float kSwitchListMinWidthPt = 220.0f;

// The scroll area's width: the longest label and the scroll bar (a menu
// sizes itself to its entries, so the area can't take "the rest").
float switch_list_width(const App& app) {
    float width = kSwitchListMinWidthPt;
    for (const AircraftEntry& e : app.aircraft_list)
        width = std::max(width, ImGui::CalcTextSize(e.label.c_str()).x);
    return width + ImGui::GetStyle().ScrollbarSize;
}

}  // namespace

void ui_aircraft_switch_list(App& app, UiPass& pass) {
    // The HUD picker's list: a click selects and requests the aircraft. In
    // its own scroll area a selectable does not close the menu: that is
    // done here, and a request made earlier in the pass stays when there
    // was no click.
    std::optional<fs::path> earlier = std::exchange(pass.requests.aircraft_path, std::nullopt);
    ui_aircraft_list(app, pass);
    if (pass.requests.aircraft_path)
        ImGui::CloseCurrentPopup();
    else
        pass.requests.aircraft_path = std::move(earlier);
}

void refuel_in_flight(App& app) {
    FlightModel& fm = app.flight_model;
    fill_fuel_tanks(fm);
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
    ui_begin_scroll_area("aircraft_switch_list", kAircraftSwitchListMaxPt, switch_list_width(app));
    ui_aircraft_switch_list(app, pass);
    ui_end_scroll_area();
    ImGui::Separator();
    ui_menu_checkbox("Weight & Fuel...", app.show_weight_balance);
    ui_menu_checkbox("Electrical / APU / Fuel...", app.show_aircraft_systems);
    ui_menu_checkbox("Ground Services (Pushback / GPU)...", app.show_ground_services);
    ui_menu_checkbox("Interactive Flight Checklists...", app.show_checklists);
    ui_menu_checkbox("Equipment Failures...", app.show_failures);
    if (ui_menu_button("Toggle Landing Gear (G)")) toggle_landing_gear(app);
    if (ui_menu_button("Toggle Cabin Doors (O)")) toggle_canopy(app);
    ui_menu_checkbox("Tailhook Down (Carrier Trap)", app.controls.tailhook);
    ui_menu_checkbox("Deploy Drag Chute", app.controls.drag_chute);
    if (ui_menu_button("Aerial Refueling Hookup (100% Fuel)")) refuel_in_flight(app);
    if (ui_menu_button("Fire Carrier Catapult Launch")) fire_catapult(app);
    ui_menu_checkbox("Show Force Vectors (V)", app.show_force_vectors);
    ui_menu_checkbox("Airfoil Polar Inspector (.afl)", app.show_airfoil_inspector);
}

}  // namespace corvane
