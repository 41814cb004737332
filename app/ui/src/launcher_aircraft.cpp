// The launcher's aircraft section, "1. AIRCRAFT": the filter, the grid of
// aircraft cards (launcher.hpp orders them), the livery box and the
// cold-and-dark option; and the HUD's aircraft list.
#include <string>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/config/aircraft_files.hpp"
#include "corvane/ui/launcher.hpp"
#include "launcher_sections.hpp"

namespace corvane {

namespace {

constexpr float kAircraftFilterWidthPt = 240.0f;
constexpr const char* kFilterHint = "e.g. 737, 747, B-52, F-22, SR-71...";

// The grid: two cards a row, 8 points apart, in a scroll area at most
// 210 points high.
constexpr const char* kGridId = "zp11_aircraft_icon_grid";
constexpr float kGridMaxHeightPt = 210.0f;
constexpr float kGridSpacingPt = 8.0f;

// One card: its content 172 points wide inside a 5-point margin; the icon
// 158 × 68 with rounded corners; the caption at 11 points.
constexpr float kCardContentWidthPt = 172.0f;
constexpr float kCardMarginPt = 5.0f;
constexpr float kIconWidthPt = 158.0f;
constexpr float kIconHeightPt = 68.0f;
constexpr float kIconRoundingPt = 4.0f;
constexpr float kCaptionPt = 11.0f;
constexpr UiColor kCaption = ui_rgb(200, 215, 232);

UiFrameLook card_look(bool selected) {
    if (selected) return UiFrameLook{ImVec2(kCardMarginPt, kCardMarginPt), 6.0f, 2.0f, kLauncherAccent, ui_rgb(20, 46, 76)};
    return UiFrameLook{ImVec2(kCardMarginPt, kCardMarginPt), 6.0f, 1.0f, ui_rgb(42, 66, 98), ui_rgb(16, 26, 40)};
}

constexpr float kLiveryWidthPt = 210.0f;

void ui_launcher_aircraft_filter(App& app) {
    ImGui::AlignTextToFramePadding();
    ui_text("Filter:");
    ImGui::SameLine();
    ui_text_field("##aircraft_filter", app.aircraft_filter, kAircraftFilterWidthPt, kFilterHint);
}

// Picks the card's aircraft: selected, and asked for after the pass (again
// when it is already the selected one).
void pick_aircraft(App& app, UiPass& pass, std::size_t index) {
    app.aircraft_index = index;
    pass.requests.aircraft_path = app.aircraft_list[index].path;
}

// The card's content, top to bottom, centred: the icon when it has a
// texture, then the caption. A click on either picks the aircraft; the
// picture's click area reaches down to the caption, so that no strip
// between the two is dead.
void ui_aircraft_icon_card_body(App& app, UiPass& pass, const AircraftCard& card, std::optional<UiTextureId> icon) {
    const AircraftEntry& entry = app.aircraft_list[card.index];
    const bool selected = card.index == app.aircraft_index;
    bool clicked = false;
    if (icon) {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const ImVec2 min(at.x + 0.5f * (kCardContentWidthPt - kIconWidthPt), at.y);
        const ImVec2 max(min.x + kIconWidthPt, min.y + kIconHeightPt);
        const ImVec2 spacing = ImGui::GetStyle().ItemSpacing;
        const std::string label = fmt::format("##{} picture", entry.label);
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(spacing.x, 0.0f));
        clicked = ui_click_area(label.c_str(), ImVec2(kCardContentWidthPt, kIconHeightPt + spacing.y));
        ImGui::PopStyleVar();
        ImGui::GetWindowDrawList()->AddImageRounded(*icon, min, max, ImVec2(0.0f, 0.0f), ImVec2(1.0f, 1.0f),
                                                    IM_COL32_WHITE, kIconRoundingPt);
    }
    UiFontScope font(UiFace::Sans, kCaptionPt);
    ImGui::PushStyleColor(ImGuiCol_Text, static_cast<ImVec4>(selected ? kUiWhite : kCaption));
    ImGui::PushStyleVar(ImGuiStyleVar_SelectableTextAlign, ImVec2(0.5f, 0.5f));
    clicked = ui_selectable(entry.label.c_str(), selected, ImVec2(kCardContentWidthPt, 0.0f)) || clicked;
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    if (clicked) pick_aircraft(app, pass, card.index);
}

// The card's inner area: its content, each part as wide as the card.
void ui_aircraft_icon_card_inner(App& app, UiPass& pass, const AircraftCard& card, std::optional<UiTextureId> icon) {
    ImGui::BeginGroup();
    ui_aircraft_icon_card_body(app, pass, card, icon);
    ImGui::EndGroup();
}

void ui_aircraft_icon_card(App& app, UiPass& pass, const AircraftCard& card) {
    // A picture that does not decode leaves the card without one this pass.
    const std::optional<UiTextureId> icon = card.icon ? aircraft_icon_texture(app, *card.icon) : std::nullopt;
    ImGui::PushID(static_cast<int>(card.index));
    {
        UiGroupFrame frame(card_look(card.index == app.aircraft_index));
        ui_aircraft_icon_card_inner(app, pass, card, icon);
    }
    ImGui::PopID();
}

void ui_launcher_aircraft_grid(App& app, UiPass& pass) {
    const std::vector<AircraftCard> cards =
        launcher_aircraft_cards(app.aircraft_list, app.aircraft_filter, app.aircraft_index, find_aircraft_icon);
    constexpr float kCardWidthPt = kCardContentWidthPt + 2.0f * kCardMarginPt;
    // Room for the scroll bar is kept whether the grid scrolls or not.
    ui_begin_scroll_area(kGridId, kGridMaxHeightPt,
                         2.0f * kCardWidthPt + kGridSpacingPt + ImGui::GetStyle().ScrollbarSize);
    for (std::size_t k = 0; k < cards.size(); ++k) {
        if (k % 2 == 1)
            ImGui::SameLine(0.0f, kGridSpacingPt);
        else if (k > 0)
            ui_space(kGridSpacingPt);
        ui_aircraft_icon_card(app, pass, cards[k]);
    }
    ui_end_scroll_area();
}

void ui_livery_list(App& app, UiPass& pass) {
    for (std::size_t i = 0; i < app.liveries.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        if (ui_selectable(app.liveries[i].c_str(), i == app.livery_index)) {
            app.livery_index = i;
            pass.livery_changed = true;
        }
        ImGui::PopID();
    }
}

void ui_launcher_livery(App& app, UiPass& pass) {
    ImGui::AlignTextToFramePadding();
    ui_text("Livery:");
    ImGui::SameLine();
    const std::string shown(livery_name_at(app.liveries, app.livery_index));
    if (ui_begin_combo("##launcher_livery", shown.c_str(), kLiveryWidthPt)) {
        ui_livery_list(app, pass);
        ui_end_combo();
    }
}

}  // namespace

void ui_launcher_aircraft_column(App& app, UiPass& pass, float) {
    ui_launcher_section_title("1. AIRCRAFT");
    ui_launcher_aircraft_filter(app);
    ui_launcher_aircraft_grid(app, pass);
    ui_launcher_livery(app, pass);
    ui_checkbox("Start Cold & Dark (Engines Off)", app.cold_and_dark_start);
}

void ui_aircraft_list(App& app, UiPass& pass) {
    for (std::size_t i = 0; i < app.aircraft_list.size(); ++i) {
        const AircraftEntry& entry = app.aircraft_list[i];
        ImGui::PushID(static_cast<int>(i));
        if (ui_selectable(entry.label.c_str(), i == app.aircraft_index)) pick_aircraft(app, pass, i);
        ImGui::PopID();
    }
}

}  // namespace corvane
