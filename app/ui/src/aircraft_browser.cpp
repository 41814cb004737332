// "Open Aircraft (.acf Browser)": every aircraft found, narrowed by a
// category, one selected (the App's selected aircraft, shared with the
// launcher and the HUD's picker) and loaded on request by the frame.
#include <algorithm>
#include <array>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/formats/text.hpp"
#include "corvane/ui/dialogs.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

// Draws a category strip, the matching aircraft rows and an open line, in that order, all working
// on two App fields: the chosen category and the selected index. The category name doubles as the
// filter keyword looked for in each aircraft's path. Opening loads nothing here; it leaves a path
// in the pass's requests and marks the pass done.
constexpr std::array<std::string_view, kAircraftCategoryCount> kCategories = {
    "All", "General Aviation", "Heavy Metal", "Fighters", "Helicopters", "Gliders",
};
constexpr float kBrowserRowsMaxHeightPt = 240.0f;
constexpr std::string_view kFallbackFileName = "aircraft.acf";

void ui_aircraft_categories(std::size_t& category) {
    // data() is passed on as a C string, so the names must stay null-terminated literals.
    for (std::size_t i = 0; i < kCategories.size(); ++i)
        if (ui_wrapped_selectable(kCategories[i].data(), i == category, i == 0)) category = i;
}

// The rows in a scroll area as high as they are, up to kBrowserRowsMaxHeightPt.
void ui_aircraft_browser_rows(App& app, std::string_view keyword) {
    ui_begin_scroll_area("aircraft_rows", kBrowserRowsMaxHeightPt);
    for (std::size_t i = 0; i < app.aircraft_list.size(); ++i) {
        const AircraftEntry& entry = app.aircraft_list[i];
        if (!aircraft_browser_shows(entry, keyword)) continue;
        // The ID and the selection use the index in the full list, not the visible row, so
        // changing category renumbers nothing and equal labels do not clash.
        ImGui::PushID(static_cast<int>(i));
        if (ui_selectable(aircraft_row_label(entry).c_str(), i == app.aircraft_index)) app.aircraft_index = i;
        ImGui::PopID();
    }
    ui_end_scroll_area();
}

void ui_aircraft_open(App& app, UiPass& pass) {
    // An empty list ends here too, since index 0 is not below size 0; no button is drawn.
    if (app.aircraft_index >= app.aircraft_list.size()) return;
    const AircraftEntry& entry = app.aircraft_list[app.aircraft_index];
    ImGui::AlignTextToFramePadding();
    ui_text(fmt::format("File: {}", aircraft_file_label(entry.path)), UiTextStyle::Mono);
    ImGui::SameLine();
    if (ui_styled_button("Open Aircraft", UiButtonLook{.fill = kCommitFill})) {
        // The request takes the full path; the label above may be a shortened or substitute name.
        pass.requests.aircraft_path = entry.path;
        pass.done = true;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Texts and the filter
// ---------------------------------------------------------------------------

std::string_view aircraft_category_name(std::size_t category) {
    // An index past the end gives the last category instead of reading outside the array.
    return kCategories[std::min(category, kCategories.size() - 1)];
}

// Matching is a case-sensitive substring search over the whole path: "Heavy Metal" shows an
// aircraft stored under ".../Heavy Metal/...". The first name, "All", skips the search.
bool aircraft_browser_shows(const AircraftEntry& entry, std::string_view keyword) {
    return keyword == kCategories[0] || std::string_view(entry.path.native()).find(keyword) != std::string_view::npos;
}

std::string aircraft_row_label(const AircraftEntry& entry) {
    return fmt::format("✈  {}   [{}]", entry.label, entry.folder);
}

std::string aircraft_file_label(const fs::path& acf_path) {
    const std::string name = acf_path.filename().native();
    // A path ending in a separator has an empty filename. The fallback is for display only.
    if (name.empty() || !is_valid_utf8(name)) return std::string(kFallbackFileName);
    return name;
}

// ---------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------

void ui_aircraft_browser(App& app, UiPass& pass) {
    // Categories run before rows, and rows before the open line, so a click takes effect further
    // down within the same pass.
    ui_aircraft_categories(app.aircraft_browser_category);
    ImGui::Separator();
    ui_aircraft_browser_rows(app, aircraft_category_name(app.aircraft_browser_category));
    ImGui::Separator();
    ui_aircraft_open(app, pass);
}

}  // namespace corvane
