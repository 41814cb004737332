// The Plugins menu: the plug-in and online-network windows, the UDP
// exchange's start and stop, the flight plan from an airway search or from a
// .fms file, and the size of the aircraft's sound definitions.
#include <fmt/format.h>
#include <imgui.h>

#include "corvane/formats/awy_dat.hpp"
#include "corvane/formats/fms_plan.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/ui/flight_menus.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

constexpr std::string_view kPlanFallbackLabel = "plan.fms";

}  // namespace

// Whether app.udp is set is the whole on/off state; toggle_udp_exchange() makes the same test, so
// label and action agree.
std::string_view udp_button_label(const App& app) {
    return app.udp ? "Zephra UDP :49000 / EFB :49002 [ACTIVE]" : "Start Zephra UDP :49000 / EFB :49002";
}

void toggle_udp_exchange(App& app) {
    if (app.udp) {
        app.udp.reset();
        app.status_text = "Stopped Zephra UDP Server (:49000)";
        return;
    }
    // The settings the program started with: never a bare bind that would
    // hear any sender.
    auto opened = UdpExchange::open(app.udp_settings);
    // On failure app.udp stays empty, so the button still offers a start and the next press tries
    // again.
    if (!opened) {
        app.status_text = opened.error().text;
        return;
    }
    app.udp = std::move(*opened);
    app.status_text = "Zephra UDP :49000 & ForeFlight :49002 Active";
}

// Both failure checks come before the route is touched, so a failed search leaves the previous
// route in place.
void auto_route(App& app, const AutoRouteDestination& to) {
    // The flight's position is in the scene's local frame, while the airway search works in
    // latitude and longitude.
    const AptPoint from = app.scene.local_to_geo(app.flight_model.position.x, app.flight_model.position.z);
    auto legs = find_airway_route(app.sim_root / kAirwayFilePath, from.lat, from.lon, to.latitude, to.longitude,
                                  kAutoRouteMaxLegs);
    if (!legs) {
        app.status_text = fmt::format("Auto-Route failed: {}", legs.error().text);
        return;
    }
    // A search can succeed and still find no legs; without this check the clear() below would wipe
    // the route and put nothing in its place.
    if (legs->empty()) {
        app.status_text = fmt::format("Auto-Route failed: no airway route for {}", to.label);
        return;
    }
    FmsRoute& route = app.fms_route;
    route.clear();
    // The legs bring no altitude of their own here, so each waypoint gets the same
    // kAutoRouteAltitudeFt.
    for (const AirwayRouteLeg& leg : *legs)
        route.add(RouteWaypoint{leg.fix, leg.latitude, leg.longitude, kAutoRouteAltitudeFt});
    app.route_is_users = true;
    app.status_text = fmt::format("Auto-Routed Airways: {} ({} fixes)", to.label, legs->size());
}

std::string fms_plan_label(const fs::path& plan) {
    const std::string name = plan.filename().native();
    // A path that ends in a separator has an empty file name, and a file name may hold bytes that
    // are not UTF-8, which ImGui expects of its text. Both cases show the fallback label; the path
    // used for loading is not changed.
    if (name.empty() || !is_valid_utf8(name)) return std::string(kPlanFallbackLabel);
    return name;
}

// The old route is cleared only once the file has been read. Unlike auto_route(), the altitudes
// come from the plan, and a plan without waypoints is taken as it is and leaves the route empty.
void load_fms_plan_route(App& app, const fs::path& plan) {
    auto loaded = load_fms_plan(plan);
    if (!loaded) {
        app.status_text = fmt::format("Load .fms failed: {}", loaded.error().text);
        return;
    }
    FmsRoute& route = app.fms_route;
    route.clear();
    for (const FmsWaypoint& w : loaded->waypoints)
        route.add(RouteWaypoint{w.ident, w.latitude, w.longitude, w.altitude});
    app.route_is_users = true;
    app.status_text = fmt::format("Loaded .fms: {} -> {} ({} WPs)", loaded->departure, loaded->destination,
                                  loaded->waypoints.size());
}

std::string sound_set_label(const SoundSet& set, std::uint64_t fired) {
    return fmt::format("FMOD .snd: {} banks, {} triggers ({} fired)", set.banks.size(), set.triggers.size(), fired);
}

void ui_autoroute_airways(App& app, UiPass&) {
    for (const AutoRouteDestination& to : kAutoRouteDestinations) {
        const std::string label(to.label);
        if (ui_menu_button(label.c_str())) auto_route(app, to);
    }
}

void ui_fms_plan_loader(App& app, UiPass&) {
    for (std::size_t i = 0; i < app.fms_plans.size(); ++i) {
        // Plans in different folders can share a file name, and several can fall back to the same
        // label, so the index keeps their button IDs apart.
        ImGui::PushID(static_cast<int>(i));
        const std::string label = fms_plan_label(app.fms_plans[i]);
        if (ui_menu_button(label.c_str())) load_fms_plan_route(app, app.fms_plans[i]);
        ImGui::PopID();
    }
}

void ui_menu_plugins(App& app, UiPass& pass) {
    ui_menu_checkbox("Plugin Admin & ZPHM Catalog", app.show_plugin_admin);
    ui_menu_checkbox("VATSIM / FSD Online Network...", app.show_vatsim);
    // The copy provides the null-terminated text c_str() needs; a string_view doesn't promise one.
    const std::string udp(udp_button_label(app));
    if (ui_menu_button(udp.c_str(), true)) toggle_udp_exchange(app);
    if (ui_begin_menu("Auto-Route Airways (earth_awy.dat)")) {
        ui_autoroute_airways(app, pass);
        ui_end_menu();
    }
    if (app.sound_set) {
        ImGui::Separator();
        ui_text(sound_set_label(*app.sound_set, app.sound_events_fired));
    }
    // The order of the tests matters: with no plans the submenu is never begun, and ui_end_menu()
    // may only follow a begin that returned true.
    if (!app.fms_plans.empty() && ui_begin_menu("Load SimBrief .fms Plan")) {
        ui_fms_plan_loader(app, pass);
        ui_end_menu();
    }
}

}  // namespace corvane
