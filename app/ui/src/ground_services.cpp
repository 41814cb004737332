// "Airport Ground Services": the pushback tug, the ground power unit and
// anti-ice switches, the outside air and wing ice readout and the fuel
// truck. It writes the flight model's pushback mode and switches, the
// parking brake and the status text; the step moves the aircraft while the
// tug pushes and lets go on its own (in the air, throttle above 0.35, brake
// above 0.85), and the frame shows the vehicles from the same state.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "corvane/app/flight_actions.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

// The flight model's pushback modes.
constexpr std::uint8_t kNoTug = 0;
constexpr std::uint8_t kPushStraight = 255;
constexpr std::uint8_t kPushTailLeft = 254;
constexpr std::uint8_t kPushTailRight = 253;

struct TugButton {
    const char* label;
    std::uint8_t pushback;
    float parking_brake;
    std::optional<std::string_view> status;  // none: the status text stays
};

constexpr std::array<TugButton, 4> kTugButtons{{
    {"Push Straight", kPushStraight, 0.0f, "Pushback tug: straight back"},
    {"Tail Left", kPushTailLeft, 0.0f, "Pushback tug: tail left"},
    {"Tail Right", kPushTailRight, 0.0f, "Pushback tug: tail right"},
    {"Stop", kNoTug, 0.8f, std::nullopt},
}};

void ui_pushback_buttons(App& app) {
    for (std::size_t i = 0; i < kTugButtons.size(); ++i) {
        const TugButton& b = kTugButtons[i];
        if (i > 0) ImGui::SameLine();
        if (!ui_button(b.label)) continue;
        app.flight_model.pushback = b.pushback;
        app.controls.parking_brake = b.parking_brake;
        if (b.status) app.status_text = *b.status;
    }
}

// The fuel truck fills every tank; the total is their sum (the model's
// capacity when it has no tanks), so neither a tank slider nor the burn's
// rebalancing of the tanks takes the fuel back.
void refuel_to_full(App& app) {
    fill_fuel_tanks(app.flight_model);
    app.status_text = fmt::format("Fuel truck: topped up to {:.0f} kg", app.flight_model.fuel_kg);
}

}  // namespace

void ui_ground_services(App& app, UiPass&) {
    FlightModel& fm = app.flight_model;
    ui_text("Pushback Tug (Release Brakes First)", UiTextStyle::Strong);
    ui_pushback_buttons(app);
    ImGui::Separator();
    ui_text("Ground Power & Fuel Truck", UiTextStyle::Strong);
    ui_checkbox("Ground Power Unit (GPU 28V)", fm.ground_power);
    ui_checkbox("Wing / Engine Anti-Ice", fm.anti_ice);
    ui_text(fmt::format("OAT: {:+.1f}°C | Wing Ice: {:.0f}%", fm.oat_c, fm.ice_ratio * 100.0f), UiTextStyle::Mono);
    if (ui_button("Refuel Aircraft to 100%")) refuel_to_full(app);
}

}  // namespace corvane
