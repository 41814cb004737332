// "Select Global Airport (apt.dat)": search the built-in airports, look at
// one's runways and start positions, and ask the frame to move there.
// The runway and start position only move a highlight: the move always
// starts on the airport's first runway.
#include <algorithm>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/config/display_formulas.hpp"
#include "corvane/ui/dialogs.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

// Shown when the selected runway is not in the airport's list.
constexpr std::string_view kFallbackRunway = "16L";
// Both columns get the same stretch weight, so a long airport name does not squeeze the runway
// column.
constexpr ImGuiTableFlags kTwoEqualColumns = ImGuiTableFlags_SizingStretchSame;
constexpr std::size_t kStartPositionCount = std::size(kStartPositionNames);

// Small and strong.
void column_heading(std::string_view text) { ui_text_sized(text, kUiSmallPt, ui_style_colour(ImGuiCol_Text), UiFace::Bold); }

// The "##" keeps the label invisible and serves only as the toolkit's ID. The field edits
// state.search_text in place.
void ui_airport_search(AirportSelectState& state) {
    ImGui::AlignTextToFramePadding();
    ui_text("Search ICAO / Name:");
    ImGui::SameLine();
    ui_text_field("##airport_search", state.search_text);
}

// The runway designators of the shown airport, as one wrapped row.
void ui_airport_list_row(AirportSelectState& state, const BuiltinAirport& airport) {
    for (std::size_t i = 0; i < airport.runway_ends.size(); ++i) {
        // Item IDs come from the label and the ID stack, so the index keeps two runway ends with
        // the same designator apart.
        ImGui::PushID(static_cast<int>(i));
        const std::string label = fmt::format("RWY {}", airport.runway_ends[i]);
        if (ui_wrapped_selectable(label.c_str(), i == state.selected_runway, i == 0)) state.selected_runway = i;
        ImGui::PopID();
    }
}

void ui_airport_lists(AirportSelectState& state) {
    // EndTable may only be called after BeginTable returned true, hence the early return instead
    // of a shared exit.
    if (!ImGui::BeginTable("airport_lists", 2, kTwoEqualColumns)) return;
    ImGui::TableNextColumn();
    column_heading("AIRPORTS (apt.dat)");
    for (const std::size_t i : filter_airports(state)) {
        // i is an index into state.airports, not a position in the filtered list, so a row keeps
        // its ID and its selection while the search text changes.
        ImGui::PushID(static_cast<int>(i));
        if (ui_selectable(airport_row_label(state.airports[i]).c_str(), i == state.selected_airport)) {
            state.selected_airport = i;
            // The old runway index belongs to the previous airport's list, so it goes back to the
            // first entry. The start position is kept, as its list is the same for each airport.
            state.selected_runway = 0;
        }
        ImGui::PopID();
    }
    ImGui::TableNextColumn();
    column_heading("RUNWAYS & START LOCATION");
    // Asked after the left column has handled its clicks, so the runways already belong to an
    // airport picked in this frame.
    if (const auto shown = shown_airport(state)) {
        ui_airport_list_row(state, state.airports[*shown]);
        ImGui::Separator();
        // The label is passed as a bare pointer, so each name must end in a null character. The
        // index must also fit the 8-bit field.
        for (std::size_t i = 0; i < kStartPositionCount; ++i)
            if (ui_selectable(kStartPositionNames[i].data(), i == state.start_position))
                state.start_position = static_cast<std::uint8_t>(i);
    }
    ImGui::EndTable();
}

void ui_airport_go(AirportSelectState& state, UiPass& pass) {
    const auto shown = shown_airport(state);
    const auto line = airport_selection_line(state);
    // Both are empty in the same case, an empty airport list; then neither the line nor the button
    // is drawn.
    if (!shown || !line) return;
    ImGui::AlignTextToFramePadding();
    ui_text(*line, UiTextStyle::Mono);
    ImGui::SameLine();
    if (ui_styled_button("Go to this Airport", UiButtonLook{.fill = kCommitFill})) {
        pass.requests.airport_icao = state.airports[*shown].icao;
        pass.done = true;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------

std::optional<std::size_t> shown_airport(const AirportSelectState& state) {
    // Has to come first: with no airports, size() - 1 would wrap round to a huge index. Otherwise
    // a selection past the end falls back to the last airport, so index 7 in a list of 3 gives 2.
    if (state.airports.empty()) return std::nullopt;
    return std::min(state.selected_airport, state.airports.size() - 1);
}

std::string airport_row_label(const BuiltinAirport& airport) {
    // The elevation is rounded to whole feet: 432.6 shows as "(433 ft)".
    return fmt::format("{}  {} ({:.0f} ft)", airport.icao, airport.name, airport.elevation_ft);
}

std::string_view start_position_name(std::uint8_t choice) {
    // A choice past the end takes the last name instead of reading outside the table.
    return kStartPositionNames[std::min<std::size_t>(choice, kStartPositionCount - 1)];
}

std::optional<std::string> airport_selection_line(const AirportSelectState& state) {
    const auto shown = shown_airport(state);
    if (!shown) return std::nullopt;
    const BuiltinAirport& airport = state.airports[*shown];
    // The view points into the airport's own string, or at the constant, and is used before either
    // can change. An airport without runway ends takes the fallback too, as 0 < 0 is false.
    const std::string_view runway = state.selected_runway < airport.runway_ends.size()
                                        ? std::string_view(airport.runway_ends[state.selected_runway])
                                        : kFallbackRunway;
    return fmt::format("Selected: {} RWY {} | {}", airport.icao, runway, start_position_name(state.start_position));
}

// ---------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------

void ui_airport_select(App& app, UiPass& pass) {
    AirportSelectState& state = app.airport_browser;
    // The order matters: the lists update the selection before ui_airport_go reads it, so the line
    // and the request match a click made in the same frame.
    ui_airport_search(state);
    ImGui::Separator();
    ui_airport_lists(state);
    ImGui::Separator();
    ui_airport_go(state, pass);
}

}  // namespace corvane
