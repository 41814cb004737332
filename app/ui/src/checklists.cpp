// "Interactive Flight Checklists": each phase's heading, then its items,
// each marked "[OK]" while its condition holds, else "[  ]". Reads only.
#include "corvane/ui/checklists.hpp"

#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

constexpr UiColor kDoneColour = ui_rgb(72, 224, 120);
constexpr UiColor kOpenColour = ui_rgb(245, 200, 75);

// Parking brake below this is released; flap handle at or above these is
// set for takeoff and for the approach; wing ice below this is clear.
constexpr float kBrakeReleasedBelow = 0.05f;
constexpr float kTakeoffFlapsFrom = 0.15f;
constexpr float kApproachFlapsFrom = 0.3f;
constexpr float kWingsClearBelow = 0.15f;

void ui_checklist_item(const ChecklistItem& item) {
    ui_text(item.done ? "[OK]" : "[  ]", UiTextStyle::Body, item.done ? kDoneColour : kOpenColour);
    ImGui::SameLine();
    ui_text(item.text);
}

}  // namespace

std::array<ChecklistItem, kChecklistItemCount> checklist_items(const FlightModel& m, const ControlInputs& c) {
    return {{
        {0, "Battery or GPU 28V Power ON", m.battery_on || m.ground_power},
        {0, "Fuel Selector BOTH / ON", m.tank_selector != 0},
        {0, "Beacon & Nav Lights ON", c.beacon && c.nav_lights},
        {0, "Engine Running / Idle Stable", m.any_engine_runs()},
        {1, "Parking Brakes RELEASED (B)", c.parking_brake < kBrakeReleasedBelow},
        {1, "Takeoff Flaps SET", c.flap_request >= kTakeoffFlapsFrom},
        {1, "Landing Lights ON", c.landing_lights},
        {2, "Landing Gear DOWN & Locked (G)", c.gear_down},
        {2, "Approach Flaps EXTENDED", c.flap_request >= kApproachFlapsFrom},
        {2, "Wings Clear of Ice / Anti-Ice Checked", m.ice_ratio < kWingsClearBelow},
    }};
}

void ui_checklists(App& app, UiPass&) {
    const auto items = checklist_items(app.flight_model, app.controls);
    for (std::size_t phase = 0; phase < kChecklistPhases.size(); ++phase) {
        if (phase > 0) ImGui::Separator();
        ui_text(kChecklistPhases[phase], UiTextStyle::Strong);
        for (const ChecklistItem& item : items)
            if (item.phase == phase) ui_checklist_item(item);
    }
}

}  // namespace corvane
