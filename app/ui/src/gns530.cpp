// "GARMIN GNS 530 — GPS / NAV / COM": the radio column with the COM and
// VLOC frequencies and their swap keys, a fixed flight-plan map whose names
// are the GPS plan's and whose ground speed and time en route follow the
// aircraft, and the bezel keys. Only the
// swap keys and CDI change anything (the App's GNS radio state, which the
// frame's GNS commands also use).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "corvane/app/app.hpp"
#include "corvane/ui/gns530.hpp"
#include "corvane/ui/paint_shapes.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"
#include "paint_shape_builders.hpp"

namespace corvane {

namespace {

// A reserve hint, not a limit.
constexpr std::size_t kGnsShapeCount = 24;  // the list's usual length
constexpr float kMinGroundSpeedKt = 118.0f;
// Used for the time en route only. The header in gns530_screen_shapes spells out 8.4NM as text, so
// the two must be changed together.
constexpr float kRouteDistanceNm = 8.4f;

constexpr UiColor kGnsScreenFill = ui_rgb(8, 16, 30);
constexpr UiColor kGnsScreenBorder = ui_rgb(48, 84, 124);
constexpr UiColor kHeaderFill = ui_rgb(16, 32, 56);
constexpr UiColor kHeaderText = ui_rgb(232, 121, 249);
constexpr UiColor kGnsRangeRing = ui_rgb(38, 72, 110);
constexpr UiColor kGnsRoute = ui_rgb(232, 80, 245);
constexpr UiColor kWaypoint = ui_rgb(56, 189, 248);
constexpr UiColor kWaypointLabel = ui_rgb(210, 232, 248);
constexpr UiColor kGnsOwnAircraft = ui_rgb(250, 204, 21);
constexpr UiColor kCdiScale = ui_rgb(120, 140, 165);
constexpr UiColor kCdiDot = ui_rgb(180, 195, 210);
constexpr UiColor kCdiNeedle = ui_rgb(232, 80, 245);

constexpr UiColor kStatusLabel = ui_rgb(180, 200, 220);
constexpr UiColor kComActive = ui_rgb(80, 245, 165);
constexpr UiColor kNavActive = ui_rgb(56, 189, 248);
constexpr UiColor kStandby = ui_rgb(200, 214, 228);
constexpr UiColor kCdiGps = ui_rgb(232, 121, 249);
constexpr UiColor kCdiVloc = ui_rgb(74, 222, 128);
constexpr UiColor kStatusFooter = ui_rgb(250, 204, 21);
constexpr float kStatusMinWidthPt = 138.0f;

}  // namespace

// Takes the velocity in metres per second and hands over the floor of 118 kt, which keeps the ETE
// division away from zero speed.
float gns_ground_speed_kt(Vec3 v) { return paint::screen_speed_kt(v, kMinGroundSpeedKt); }

// Text and colour are chosen together, so the status column can't show one source in the other's
// colour.
GnsCdiLabel gns_cdi_label(bool cdi_gps) {
    return cdi_gps ? GnsCdiLabel{"CDI: GPS ENR", kCdiGps} : GnsCdiLabel{"CDI: VLOC ILS", kCdiVloc};
}

// Right-aligned in seven characters: 110.3 becomes " 110.30". In the monospace face, frequencies
// of the same size line up by digit.
std::string gns_frequency_text(float mhz) { return fmt::format("{:>7.2f}", mhz); }

// Gives the labels for the three map points in order: the scene's airport, then the plan's first
// and second waypoints. A missing waypoint leaves its label empty, and waypoints after the second
// are not shown.
GnsRouteLabels gns530_route_labels(const App& app) {
    GnsRouteLabels labels{app.scene.icao, "", ""};
    const std::vector<RouteWaypoint>& route = app.fms_route.waypoints();
    if (!route.empty()) {
        labels[1] = route[0].ident;
        // The first station with the same ident wins if several share it. Its frequency is added
        // with one decimal, as in " 110.3"; without a match the ident stands alone.
        const auto navaid = std::find_if(app.nav_stations.begin(), app.nav_stations.end(),
                                         [&](const Navaid& n) { return n.ident == route[0].ident; });
        if (navaid != app.nav_stations.end()) labels[1] += fmt::format(" {:.1f}", navaid->frequency);
    }
    if (route.size() > 1) labels[2] = route[1].ident;
    return labels;
}

// Builds the map as a list from back to front. Only the ground speed, the ETE and the labels vary;
// the route, the aircraft and the deviation scale have fixed places relative to the rectangle.
PaintShapes gns530_screen_shapes(ImVec2 min, ImVec2 max, Vec3 velocity_mps, const GnsRouteLabels& labels) {
    using namespace paint;
    PaintShapes out;
    out.reserve(kGnsShapeCount);
    const float cx = (min.x + max.x) / 2.0f;
    // Set 18 points below the middle, since the header takes the top 24.
    const ImVec2 c(cx, (min.y + max.y) / 2.0f + 18.0f);
    const float gs = gns_ground_speed_kt(velocity_mps);
    out.push_back(filled_rect(min, max, 4.0f, kGnsScreenFill));
    out.push_back(rect_outline(min, max, 4.0f, 1.5f, kGnsScreenBorder));
    out.push_back(filled_rect(min, ImVec2(max.x, min.y + 24.0f), 2.0f, kHeaderFill));
    // DTK and DIS are fixed text. At the floor of 118 kt, 8.4 NM takes about 4.3 minutes, and a
    // higher speed shortens the ETE.
    out.push_back(text(ImVec2(min.x + 8.0f, min.y + 6.0f),
                       fmt::format("DTK 162°  DIS 8.4NM  GS {:3.0f}KT  ETE {}", gs, format_ete(kRouteDistanceNm, gs)),
                       10.5f, kHeaderText));
    out.push_back(circle_outline(c, 66.0f, 1.0f, kGnsRangeRing));
    // Offsets from the map centre in points, not positions from the plan. The last point is about
    // 80 points out, beyond the 66-point ring.
    const std::array<ImVec2, 3> route{ImVec2(c.x - 35.0f, c.y + 48.0f), ImVec2(c.x, c.y - 8.0f),
                                      ImVec2(c.x + 42.0f, c.y - 68.0f)};
    out.push_back(polyline({route.begin(), route.end()}, 2.4f, kGnsRoute));
    // Point i takes labels[i], so the order here must match the one gns530_route_labels uses.
    for (std::size_t i = 0; i < route.size(); ++i) {
        out.push_back(filled_circle(route[i], 3.5f, kWaypoint));
        out.push_back(text(ImVec2(route[i].x + 6.0f, route[i].y - 6.0f), labels[i], 10.0f, kWaypointLabel));
    }
    // Painted after the waypoints: the middle one lies 8 points above the centre, right under the
    // triangle's tip.
    out.push_back(polygon({ImVec2(cx, c.y - 9.0f), ImVec2(cx - 7.0f, c.y + 7.0f), ImVec2(cx + 7.0f, c.y + 7.0f)},
                          kGnsOwnAircraft));
    out.push_back(line(ImVec2(min.x + 65.0f, max.y - 18.0f), ImVec2(max.x - 65.0f, max.y - 18.0f), 1.2f, kCdiScale));
    // Five dots 24 points apart, from 48 left to 48 right of the centre.
    for (int k = -2; k <= 2; ++k) {
        out.push_back(filled_circle(ImVec2(cx + 24.0f * static_cast<float>(k), max.y - 18.0f), 2.5f, kCdiDot));
    }
    // The needle stands 6 points right of the centre, a quarter of the dot spacing, whatever the
    // aircraft does.
    out.push_back(line(ImVec2(cx + 6.0f, max.y - 25.0f), ImVec2(cx + 6.0f, max.y - 11.0f), 2.5f, kCdiNeedle));
    return out;
}

namespace {

// Both frequencies are references into the radio state, so the swap takes effect there at once.
// The texts of this frame are already laid out by then and show the new pair in the next one.
void ui_gns530_standby_row(const char* swap_label, float& active, float& standby) {
    ui_text_sized(gns_frequency_text(standby), 12.5f, kStandby, UiFace::Mono);
    ImGui::SameLine();
    if (ui_small_button(swap_label)) std::swap(active, standby);
}

void ui_gns530_status(GnsRadioState& gns) {
    // An item without height that holds the column at least 138 points wide, so shorter texts
    // don't pull the map to the left.
    ImGui::Dummy(ImVec2(kStatusMinWidthPt, 0.0f));
    ui_text_sized("COM", 11.0f, kStatusLabel, UiFace::Bold);
    ui_text_sized(gns_frequency_text(gns.com_active_mhz), 16.0f, kComActive, UiFace::Mono);
    // Both swap keys show the same arrow. ImGui hides what follows ## but counts it in the id,
    // which keeps the two keys apart.
    ui_gns530_standby_row("⇄##com", gns.com_active_mhz, gns.com_standby_mhz);
    ui_separator();
    ui_text_sized("VLOC", 11.0f, kStatusLabel, UiFace::Bold);
    ui_text_sized(gns_frequency_text(gns.nav_active_mhz), 16.0f, kNavActive, UiFace::Mono);
    ui_gns530_standby_row("⇄##nav", gns.nav_active_mhz, gns.nav_standby_mhz);
    ui_separator();
    const GnsCdiLabel cdi = gns_cdi_label(gns.cdi_gps);
    ui_text_sized(cdi.text, kUiMonoPt, cdi.colour, UiFace::Mono);
    ui_text_sized("TERM · MSG · WPT", 10.0f, kStatusFooter, UiFace::Mono);
}

void ui_gns530_screen(GnsRadioState& gns, const GnsRouteLabels& labels, const UiPass& pass) {
    // The group makes the whole column one item, so SameLine puts the map beside all of it and not
    // beside its last line.
    ImGui::BeginGroup();
    ui_gns530_status(gns);
    ImGui::EndGroup();
    ImGui::SameLine();
    // Reserves the map's room; the rectangle calls below read this item and must follow it
    // directly.
    ImGui::Dummy(ImVec2(kGnsScreenWidthPt, kGnsScreenHeightPt));
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    draw_paint_shapes(*ImGui::GetWindowDrawList(), gns530_screen_shapes(min, max, pass.flight.velocity, labels), min,
                      max);
}

void ui_gns530_keys(GnsRadioState& gns) {
    // The status column is laid out before the keys, so a press here shows in its CDI line from
    // the next frame.
    if (ui_button("CDI")) gns.cdi_gps = !gns.cdi_gps;
    // The results of these keys are ignored. Each one calls SameLine first because CDI has already
    // started the row.
    for (const char* key : {"OBS", "MSG", "FPL", "PROC", "D→", "MENU", "CLR", "ENT"}) {
        ImGui::SameLine();
        ui_button(key);
    }
    ImGui::SameLine();
    // Shows the stored range only; the map above is drawn at the same scale whatever it says.
    ui_text(fmt::format("RNG {:.0f}NM", gns.map_range_nm), UiTextStyle::Small);
}

}  // namespace

// The labels are built anew on each call, so a changed plan shows at once. The radio state goes
// down by reference, which lets the keys write straight into the App.
void ui_gns530(App& app, UiPass& pass) {
    ui_gns530_screen(app.gns, gns530_route_labels(app), pass);
    ui_separator();
    ui_gns530_keys(app.gns);
}

}  // namespace corvane
