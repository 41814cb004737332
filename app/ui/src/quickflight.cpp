// "Zephra 10 — QuickFlight Setup": aircraft, airport, weather and time of
// day in four framed sections, the last two as picture cards cut from the
// tile image, and "   Fly with these options   ". Picking a card changes
// only the App's QuickFlightSetup, which the simulation never reads; the
// two section buttons open the aircraft browser and the airport selection,
// and the fly button closes the window.
#include <algorithm>
#include <array>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/ui/dialogs.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

constexpr UiColor kCardGrey = ui_rgb(110, 110, 110);
constexpr UiColor kFooterGrey = ui_rgb(180, 180, 180);

constexpr float kQuickflightTitlePt = 22.0f;
constexpr float kQuickflightSubtitlePt = 12.5f;
constexpr float kNamePt = 15.0f;
constexpr float kCardNamePt = 11.0f;
constexpr float kSectionMarginPt = 6.0f;
const ImVec2 kCardSizePt{92.0f, 122.0f};
constexpr float kCardRoundingPt = 2.0f;
constexpr float kSelectedOutlinePt = 3.0f;
constexpr float kOutlinePt = 1.0f;
const ImVec2 kFlyMinSizePt{220.0f, 38.0f};

// The tile image's card grid: one column of 405 of its 2048 pixels per
// card, inset a little; the rows of weather and time-of-day cards.
constexpr float kTileColumn = 405.0f / 2048.0f;
constexpr float kTileInset = 0.004f;
constexpr float kWeatherTop = 0.11728125f, kWeatherBottom = 0.40485415f;
constexpr float kTimeTop = 0.70842707f, kTimeBottom = 0.996f;

struct PresetNames {
    std::string_view title;  // of the section
    std::string_view card;
};
constexpr std::array<PresetNames, kQuickFlightCards> kWeather{{
    {"CAVOK (Clear)", "CAVOK"}, {"Scattered", "Scattered"}, {"Overcast", "Overcast"}, {"Stormy", "Stormy"}}};
constexpr std::array<PresetNames, kQuickFlightCards> kTimeOfDay{{
    {"Morning (09:30)", "Morning"}, {"Sunset (17:30)", "Sunset"}, {"Dusk (19:12)", "Dusk"}, {"Night (22:00)", "Night"}}};

const std::array<PresetNames, kQuickFlightCards>& names_of(QuickFlightRow row) {
    return row == QuickFlightRow::Weather ? kWeather : kTimeOfDay;
}

// The cursor moved right so that an item `width_pt` wide sits in the middle
// of the `inner_pt` wide block that starts at the cursor.
void centre_next(float width_pt, float inner_pt) {
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.5f * (inner_pt - width_pt), 0.0f));
}

// A section in a frame across the column: margins of kSectionMarginPt, the
// palette's border, rounded, no fill. `body` gets the width inside.
template <typename Body>
void framed_section(Body&& body) {
    const float width = ImGui::GetContentRegionAvail().x;
    const UiFrameLook look{.margin_pt = ImVec2(kSectionMarginPt, kSectionMarginPt),
                           .rounding = ImGui::GetStyle().FrameRounding,
                           .outline_width = 1.0f,
                           .outline = ui_style_colour(ImGuiCol_Border)};
    UiGroupFrame frame(look, width);
    body(width - 2.0f * kSectionMarginPt);
}

// Two sections side by side in equal columns.
template <typename Left, typename Right>
void section_pair(const char* id, Left&& left, Right&& right) {
    if (!ImGui::BeginTable(id, 2, ImGuiTableFlags_SizingStretchSame)) return;
    ImGui::TableNextColumn();
    framed_section(left);
    ImGui::TableNextColumn();
    framed_section(right);
    ImGui::EndTable();
}

void title_row() {
    ui_text_sized("ZEPHRA 10.51", kQuickflightTitlePt, kUiWhite, UiFace::Bold);
    // The subtitle on the title's baseline, near enough: bottoms aligned.
    const float bottom = ImGui::GetItemRectMax().y;
    ImGui::SameLine();
    ImGui::SetCursorScreenPos(
        ImVec2(ImGui::GetCursorScreenPos().x, bottom - ui_text_size("Q", kQuickflightSubtitlePt).y));
    ui_text_sized("  ·  QuickFlight Setup (Corvane 64-bit Metal)", kQuickflightSubtitlePt, kDialogCyan);
}

void aircraft_section(App& app, float inner) {
    ui_text("1. AIRCRAFT", UiTextStyle::Strong, kDialogCyan);
    const std::string& name = app.quickflight.aircraft_name;
    centre_next(ui_text_size(name, kNamePt, UiFace::Bold).x, inner);
    ui_text_sized(name, kNamePt, kUiWhite, UiFace::Bold);
    constexpr std::string_view kKind = "General Aviation · Piston · NACA 2412.afl";
    centre_next(ui_text_size(kKind, kUiBodyPt).x, inner);
    ui_text(kKind);
    ui_spacer(4.0f);
    constexpr const char* kChoose = "Choose Another Aircraft (.acf)...";
    centre_next(ui_button_width(kChoose), inner);
    if (ui_button(kChoose)) app.show_aircraft_browser = true;
}

void airport_section(App& app) {
    ui_text("2. AIRPORT & RAMP START", UiTextStyle::Strong, kDialogCyan);
    ui_text_sized(fmt::format("{} — Seattle-Tacoma Intl", app.quickflight.airport_code), kNamePt, kUiWhite,
                  UiFace::Bold);
    ui_text("Runway 16L Takeoff  ·  Elev 433 ft MSL");
    ui_spacer(4.0f);
    // Shown from the next pass on (its row comes before this one); this
    // window stays open.
    if (ui_button("Select Global Airport (apt.dat)...")) app.show_airport_browser = true;
}

// One card: a click area with the tile's part painted over it, its outline
// and its name below.
void card(QuickFlightRow row, std::size_t index, std::size_t& preset, std::optional<UiTextureId> tile) {
    const std::string_view name = quickflight_card_name(row, index);
    const bool selected = preset == index;
    ImGui::BeginGroup();
    const std::string label = fmt::format("{}##{}_card", name, row == QuickFlightRow::Weather ? "weather" : "time");
    if (ui_click_area(label.c_str(), kCardSizePt)) preset = index;
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    if (tile) {
        const UiUvRect uv = quickflight_tile_uv(row, index);
        painter.AddImage(*tile, min, max, ImVec2(uv.u0, uv.v0), ImVec2(uv.u1, uv.v1));
    }
    painter.AddRect(min, max, (selected ? kDialogGreen : kCardGrey).packed(), kCardRoundingPt, ImDrawFlags_None,
                    selected ? kSelectedOutlinePt : kOutlinePt);
    centre_next(ui_text_size(name, kCardNamePt).x, kCardSizePt.x);
    ui_text_sized(name, kCardNamePt, selected ? kDialogGreen : kUiWhite);
    ImGui::EndGroup();
}

void cards_section(QuickFlightRow row, std::size_t& preset, std::optional<UiTextureId> tile) {
    const std::string heading = row == QuickFlightRow::Weather
                                    ? fmt::format("3. WEATHER — {}", quickflight_preset_title(row, preset))
                                    : fmt::format("4. TIME OF DAY — {}", quickflight_preset_title(row, preset));
    ui_text(heading, UiTextStyle::Strong, kDialogCyan);
    ui_spacer(4.0f);
    for (std::size_t i = 0; i < kQuickFlightCards; ++i) {
        if (i > 0) ImGui::SameLine();
        card(row, i, preset, tile);
    }
}

// The footer's note and, at the right end, the fly button; true when it
// was clicked.
bool footer_row() {
    const UiButtonLook look{.fill = kDialogGreen, .size_pt = kNamePt, .min_size_pt = kFlyMinSizePt};
    constexpr const char* kFly = "   Fly with these options   ";
    const ImVec2 button = ui_styled_button_size(kFly, look);
    const float row_y = ImGui::GetCursorPosY();
    ImGui::SetCursorPosY(row_y + std::max(0.5f * (button.y - ImGui::GetFontSize()), 0.0f));
    ui_text("Real Zephra 10 Resources/bitmaps/qflite.png tiles loaded at runtime", UiTextStyle::Small, kFooterGrey);
    ImGui::SameLine();
    ImGui::SetCursorPosY(row_y);
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(ImGui::GetContentRegionAvail().x - button.x, 0.0f));
    return ui_styled_button(kFly, look);
}

}  // namespace

// ---------------------------------------------------------------------------
// Names and the tile rule
// ---------------------------------------------------------------------------

std::string_view quickflight_preset_title(QuickFlightRow row, std::uint64_t preset) {
    return names_of(row)[preset & 3u].title;
}

std::string_view quickflight_card_name(QuickFlightRow row, std::size_t card) {
    return names_of(row)[std::min(card, kQuickFlightCards - 1)].card;
}

UiUvRect quickflight_tile_uv(QuickFlightRow row, std::size_t card) {
    const float column = static_cast<float>(std::min(card, kQuickFlightCards - 1));
    const bool weather = row == QuickFlightRow::Weather;
    return UiUvRect{.u0 = column * kTileColumn + kTileInset,
                    .v0 = weather ? kWeatherTop : kTimeTop,
                    .u1 = (column + 1.0f) * kTileColumn - kTileInset,
                    .v1 = weather ? kWeatherBottom : kTimeBottom};
}

// ---------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------

void ui_quickflight(App& app, UiPass& pass) {
    QuickFlightSetup& q = app.quickflight;
    title_row();
    ImGui::Separator();
    ui_spacer(6.0f);
    section_pair(
        "quickflight_top", [&](float inner) { aircraft_section(app, inner); }, [&](float) { airport_section(app); });
    ui_spacer(8.0f);
    section_pair(
        "quickflight_bottom", [&](float) { cards_section(QuickFlightRow::Weather, q.weather_preset, app.qflite_texture); },
        [&](float) { cards_section(QuickFlightRow::TimeOfDay, q.time_preset, app.qflite_texture); });
    ui_spacer(12.0f);
    ImGui::Separator();
    if (footer_row()) pass.done = true;
}

}  // namespace corvane
