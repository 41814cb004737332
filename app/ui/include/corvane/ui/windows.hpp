#pragma once
// The bodies the UI pass runs: one free function per window, menu and
// overlay, `ui_<subject>(App&, UiPass&)`, each in a file of its own
// (app/ui/src/<subject>.cpp).
//
// A body draws contents only: the pass (ui_pass.hpp) owns titles, places,
// Begin/End, areas' placement is the body's (ui_begin_area), and flags are
// written back by the pass. Bodies keep no state of their own: everything
// they show or change is in the App or in the UiPass.
//
// [SECTION] Windows of the window table, in its order
// [SECTION] Menus of the menu bar (menus.hpp has the bar itself)
// [SECTION] Overlays and painted layers, in the pass's order
// [SECTION] What the pass applies after the launcher and before QuickFlight
#include "corvane/ui/ui_pass.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] Windows of the window table, in its order
// ---------------------------------------------------------------------------

void ui_flight_config(App& app, UiPass& pass);        // 1 "Corvane — Flight Configuration"
void ui_cockpit_switches(App& app, UiPass& pass);     // 2 "Cockpit Switches 1:1 ({})"
void ui_hud(App& app, UiPass& pass);                  // 3 "Corvane HUD"
void ui_systems(App& app, UiPass& pass);              // 4 "Systems: Autopilot / Weather / Nav"
void ui_local_map(App& app, UiPass& pass);            // 5 "Local Map (IFR Low Enroute / IOS) — {}"
void ui_weight_balance(App& app, UiPass& pass);       // 6
void ui_failures(App& app, UiPass& pass);             // 7
void ui_radio_stack(App& app, UiPass& pass);          // 8
void ui_aircraft_systems(App& app, UiPass& pass);     // 9
void ui_plugin_admin(App& app, UiPass& pass);         // 10
void ui_joystick(App& app, UiPass& pass);             // 11
void ui_airport_select(App& app, UiPass& pass);       // 12 (close and done)
void ui_aircraft_browser(App& app, UiPass& pass);     // 13 (close and done)
void ui_weather(App& app, UiPass& pass);              // 14
void ui_airfoil_inspector(App& app, UiPass& pass);    // 15
void ui_dataref_inspector(App& app, UiPass& pass);    // 16
void ui_gns530(App& app, UiPass& pass);               // 17
void ui_fmc_cdu(App& app, UiPass& pass);              // 18
void ui_g1000_pfd(App& app, UiPass& pass);            // 19
void ui_settings_overlay(App& app, UiPass& pass);     // 20 (close and done)
void ui_quickflight(App& app, UiPass& pass);          // 21 (close and done)
void ui_zp10_rendering(App& app, UiPass& pass);       // 22
void ui_zp10_data_io(App& app, UiPass& pass);         // 23
void ui_keyboard_reference(App& app, UiPass& pass);   // 24
void ui_vatsim(App& app, UiPass& pass);               // 25
void ui_rendering_options(App& app, UiPass& pass);    // 26
void ui_logbook(App& app, UiPass& pass);              // 27
void ui_ground_services(App& app, UiPass& pass);      // 28
void ui_checklists(App& app, UiPass& pass);           // 29
void ui_flight_controls_help(App& app, UiPass& pass); // 30 "Flight Controls"

// ---------------------------------------------------------------------------
// [SECTION] Menus of the menu bar
// ---------------------------------------------------------------------------
// Each runs only while its menu is open, between the menu's begin and end.

void ui_menu_file(App& app, UiPass& pass);
void ui_menu_aircraft(App& app, UiPass& pass);
void ui_menu_location(App& app, UiPass& pass);
void ui_menu_environment(App& app, UiPass& pass);
void ui_menu_plugins(App& app, UiPass& pass);
void ui_menu_settings(App& app, UiPass& pass);
void ui_menu_view(App& app, UiPass& pass);
void ui_menu_sound(App& app, UiPass& pass);

// ---------------------------------------------------------------------------
// [SECTION] Overlays and painted layers, in the pass's order
// ---------------------------------------------------------------------------
// Each is called only when the pass's condition for it holds (noted here);
// an overlay shows its own area (ui_begin_area) with the id constant below.

inline constexpr const char* kAreaDataOutput = "overlay_data_output";
inline constexpr const char* kAreaReplayTransport = "zp10_replay_scrubber_bar";
inline constexpr const char* kAreaHoverTip = "cockpit_hover_tip";
inline constexpr const char* kAreaGaugeRow = "overlay_gauge_row";
inline constexpr const char* kAreaTcas = "overlay_tcas";
inline constexpr const char* kAreaFlightStrip = "bottom_flight_strip";
inline constexpr const char* kAreaPause = "overlay_pause_banner";
inline constexpr const char* kAreaLandingGrade = "landing_grade_banner";
inline constexpr const char* kAreaMainMenu = "zp11_main_menu_overlay";
inline constexpr const char* kReplayBarPanel = "replay_bar";  // a bottom panel, not an area

void ui_overlay_messages(App& app, UiPass& pass);          // data output flag
void ui_overlay_replay_transport(App& app, UiPass& pass);  // replay scrubber flag
void ui_cockpit_cursor(App& app, UiPass& pass);            // a manipulator dragged or hovered
void ui_overlay_gauge_row(App& app, UiPass& pass);         // gauges flag
void ui_overlay_status_line(App& app, UiPass& pass);       // flight strip flag
void ui_overlay_pause(App& app, UiPass& pass);             // paused
void ui_overlay_label(App& app, UiPass& pass);             // a landing grade younger than 5.5 s
void ui_hypoxia_blackout(App& app, UiPass& pass);          // blackout ratio above 0.05
void ui_main_menu(App& app, UiPass& pass);                 // main menu flag
void ui_overlay_tcas(App& app, UiPass& pass);              // airborne
void ui_mouse_yoke_box(App& app, UiPass& pass);            // mouse-yoke box flag
void ui_head_up_symbology(App& app, UiPass& pass);         // afterburner aircraft, cockpit view
// The body of the bottom edge bar (the window table opens and styles it).
void ui_replay_bar(App& app, UiPass& pass);                // replay mode

// ---------------------------------------------------------------------------
// [SECTION] What the pass applies after the launcher and before QuickFlight
// ---------------------------------------------------------------------------

// After the launcher: the pending start choice (App::pending_start), then
// the livery when `pass.livery_changed`.
void apply_start_choice(App& app, UiPass& pass);
void apply_livery_change(App& app, UiPass& pass);
// Before the QuickFlight window, while the App holds no tile texture: the
// tile image "Resources/bitmaps/qflite.png" of the installation becomes a
// UI texture; an unreadable image leaves it for the next pass.
void load_quickflight_tile(App& app);

}  // namespace corvane
