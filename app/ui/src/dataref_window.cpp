// "DataRef Inspector (4,095 ZPHM DataRefs)": ten live flight values under
// their dataref names, narrowed by a filter text. The values come from the
// pass's flight snapshot, not from the dataref store; the names are a fixed
// table.
#include <string>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/formats/text.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/ui/dataref_window.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

constexpr float kDatarefFilterWidthPt = 280.0f;
constexpr const char* kDatarefListId = "dataref_inspector_rows";
constexpr float kListMaxHeightPt = 185.0f;
constexpr float kRowPt = 11.0f;
constexpr UiColor kNameColour = ui_rgb(125, 211, 252);
constexpr UiColor kValueColour = ui_rgb(80, 245, 165);

// Drawn before the rows, so an edit to app.dataref_filter narrows the list in the same frame.
void ui_dataref_filter(App& app) {
    ui_text("Filter:");
    ImGui::SameLine();
    ui_text_field("##dataref_filter", app.dataref_filter, kDatarefFilterWidthPt);
}

void ui_dataref_inspector_row(const DatarefInspectorRow& row) {
    ui_text_sized(row.name, kRowPt, kNameColour, UiFace::Mono);
    ImGui::SameLine();
    ui_text_sized(dataref_value_text(row.value), kRowPt, kValueColour, UiFace::Mono);
}

void ui_dataref_inspector_rows(const App& app, const UiPass& pass) {
    ui_begin_scroll_area(kDatarefListId, kListMaxHeightPt);
    // The rows are built anew in each frame, so the values follow the snapshot; the filter looks
    // at the name alone, not at the value.
    for (const DatarefInspectorRow& row : dataref_inspector_rows(pass))
        if (dataref_filter_passes(row.name, app.dataref_filter)) ui_dataref_inspector_row(row);
    ui_end_scroll_area();
}

}  // namespace

std::array<DatarefInspectorRow, kDatarefInspectorRows> dataref_inspector_rows(const UiPass& pass) {
    const FlightSnapshot& f = pass.flight;
    // The order here is the order on screen. Elevation is the one value converted, from feet to
    // metres: 1000 ft becomes 304.8. The others are passed on in the snapshot's own units. Adding
    // a row means raising kDatarefInspectorRows as well, or the initialiser no longer fits the
    // array.
    return {{
        {"sim/flightmodel/position/indicated_airspeed", f.ias_kt},
        {"sim/flightmodel/position/elevation", pass.alt_msl_ft * kMetresPerFoot},
        {"sim/flightmodel/position/theta", f.pitch_deg},
        {"sim/flightmodel/position/phi", f.roll_deg},
        {"sim/flightmodel/position/psi", f.heading_deg},
        {"sim/flightmodel/position/machno", f.mach},
        {"sim/flightmodel/forces/g_nrml", f.load_factor},
        {"sim/flightmodel/engine/ENGN_N1_[0]", f.engine1_n1_pct},
        {"sim/flightmodel2/wing/wing_flex_deg", f.wing_flex_deg},
        {"sim/flightmodel2/misc/skin_temp_c", f.skin_temp_c},
    }};
}

bool dataref_filter_passes(std::string_view name, std::string_view filter) {
    // Trimmed first, so a filter of blanks counts as empty and lets each row through. Case is
    // ignored for ASCII letters: "MACH" finds "machno".
    const std::string_view needle = trim(filter);
    return needle.empty() || icontains_ascii(name, needle);
}

std::string dataref_value_text(float value) { return fmt::format("= {:8.3f}", value); }

void ui_dataref_inspector(App& app, UiPass& pass) {
    ui_dataref_filter(app);
    ui_separator();
    ui_dataref_inspector_rows(app, pass);
}

}  // namespace corvane
