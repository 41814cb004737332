// The Location menu: the local map, six quick airports, the carrier deck and
// the airport's gates.
#include <algorithm>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/app/flight_actions.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/ui/flight_menus.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

// At a gate or on the carrier deck the aircraft stands with the brake set.
constexpr float kParkedBrake = 1.0f;

// Shared by the carrier and the gates: the aircraft is set on the surface at height ground_m,
// throttle closed and brake on, before show_placed_flight() runs on the finished state.
void park(App& app, Vec3 spot, float heading_rad, float ground_m) {
    app.flight_model.place_on_ground(spot, heading_rad, ground_m);
    app.controls.throttle = 0.0f;
    app.controls.parking_brake = kParkedBrake;
    show_placed_flight(app);
}

}  // namespace

// Nothing moves here: the code is only noted in App and in the pass's requests, where it replaces
// an airport requested earlier in the pass.
void request_quick_airport(App& app, UiPass& pass, std::string_view icao) {
    app.airport_icao = std::string(icao);
    pass.requests.airport_icao = std::string(icao);
}

void place_on_carrier(App& app) {
    // The height is taken relative to the field elevation: with a field at 100 m the deck is
    // passed as its height less 100, so it stays at the same level whichever airport is loaded.
    park(app, Vec3{kCarrierDeckX, 0.0f, kCarrierDeckZ}, 0.0f,
         kCarrierDeckHeightM - app.scene.field_elevation_m);
    app.status_text = "Positioned on USS Nimitz Carrier Deck (Puget Sound)";
}

std::string gate_menu_label(std::size_t gate_count) { return fmt::format("Spawn at Gate ({})", gate_count); }

void spawn_at_gate(App& app, std::size_t gate) {
    // An index past the list is ignored, with the flight and the status text left as they were.
    if (gate >= app.scene.start_locations.size()) return;
    const SceneStartLocation& g = app.scene.start_locations[gate];
    park(app, g.position, g.heading_rad, app.scene.terrain_height(g.position.x, g.position.z));
    app.status_text = fmt::format("Spawned at {} ({:.0f}°)", g.name, g.heading_rad * kDegreesPerRadian);
}

// One button per gate, the first kGateListMax of the scene's list.
void ui_gate_spawn_list(App& app, UiPass&) {
    const std::size_t shown = std::min(app.scene.start_locations.size(), kGateListMax);
    for (std::size_t i = 0; i < shown; ++i) {
        // ImGui tells buttons apart by label, so two gates of the same name would clash without
        // the index as ID.
        ImGui::PushID(static_cast<int>(i));
        if (ui_menu_button(app.scene.start_locations[i].name.c_str())) spawn_at_gate(app, i);
        ImGui::PopID();
    }
}

void ui_menu_location(App& app, UiPass& pass) {
    ui_menu_checkbox("Local Map (M)", app.show_map);
    ImGui::Separator();
    for (const std::string_view icao : kQuickAirports) {
        const std::string label = fmt::format("Go to {}", icao);
        if (ui_menu_button(label.c_str())) request_quick_airport(app, pass, icao);
    }
    if (ui_menu_button("Go to Aircraft Carrier (Puget Sound)")) place_on_carrier(app);
    // This return ends the menu for a scene without gates, so entries that must show everywhere
    // belong above it.
    if (app.scene.start_locations.empty()) return;
    ImGui::Separator();
    const std::string gates = gate_menu_label(app.scene.start_locations.size());
    if (ui_begin_menu(gates.c_str())) {
        ui_gate_spawn_list(app, pass);
        ui_end_menu();
    }
}

}  // namespace corvane
