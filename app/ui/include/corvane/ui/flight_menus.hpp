#pragma once
// The Aircraft, Location and Plugins menus of the menu bar (their bodies are
// declared with the others in windows.hpp), the lists that run inside them,
// and their actions as plain functions over the App and the pass, which the
// tests call without the toolkit.
//
// [SECTION] Aircraft menu
// [SECTION] Location menu
// [SECTION] Plugins menu
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "corvane/ui/ui_pass.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] Aircraft menu
// ---------------------------------------------------------------------------

// The switch list's scroll area is at most this high, points.
inline constexpr float kAircraftSwitchListMaxPt = 260.0f;

// The aircraft to switch to, in the menu's scroll area: the HUD picker's
// list (ui_aircraft_list, launcher.hpp); a click selects that entry, asks
// the frame to load it, also when it is already selected, and closes the
// menu.
void ui_aircraft_switch_list(App& app, UiPass& pass);

// The catapult's stroke, s: the flight model pushes while it runs.
inline constexpr float kCatapultStrokeS = 2.5f;

// "Aerial Refueling Hookup (100% Fuel)": the tanks full, the total mass
// recomputed from the empty mass, payload and fuel (no limit applied);
// "Aerial Refueling complete: fuel 100%!".
void refuel_in_flight(App& app);
// "Fire Carrier Catapult Launch": brakes off, full throttle, the stroke
// started; "STEAM CATAPULT LAUNCH!". Nothing checks for a carrier.
void fire_catapult(App& app);

// ---------------------------------------------------------------------------
// [SECTION] Location menu
// ---------------------------------------------------------------------------

inline constexpr std::array<std::string_view, 6> kQuickAirports{"KSEA", "KJFK", "KSFO", "EGLL", "LOWI", "0B7"};
// The carrier deck spot: the same local offset at every airport, metres.
inline constexpr float kCarrierDeckX = -4404.0f;
inline constexpr float kCarrierDeckZ = 295.0f;
inline constexpr float kCarrierDeckHeightM = 20.0f;  // above sea level
// The gate sub-menu lists at most this many gates.
inline constexpr std::size_t kGateListMax = 16;

// "Go to {ICAO}": the airport field and the pass's airport request become
// that ICAO; the frame moves there after the pass.
void request_quick_airport(App& app, UiPass& pass, std::string_view icao);
// "Go to Aircraft Carrier (Puget Sound)": at rest on the deck spot heading
// north, throttle 0, parking brake 1; the scene stays as it is.
void place_on_carrier(App& app);
// "Spawn at Gate ({})" with the scene's whole gate count.
std::string gate_menu_label(std::size_t gate_count);
// One gate's button: at rest on the gate (on the terrain there) on its
// heading, throttle 0, parking brake 1; "Spawned at {} ({:.0f}°)". An index
// outside the gate list changes nothing.
void spawn_at_gate(App& app, std::size_t gate);
// The gate sub-menu's body: one button per gate, the first kGateListMax of
// the scene's list in its order, labelled with the gate's name.
void ui_gate_spawn_list(App& app, UiPass& pass);

// ---------------------------------------------------------------------------
// [SECTION] Plugins menu
// ---------------------------------------------------------------------------

// The UDP button's label: "Start Zephra UDP :49000 / EFB :49002" without an
// exchange, "Zephra UDP :49000 / EFB :49002 [ACTIVE]" with one.
std::string_view udp_button_label(const App& app);
// The UDP button: without an exchange, one opened with the App's
// `udp_settings` (the bind address and allowed senders it started with),
// "Zephra UDP :49000 & ForeFlight :49002 Active", or the open's error text
// ("UDP bind failed: {}") and still none; with one, it is closed, "Stopped
// Zephra UDP Server (:49000)".
void toggle_udp_exchange(App& app);

// One auto-route destination: the button's label and its position.
struct AutoRouteDestination {
    std::string_view label;
    double latitude = 0.0;   // degrees
    double longitude = 0.0;  // degrees
};
inline constexpr std::array<AutoRouteDestination, 3> kAutoRouteDestinations{{
    {"KSEA -> KPDX (Portland)", 45.5887, -122.5975},
    {"KSEA -> CYVR (Vancouver)", 49.1939, -123.1844},
    {"KSEA -> KGEG (Spokane)", 47.6199, -117.5338},
}};
// Under the installation root.
inline constexpr std::string_view kAirwayFilePath = "Resources/default data/earth_awy.dat";
inline constexpr std::size_t kAutoRouteMaxLegs = 24;
inline constexpr float kAutoRouteAltitudeFt = 18000.0f;

// An airway route from the aircraft's present position (the scene's local
// frame turned into degrees) to `to` replaces the flight plan: one waypoint
// per leg at 18000 ft, the first active; "Auto-Routed Airways: {} ({}
// fixes)". An airway file that can't be read, or no route, leaves the plan
// as it was and says "Auto-Route failed: {}".
void auto_route(App& app, const AutoRouteDestination& to);

// A plan file's label: its file name; "plan.fms" for a path without one or
// whose name is not UTF-8.
std::string fms_plan_label(const std::filesystem::path& plan);
// The plan file replaces the flight plan (its waypoints in file order, the
// first active); "Loaded .fms: {} -> {} ({} WPs)". A file that can't be read
// (not a regular file, over 1 MiB, not UTF-8) or holds no waypoint leaves
// the plan as it was and says "Load .fms failed: {}".
void load_fms_plan_route(App& app, const std::filesystem::path& plan);

// "FMOD .snd: {} banks, {} triggers ({} fired)".
std::string sound_set_label(const SoundSet& set, std::uint64_t fired);

// The sub-menus' bodies: the three destinations; one button per plan file.
void ui_autoroute_airways(App& app, UiPass& pass);
void ui_fms_plan_loader(App& app, UiPass& pass);

}  // namespace corvane
