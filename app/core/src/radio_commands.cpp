// Cockpit commands as a click or the wheel runs them, and the datarefs they
// publish: the GNS units and the single GNS radio, the autopilot, the
// aircraft systems, the scripts, and the built-in effects of a command's
// name.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "corvane/app/flight_actions.hpp"
#include "corvane/app/gns_datarefs.hpp"
#include "corvane/app/radio_datarefs.hpp"
#include "corvane/app/window_events.hpp"
#include "corvane/formats/numeric.hpp"
#include "window_events_internal.hpp"

namespace corvane {

namespace {

// Built-in effects of a clicked command's name.
constexpr float kCommandFlapStep = 0.25f;

// The GNS radios: MHz in the App, 10 kHz units in the command handlers.
constexpr float kTenKhzPerMhz = 100.0f;
// The page passes through the handler as an 8-bit number, so this is its largest value.
constexpr std::uint8_t kGnsPageMax = 255;
constexpr std::string_view kGnsPage = "corvane/g430/page";
constexpr std::string_view kGnsRange = "corvane/g430/range_nm";

float flag(bool on) { return on ? 1.0f : 0.0f; }
// Mode datarefs use 2 for on, unlike the plain switches, which use 1.
float mode_status(bool on) { return on ? 2.0f : 0.0f; }

// The single GNS (COM1/NAV1 and its page on "corvane/g430/page").
bool run_single_gns_command(App& app, std::string_view command) {
    // Works on local copies in the handler's units and stores them only if the handler takes the
    // command. A refused command leaves both the App and the datarefs as they were.
    GnsRadioState& gns = app.gns;
    // Rounds before the cast because a float product may land just under a whole number, which a
    // bare cast would cut down by one unit. 121.5 MHz becomes 12150.
    auto to_units = [](float mhz) { return saturating_cast<std::int32_t>(std::round(mhz * kTenKhzPerMhz)); };
    std::int32_t com = to_units(gns.com_active_mhz), com_sb = to_units(gns.com_standby_mhz);
    std::int32_t nav = to_units(gns.nav_active_mhz), nav_sb = to_units(gns.nav_standby_mhz);
    bool cdi_gps = gns.cdi_gps;
    // The page has no field in the App; its dataref is the only store, and may hold a fraction or
    // a value out of range. It is rounded and limited before the cast: 300 gives 255, and -1 gives
    // 0.
    const float page_value = std::clamp(std::round(current(app, kGnsPage)), 0.0f, static_cast<float>(kGnsPageMax));
    auto page = saturating_cast<std::uint8_t>(page_value);
    float range = gns.map_range_nm;
    // The arguments after the command are passed for the handler to change in place.
    if (!handle_g430_command(command, com, com_sb, nav, nav_sb, cdi_gps, page, range)) return false;

    auto to_mhz = [](std::int32_t units) { return static_cast<float>(units) / kTenKhzPerMhz; };
    gns.com_active_mhz = to_mhz(com);
    gns.com_standby_mhz = to_mhz(com_sb);
    gns.nav_active_mhz = to_mhz(nav);
    gns.nav_standby_mhz = to_mhz(nav_sb);
    gns.cdi_gps = cdi_gps;
    gns.map_range_nm = range;
    DatarefMap& d = app.datarefs;
    // The frequency datarefs carry the 10 kHz units, not the MHz kept in the App.
    d.set("sim/cockpit2/radios/actuators/com1_frequency_hz", static_cast<float>(com));
    d.set("sim/cockpit2/radios/actuators/com1_standby_frequency_hz", static_cast<float>(com_sb));
    d.set("sim/cockpit2/radios/actuators/nav1_frequency_hz", static_cast<float>(nav));
    d.set("sim/cockpit2/radios/actuators/nav1_standby_frequency_hz", static_cast<float>(nav_sb));
    d.set("sim/cockpit2/radios/actuators/HSI_source_select_pilot", mode_status(cdi_gps));
    d.set(kGnsPage, static_cast<float>(page));
    d.set(kGnsRange, range);
    return true;
}

// Writes the panel's states as a set, since the handler reports only that it took the command and
// not which field it changed.
void publish_autopilot(App& app) {
    const AutopilotPanel& ap = app.autopilot;
    DatarefMap& d = app.datarefs;
    d.set("sim/cockpit2/autopilot/servos_on", flag(ap.servos));
    d.set("sim/cockpit2/autopilot/flight_director_mode", mode_status(ap.flight_director));
    d.set("sim/cockpit2/autopilot/heading_status", mode_status(ap.heading_mode));
    d.set("sim/cockpit2/autopilot/nav_status", mode_status(ap.nav_mode));
    d.set("sim/cockpit2/autopilot/altitude_hold_status", mode_status(ap.altitude_hold));
    d.set("sim/cockpit2/autopilot/approach_status", mode_status(ap.approach_mode));
    publish_transponder(ap, d);
}

void publish_systems(App& app) {
    const SwitchPanel& s = app.switches;
    DatarefMap& d = app.datarefs;
    d.set("sim/cockpit2/electrical/battery_on[0]", flag(s.battery));
    d.set("sim/cockpit2/switches/avionics_power_on", flag(s.avionics));
    d.set("sim/cockpit2/gauges/actuators/barometer_setting_in_hg_pilot", s.barometer_inhg);
    // The light switches reach the aircraft through the control inputs and not through datarefs
    // written here.
    ControlInputs& c = app.controls;
    c.beacon = s.beacon;
    c.landing_lights = s.landing_lights;
    c.taxi_light = s.taxi_lights;
    c.nav_lights = s.nav_lights;
    c.strobe_lights = s.strobe_lights;
}

// The first of the name parts that `command` contains acts.
void apply_command_name_effect(App& app, std::string_view command) {
    // The match is on any part of the name, so the order of the tests decides for a name that
    // contains several. Flap requests move by a quarter and stay within 0 to 1: 0.5 goes to 0.75,
    // and 0.9 stops at 1.
    ControlInputs& c = app.controls;
    auto has = [&](std::string_view part) { return command.find(part) != std::string_view::npos; };
    if (has("gear_toggle"))
        toggle_landing_gear(app);
    else if (has("flaps_down"))
        c.flap_request = std::min(c.flap_request + kCommandFlapStep, 1.0f);
    else if (has("flaps_up"))
        c.flap_request = std::max(c.flap_request - kCommandFlapStep, 0.0f);
    else if (has("landing_lights"))
        c.landing_lights = !c.landing_lights;
    else if (has("beacon"))
        c.beacon = !c.beacon;
    else if (has("strobe"))
        c.strobe_lights = !c.strobe_lights;
    else if (has("nav_lights"))
        c.nav_lights = !c.nav_lights;
}

// Only the parts of a unit that the wheel changes (page, range, standby).
void publish_unit_wheel_fields(const G430Unit& unit, int unit_number, DatarefMap& d) {
    // Any number other than 2 is published under the names of unit 1. The standby frequencies are
    // already in 10 kHz units and need no conversion.
    const bool second = unit_number == 2;
    d.set(second ? "corvane/g430n2/active" : "corvane/g430n1/active", 1.0f);
    d.set(second ? "corvane/g430n2/page" : "corvane/g430n1/page", static_cast<float>(unit.page));
    d.set(second ? "corvane/g430n2/range_nm" : "corvane/g430n1/range_nm", unit.range_nm);
    d.set(second ? "sim/cockpit2/radios/actuators/com2_standby_frequency_hz"
                 : "sim/cockpit2/radios/actuators/com1_standby_frequency_hz",
          static_cast<float>(unit.com_standby));
    d.set(second ? "sim/cockpit2/radios/actuators/nav2_standby_frequency_hz"
                 : "sim/cockpit2/radios/actuators/nav1_standby_frequency_hz",
          static_cast<float>(unit.nav_standby));
}

}  // namespace

// The scene's airport comes first, then the plan's waypoints in route order, with empty idents
// left out. For airport AAA and a plan of BBB, AAA, CCC the list is AAA, BBB, CCC.
std::vector<std::string> gns_direct_to_idents(const App& app) {
    std::vector<std::string> idents;
    idents.reserve(app.fms_route.waypoints().size() + 1);
    // Each ident once, in one pass however long the plan.
    std::unordered_set<std::string_view> listed;
    // insert() reports whether the ident was new, so one lookup both tests and records it. The
    // set's views refer to the scene's and the plan's strings, not to the copies in `idents`.
    const auto add = [&](const std::string& ident) {
        if (!ident.empty() && listed.insert(ident).second) idents.push_back(ident);
    };
    add(app.scene.icao);
    for (const RouteWaypoint& w : app.fms_route.waypoints()) add(w.ident);
    return idents;
}

// The two GNS units and the single GNS are tried in turn and the first to accept ends that search.
// The autopilot and the systems are then offered the command in any case. Scripts come in only if
// none of these took it, and the effects of the name follow every click.
void run_click_command(App& app, std::string_view command) {
    if (app.audio) app.audio->play_click();

    const std::vector<std::string> idents = gns_direct_to_idents(app);
    bool handled = false;
    if (handle_g430_unit_command(app.g430_units[0], 1, command, idents)) {
        const G430Unit& unit = app.g430_units[0];
        // Unit 1 and the single GNS share COM1 and NAV1. Copying the unit's state here keeps
        // run_single_gns_command from starting on old frequencies and publishing them over the new
        // ones. Unit 2 has its own radios and needs no such copy.
        app.gns.com_active_mhz = static_cast<float>(unit.com_active) / kTenKhzPerMhz;
        app.gns.com_standby_mhz = static_cast<float>(unit.com_standby) / kTenKhzPerMhz;
        app.gns.nav_active_mhz = static_cast<float>(unit.nav_active) / kTenKhzPerMhz;
        app.gns.nav_standby_mhz = static_cast<float>(unit.nav_standby) / kTenKhzPerMhz;
        app.gns.map_range_nm = unit.range_nm;
        app.gns.cdi_gps = unit.cdi_gps;
        publish_g430_unit(unit, 1, app.datarefs);
        handled = true;
    } else if (handle_g430_unit_command(app.g430_units[1], 2, command, idents)) {
        publish_g430_unit(app.g430_units[1], 2, app.datarefs);
        handled = true;
    } else {
        handled = run_single_gns_command(app, command);
    }

    // Not an else branch: a command a GNS has already taken can still act on the autopilot, and
    // likewise on the systems below.
    if (handle_autopilot_command(command, app.autopilot)) {
        publish_autopilot(app);
        handled = true;
    }
    if (handle_systems_command(command, app.switches)) {
        publish_systems(app);
        handled = true;
    }
    // The last resort treats the command's name as a dataref and flips it between 0 and 1. The &&
    // matters: a handled command must not reach the scripts as well.
    if (!handled && !app.scripts.run_command(command, app.datarefs))
        app.datarefs.set(command, current(app, command) > kHalf ? 0.0f : 1.0f);

    apply_command_name_effect(app, command);
}

// The lighter path for wheel steps, which may come in quick succession: no click sound, no effects
// from the command's name and no flipping of a dataref for an unknown command.
void run_wheel_command(App& app, std::string_view command) {
    const std::vector<std::string> idents = gns_direct_to_idents(app);
    if (handle_g430_unit_command(app.g430_units[0], 1, command, idents)) {
        // Publishes less than a click does, so the active frequencies in the datarefs are not
        // written on a wheel step.
        publish_unit_wheel_fields(app.g430_units[0], 1, app.datarefs);
    } else if (handle_g430_unit_command(app.g430_units[1], 2, command, idents)) {
        publish_unit_wheel_fields(app.g430_units[1], 2, app.datarefs);
    } else {
        // These three each get the command in turn; their results are not used, so one accepting
        // it does not keep it from the next.
        handle_autopilot_command(command, app.autopilot);
        handle_systems_command(command, app.switches);
        app.scripts.run_command(command, app.datarefs);
    }
}

}  // namespace corvane
