// "Radio Stack / ATC / Coupled ILS": COM1, NAV1, the transponder and the
// NAV1 course selector, the panel backlight, the NAV1 receiver, the coupled
// ILS approach switch and the ATC phases with their taxi-route ribbon.
// While the window is open it publishes the tuned frequencies and the
// transponder code every frame.
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "corvane/app/camera.hpp"
#include "corvane/app/radio_datarefs.hpp"
#include "corvane/panel/panel_repaint.hpp"
#include "corvane/ui/radio_systems.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

constexpr float kCom1MinMhz = 118.0f;
constexpr float kCom1MaxMhz = 136.975f;
constexpr float kCom1DragMhzPerPt = 0.025f;
constexpr float kNav1MinMhz = 108.0f;
constexpr float kNav1MaxMhz = 117.95f;
constexpr float kNav1DragMhzPerPt = 0.05f;
constexpr float kSquawkDragPerPt = 0.25f;
constexpr float kObsMaxDeg = 360.0f;
constexpr float kObsDragDegPerPt = 1.0f;
constexpr float kFrequencyFieldPt = 96.0f;
constexpr float kSmallFieldPt = 56.0f;

constexpr std::string_view kSquawkDataref = "sim/cockpit/radios/transponder_code";
constexpr std::string_view kNav1DeflectionDataref = "sim/cockpit/radios/nav1_hdef_dot";
constexpr std::string_view kNav1DmeDataref = "sim/cockpit/radios/nav1_dme_dist_m";

// The backlight shown while the dataref is absent or not above 0.
constexpr float kDefaultBacklight = 0.85f;
constexpr float kMinBacklight = 0.05f;
constexpr float kMaxBacklight = 1.0f;

constexpr UiColor kAlertColour = ui_rgb(255, 196, 48);
constexpr float kAtcLogMaxPt = 110.0f;

// Label, then a drag value on the same row.
void labelled(std::string_view label) {
    ui_text(label);
    ImGui::SameLine();
}

// COM1 and NAV1 frequencies, MHz.
void ui_radio_frequencies(App& app) {
    labelled("COM1:");
    ImGui::SetNextItemWidth(kFrequencyFieldPt);
    ui_drag_number("##com1", app.radio_values.com1_mhz, kCom1MinMhz, kCom1MaxMhz, kCom1DragMhzPerPt, "%.3f MHz");
    ImGui::SameLine();
    labelled("NAV1:");
    ImGui::SetNextItemWidth(kFrequencyFieldPt);
    ui_drag_number("##nav1", app.radio_values.nav1_mhz, kNav1MinMhz, kNav1MaxMhz, kNav1DragMhzPerPt, "%.2f MHz");
}

// The transponder code (octal digits, see squawk_after_edit) and the NAV1
// course selector.
void ui_xpdr_obs(App& app) {
    constexpr const char* kSquawkLabel = "##squawk";
    labelled("XPDR Squawk:");
    // Whether the field is taking typed text this pass: a typed code keeps
    // its digits, a dragged one moves on to the next code.
    const bool typed = ImGui::TempInputIsActive(ImGui::GetID(kSquawkLabel));
    int code = app.fsd_squawk;
    ImGui::SetNextItemWidth(kSmallFieldPt);
    if (ui_drag_number(kSquawkLabel, code, 0, kMaxSquawk, kSquawkDragPerPt, "%04d"))
        app.fsd_squawk = squawk_after_edit(app.fsd_squawk, code, typed);
    ImGui::SameLine();
    labelled("OBS:");
    ImGui::SetNextItemWidth(kSmallFieldPt);
    ui_drag_number("##obs", app.radio_values.nav1_course_deg, 0.0f, kObsMaxDeg, kObsDragDegPerPt, "%.0f°");
}

// COM1 and NAV1 in 10 kHz units and the transponder code, after this
// pass's edits.
void publish_radios(App& app) {
    write_radio_frequencies(app.datarefs, app.radio_values.frequencies());
    app.datarefs.set(kSquawkDataref, static_cast<float>(app.fsd_squawk));
}

// The instrument backlight: shown from the store (0.85 while absent or not
// above 0) and written only when the slider moves, into the store and the
// pilot's control, which the flight model publishes from then on.
void ui_panel_backlight(App& app) {
    const float stored = app.datarefs.get(kInstrumentBrightnessDataref);
    float shown = stored > 0.0f ? stored : kDefaultBacklight;
    labelled("Panel Backlight:");
    if (ui_slider("##panel_backlight", shown, kMinBacklight, kMaxBacklight, ""))
        set_dataref(app, kInstrumentBrightnessDataref, shown);
}

// The station received on NAV1, read from where the aircraft is now: any
// navaid in range, not only those the airport's list shows.
void ui_nav1_receiver(App& app, const UiPass& pass) {
    const AptPoint here = app.scene.local_to_geo(pass.flight.position.x, pass.flight.position.z);
    const std::optional<Nav1Reading> nav1 = read_nav1(app.nav_stations, app.radio_values.nav1_mhz,
                                                      app.radio_values.nav1_course_deg, here.lat, here.lon);
    if (!nav1) {
        ui_text(nav1_no_station_text(app.nav_stations), UiTextStyle::Small);
        return;
    }
    app.datarefs.set(kNav1DeflectionDataref, nav1->cdi.dots);
    app.datarefs.set(kNav1DmeDataref, nav1->distance_nm);
    // Not wrapped: the toolkit would break a number at its decimal point.
    ui_text(fmt::format("NAV1 LOCK: {} ({}) | DME {:.1f} nm | BRG {:03.0f}° | CDI {:+.1f} ({})", nav1->station->ident,
                        navaid_kind_name(nav1->station->kind), nav1->distance_nm, nav1->bearing_deg, nav1->cdi.dots,
                        nav1->cdi.to ? "TO" : "FROM"),
            UiTextStyle::Mono);
}

void ui_coupled_ils(App& app) {
    FlightModel& fm = app.flight_model;
    ui_text("Coupled ILS Approach (LOC + 3° GS + Autoland)", UiTextStyle::Strong);
    ui_autopilot_mode_checkbox("Engage ILS APP Mode", fm.ap_approach, true, fm, app.status_text);
    ui_text(fmt::format("LOC Dev: {:+.2f} dots | GS Dev: {:+.2f} dots | RWY HDG: {:03.0f}°", fm.loc_dev, fm.gs_dev,
                        fm.ils_course_deg),
            UiTextStyle::Mono);
}

// A taxi route from the aircraft to `goal` over the airport's network; with
// one, the renderer draws it as the ribbon. The route alone goes on to ATC.
std::optional<TaxiRoute> taxi_route_to(App& app, const Vec3& goal) {
    std::optional<LocalTaxiRoute> route = app.scene.taxi_route(app.flight_model.position, goal);
    if (!route) return std::nullopt;
    if (app.renderer) app.renderer->set_route_ribbon(route->local_points);
    return std::optional<TaxiRoute>(std::move(static_cast<TaxiRoute&>(*route)));
}

// The threshold of the first runway's first end; the origin without runways.
Vec3 runway_goal(const SceneWorld& scene) { return scene.runways.empty() ? Vec3{} : scene.runways.front().end_1; }
// The first start location; the origin without one.
Vec3 gate_goal(const SceneWorld& scene) {
    return scene.start_locations.empty() ? Vec3{} : scene.start_locations.front().position;
}

// The ATC phase buttons in one wrapping row.
void ui_atc_phases(App& app) {
    AtcController& atc = app.atc;
    bool first = true;
    // Each button goes on the row while it fits, else on the next one.
    const auto button = [&first](const char* label) { return ui_wrapping_button(label, std::exchange(first, false)); };
    if (button("Clearance")) atc.clearance();
    if (button("Taxi Out (A*)")) atc.taxi_out(taxi_route_to(app, runway_goal(app.scene)));
    if (button("Takeoff")) {
        if (app.renderer) app.renderer->set_route_ribbon({});
        atc.takeoff();
    }
    if (button("Departure")) atc.departure();
    if (button("ILS Approach")) atc.approach();
    if (button("Landing")) atc.landing();
    if (button("Taxi Gate (A*)")) atc.taxi_in(taxi_route_to(app, gate_goal(app.scene)));
}

void ui_atc_log_lines(const App& app) {
    const std::vector<std::string_view> lines = newest_log_lines(app.atc.log);
    ui_log_lines("atc_log", lines, kAtcLogMaxPt);
}

}  // namespace

void ui_radio_stack(App& app, UiPass& pass) {
    ui_radio_frequencies(app);
    ui_xpdr_obs(app);
    publish_radios(app);
    ui_panel_backlight(app);
    ui_nav1_receiver(app, pass);
    if (!app.alert_text.empty()) ui_text(fmt::format("GPWS: {}", app.alert_text), UiTextStyle::Body, kAlertColour);
    ImGui::Separator();
    ui_coupled_ils(app);
    ImGui::Separator();
    ui_text(fmt::format("ATC Communications — {} ({} taxi nodes)", atc_phase_name(app.atc.phase),
                        app.scene.airport.taxi_nodes.size()),
            UiTextStyle::Strong);
    ui_atc_phases(app);
    ui_atc_log_lines(app);
}

}  // namespace corvane
