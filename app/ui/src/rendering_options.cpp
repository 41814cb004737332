// "Rendering Options": the shadow, AI traffic and mouse-yoke switches,
// which the frame and the pass read every frame, and the FMS direct-to row
// that appends a fix or navaid near the start airport to the active route.
#include <algorithm>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/formats/text.hpp"
#include "corvane/ui/dialogs.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

constexpr float kMinFieldWidthPt = 40.0f;

template <typename Record>
const Record* find_ident(std::span<const Record> records, std::string_view needle) {
    const auto it = std::find_if(records.begin(), records.end(),
                                 [&](const Record& r) { return iequals_ascii(r.ident, needle); });
    return it == records.end() ? nullptr : &*it;
}

template <typename Record>
RouteWaypoint waypoint_of(const Record& r) {
    return RouteWaypoint{.ident = r.ident, .latitude = r.lat, .longitude = r.lon, .altitude_ft = kDirectToAltitudeFt};
}

// "Add Fix": the waypoint appended after the others, the active one kept.
// An identifier found nowhere changes nothing and says so.
void ui_fms_direct_to(App& app) {
    constexpr const char* kAddFix = "Add Fix";
    ImGui::AlignTextToFramePadding();
    ui_text("FMS Direct-To:");
    ImGui::SameLine();
    // The field takes the row up to the button: the window keeps its width.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float button = ui_button_width(kAddFix);
    ui_text_field("##direct_to", app.add_fix_ident,
                  std::max(ImGui::GetContentRegionAvail().x - button - style.ItemSpacing.x, kMinFieldWidthPt));
    ImGui::SameLine();
    if (!ui_button(kAddFix)) return;
    if (auto waypoint = direct_to_waypoint(app.add_fix_ident, app.fixes, app.navaids)) {
        app.fms_route.add(std::move(*waypoint));
        app.route_is_users = true;
    } else {
        app.status_text =
            fmt::format("Direct-To: no fix or navaid {} near {}", direct_to_needle(app.add_fix_ident), app.airport_icao);
    }
}

}  // namespace

std::string direct_to_needle(std::string_view text) { return to_upper_ascii(trim_unicode(text)); }

std::optional<RouteWaypoint> direct_to_waypoint(std::string_view text, std::span<const Fix> fixes,
                                                std::span<const Navaid> navaids) {
    const std::string needle = direct_to_needle(text);
    if (const Fix* fix = find_ident(fixes, needle)) return waypoint_of(*fix);
    if (const Navaid* navaid = find_ident(navaids, needle)) return waypoint_of(*navaid);
    return std::nullopt;
}

void ui_rendering_options(App& app, UiPass&) {
    ui_checkbox("4096x4096 Poisson-Disk Shadows", app.shadows_enabled);
    ui_checkbox("Live 3D AI Traffic (6 Aircraft)", app.traffic.enabled);
    ui_checkbox("Zephra Mouse-Yoke Crosshair Box", app.show_yoke_box);
    ImGui::Separator();
    ui_fms_direct_to(app);
}

}  // namespace corvane
