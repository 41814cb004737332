// The launcher's location section, "2. LOCATION (AIRPORT / GATE)": the ICAO
// field with its quick airports, what the airport offers, and the start
// buttons (runway, final approach, cruise and the gates).
#include <algorithm>
#include <string>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/ui/launcher.hpp"
#include "launcher_sections.hpp"

namespace corvane {

namespace {

constexpr float kIcaoWidthPt = 80.0f;
constexpr const char* kStartButtonsId = "launcher_start_positions";
constexpr float kStartButtonsMaxHeightPt = 88.0f;

void ui_launcher_quick_airports(App& app, UiPass& pass) {
    ui_text_field("##launcher_icao", app.airport_icao, kIcaoWidthPt, nullptr, kAirportIcaoMaxBytes);
    ImGui::SameLine();
    // Sent as typed: the frame reports what it can't find.
    if (ui_button("Load ICAO")) pass.requests.airport_icao = app.airport_icao;
    UiFontScope small(UiTextStyle::Small);
    for (const std::string_view code : kLauncherQuickAirports) {
        ImGui::SameLine();
        // The field follows only a move that succeeds (move_to_airport), so
        // a code the data tree lacks never shows over the airport loaded.
        const std::string label(code);
        if (ui_small_button(label.c_str())) pass.requests.airport_icao = label;
    }
}

// A small button that flows on from the last one, or starts the next line
// when it would pass the area's right edge.
bool flowing_small_button(const char* label, bool first) {
    if (!first) ui_button_follows_if_fits(label);
    return ui_small_button(label);
}

// The runway and air starts always; a button for each of the first
// kLauncherMaxGateButtons gates.
void ui_launcher_start_positions(App& app) {
    UiFontScope small(UiTextStyle::Small);
    if (flowing_small_button("Active RWY", true)) start_on_active_runway(app);
    if (flowing_small_button("Final ILS (3 NM)", false)) app.pending_start = PendingStart::FinalApproach;
    if (flowing_small_button("Cruise 5,000 ft", false)) app.pending_start = PendingStart::Cruise;
    const std::size_t gates = std::min(app.scene.start_locations.size(), kLauncherMaxGateButtons);
    for (std::size_t i = 0; i < gates; ++i) {
        const SceneStartLocation& gate = app.scene.start_locations[i];
        const std::string label = fmt::format("{}##gate_{}", gate.name, i);
        if (flowing_small_button(label.c_str(), false)) start_at_gate(app, gate);
    }
}

void ui_launcher_start_buttons(App& app, float width_pt) {
    ui_begin_scroll_area(kStartButtonsId, kStartButtonsMaxHeightPt, width_pt);
    ui_launcher_start_positions(app);
    ui_end_scroll_area();
}

}  // namespace

void ui_launcher_location_column(App& app, UiPass& pass, float width_pt) {
    ui_launcher_section_title("2. LOCATION (AIRPORT / GATE)");
    ui_launcher_quick_airports(app, pass);
    const SceneWorld& scene = app.scene;
    ui_text(fmt::format("{} — {} ({} RWYs, {} Gates, {} ATC nodes)", scene.icao, scene.name, scene.runways.size(),
                        scene.start_locations.size(), scene.airport.taxi_nodes.size()),
            UiTextStyle::Small);
    ui_launcher_start_buttons(app, width_pt);
}

}  // namespace corvane
