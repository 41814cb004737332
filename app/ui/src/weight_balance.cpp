// "Weight & Balance and Fuel": the CG on its envelope, payload, the fuel of
// each tank and the total against the maximum take-off weight. Its sliders
// write the flight model at once; while the window shows, it also writes the
// loading's CG offset, the tanks brought to the model's fuel, and the fuel
// and the total mass they sum to, every pass.
#include "corvane/ui/weight_balance.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "corvane/config/display_formulas.hpp"
#include "corvane/fdm/fuel_gauges.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

constexpr UiColor kHeaderColour = ui_rgb(130, 230, 165);
constexpr UiColor kBarBackground = ui_rgb(24, 28, 32);
constexpr UiColor kSafeBand = ui_rgb(45, 138, 72, 130);
constexpr UiColor kMarker = ui_rgb(250, 220, 65);
constexpr UiColor kBarLabel = ui_rgb(220, 220, 220);
constexpr UiColor kOverweight = ui_rgb(255, 88, 72);
constexpr UiColor kWithinLimit = ui_rgb(72, 225, 118);
constexpr float kBarRounding = 3.0f;
constexpr float kBandRounding = 2.0f;
constexpr float kBandInsetPt = 3.0f;
constexpr float kMarkerWidthPt = 3.0f;
constexpr float kBarLabelInsetPt = 6.0f;
constexpr float kBarLabelPt = 10.0f;

// The payload slider offers at least this much, kg (also when the MTOW is
// below the empty-plus-pilot mass).
constexpr float kMinPayloadRangeKg = 500.0f;
// A tank's slider reaches at least this, kg.
constexpr float kMinTankRangeKg = 1.0f;
// Tanks within this of the centre line are "Center", m.
constexpr float kCentreTankHalfWidthM = 0.2f;

std::string_view engine_kind_name(EngineKind kind) {
    switch (kind) {
    case EngineKind::Piston: return "Piston";
    case EngineKind::Turboprop: return "Turboprop";
    case EngineKind::Jet: return "Jet";
    case EngineKind::Rocket: return "Rocket";
    case EngineKind::Electric: return "Electric";
    }
    return "Piston";
}

std::string_view tank_side_name(float lateral_m) {
    if (lateral_m > kCentreTankHalfWidthM) return "Right Wing";
    if (lateral_m < -kCentreTankHalfWidthM) return "Left Wing";
    return "Center";
}

// "CENTER OF GRAVITY ENVELOPE" in small strong text.
void small_strong(const char* text) {
    UiFontScope font(UiFace::Bold, kUiSmallPt);
    ImGui::TextUnformatted(text);
}

// The envelope bar: an area that takes no input, painted over.
void paint_cg_envelope(float cg_offset_in) {
    ImGui::Dummy(ImVec2(kCgEnvelopeBarWidthPt, kCgEnvelopeBarHeightPt));
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    const CgEnvelopeBar bar = cg_envelope_bar(min, max, cg_offset_in);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    painter.AddRectFilled(min, max, kBarBackground.packed(), kBarRounding);
    painter.AddRectFilled(bar.band_min, bar.band_max, kSafeBand.packed(), kBandRounding);
    painter.AddLine(ImVec2(bar.marker_x, min.y), ImVec2(bar.marker_x, max.y), kMarker.packed(), kMarkerWidthPt);
    const float centre_y = 0.5f * (min.y + max.y);
    constexpr std::string_view kFwd = "FWD (-12\")";
    constexpr std::string_view kAft = "AFT (+12\")";
    const ImVec2 fwd = ui_text_size(kFwd, kBarLabelPt, UiFace::Mono);
    const ImVec2 aft = ui_text_size(kAft, kBarLabelPt, UiFace::Mono);
    ui_paint_text(painter, ImVec2(min.x + kBarLabelInsetPt, centre_y - 0.5f * fwd.y), kFwd, kBarLabelPt, kBarLabel,
                  UiFace::Mono);
    ui_paint_text(painter, ImVec2(max.x - kBarLabelInsetPt - aft.x, centre_y - 0.5f * aft.y), kAft, kBarLabelPt,
                  kBarLabel, UiFace::Mono);
}

// One slider per tank.
void ui_tank_sliders(FlightModel& fm) {
    for (std::size_t i = 0; i < fm.tanks.size(); ++i) {
        FuelTank& tank = fm.tanks[i];
        const std::string label = fmt::format("Tank {} ({}) kg", i + 1, tank_side_name(tank.position.x));
        ui_slider(label.c_str(), tank.fuel_kg, 0.0f, std::max(tank.capacity_kg, kMinTankRangeKg), "%.1f");
    }
}

}  // namespace

CgEnvelopeBar cg_envelope_bar(ImVec2 min, ImVec2 max, float cg_offset_in) {
    const float width = max.x - min.x;
    CgEnvelopeBar bar;
    bar.band_min = ImVec2(min.x + 0.25f * width, min.y + kBandInsetPt);
    bar.band_max = ImVec2(min.x + 0.75f * width, max.y - kBandInsetPt);
    bar.marker_x = min.x + cg_offset_fraction(cg_offset_in) * width;
    return bar;
}

void ui_weight_balance(App& app, UiPass&) {
    FlightModel& fm = app.flight_model;
    const AcfAircraft& aircraft = app.aircraft;
    const float mtow_kg = aircraft.max_mass_kg;

    ui_text(fmt::format("{}  ({} × {})", aircraft.name, aircraft.engine_count, engine_kind_name(aircraft.engine_kind)),
            UiTextStyle::Strong, kHeaderColour);
    ImGui::Separator();

    small_strong("CENTER OF GRAVITY ENVELOPE");
    ui_slider("CG Offset (in)", app.weight_balance, -kCgEnvelopeIn, kCgEnvelopeIn, "%.1f");
    paint_cg_envelope(app.weight_balance);
    fm.cg_offset_m = app.weight_balance * kMetresPerInch;
    ImGui::Separator();

    ui_text(fmt::format("Empty + Pilot Weight: {:.0f} kg", fm.dry_mass_kg));
    ui_slider("Payload Weight (kg)", fm.payload_kg, 0.0f, std::max(mtow_kg - fm.dry_mass_kg, kMinPayloadRangeKg),
              "%.0f");
    // The tank rows and the total read one fuel: the tanks show the model's
    // fuel as the gauges do, and the total is theirs (also after a slider
    // moved one). Without tanks the total takes the model's fuel.
    bring_tanks_to_fuel(fm.tanks, fm.fuel_kg);
    ui_tank_sliders(fm);
    if (!fm.tanks.empty()) fm.fuel_kg = tanks_fuel_kg(fm.tanks);
    const float total_kg = fm.dry_mass_kg + fm.payload_kg + fm.fuel_kg;
    fm.mass_kg = total_kg;
    ImGui::Separator();

    const bool overweight = total_kg > mtow_kg;
    const std::string total = fmt::format("Total Weight: {:.0f} kg / MTOW {:.0f} kg{}", total_kg, mtow_kg,
                                          overweight ? "  [OVERWEIGHT!]" : "  [OK]");
    ui_progress_bar(total_kg / std::max(mtow_kg, 1.0f), total.c_str(), overweight ? kOverweight : kWithinLimit);
}

}  // namespace corvane
