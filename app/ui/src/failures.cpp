// "Equipment Failures": the failure table by category tab, a button per
// failure cycling its mode, the random-failure settings, the count of active
// failures and the repair of everything. While it shows, the failed items
// set their flags in the flight model after the list (the frame does so
// every frame too: failure_effects.hpp).
#include <cstddef>
#include <string>

#include <fmt/format.h>

#include "corvane/app/failure_effects.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

constexpr UiColor kWorkingColour = ui_rgb(72, 225, 118);
constexpr UiColor kFailedColour = ui_rgb(255, 82, 72);
constexpr UiColor kArmedColour = ui_rgb(250, 200, 58);
const UiButtonLook kFixAllLook{.fill = ui_rgb(45, 138, 66)};
constexpr std::size_t kDescriptionColumns = 32;
constexpr float kMtbfMinHours = 10.0f;
constexpr float kMtbfMaxHours = 5000.0f;
constexpr float kMtbfSliderWidthPt = 200.0f;

UiColor mode_colour(FailureMode mode) {
    switch (mode) {
    case FailureMode::Working: return kWorkingColour;
    case FailureMode::Failed: return kFailedColour;
    case FailureMode::AtSpeed:
    case FailureMode::AtTime: return kArmedColour;
    }
    return kWorkingColour;
}

void ui_failure_tabs(FailureTable& table) {
    for (std::size_t tab = 0; tab < std::size(kFailureGroupNames); ++tab) {
        if (tab > 0) ImGui::SameLine();
        const char* name = kFailureGroupNames[tab].data();
        if (ui_selectable(name, table.selected_tab == tab, ImGui::CalcTextSize(name))) table.selected_tab = tab;
    }
}

// One failure's row: its description, then its mode's button.
void ui_failure_list(FailureTable& table, std::size_t index, FlightModel& fm) {
    const FailureItem& item = table.items[index];
    ui_text(fmt::format("{:<{}}", item.description, kDescriptionColumns));
    ImGui::SameLine();
    const std::string label = fmt::format("{}##{}", failure_mode_text(item), item.id);
    ImGui::PushID(static_cast<int>(index));
    bool clicked = false;
    {
        UiFontScope mono(UiTextStyle::Mono);
        ImGui::PushStyleColor(ImGuiCol_Text, static_cast<ImVec4>(mode_colour(item.mode)));
        clicked = ui_button(label.c_str());
        ImGui::PopStyleColor();
    }
    ImGui::PopID();
    if (clicked) cycle_failure_mode(table, index, fm);
}

void ui_random_failures(FailureTable& table) {
    ui_checkbox("Random Failures", table.random_failures);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(kMtbfSliderWidthPt);
    ui_slider("MTBF (hrs)", table.mtbf_hours, kMtbfMinHours, kMtbfMaxHours, "%.0f");
}

void ui_active_failures(FailureTable& table, FlightModel& fm) {
    ui_text(fmt::format("Active Failures: {}", count_failed_items(table.items)), UiTextStyle::Mono);
    ImGui::SameLine();
    if (ui_styled_button("Fix All Systems", kFixAllLook)) repair_all_failures(table, fm);
}

}  // namespace

void ui_failures(App& app, UiPass&) {
    FailureTable& table = app.failures;
    FlightModel& fm = app.flight_model;
    ui_failure_tabs(table);
    ImGui::Separator();
    for (std::size_t i = 0; i < table.items.size(); ++i)
        if (table.items[i].group == table.selected_tab) ui_failure_list(table, i, fm);
    set_failed_item_flags(table, fm);
    ImGui::Separator();
    ui_random_failures(table);
    ui_active_failures(table, fm);
}

}  // namespace corvane
