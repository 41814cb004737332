#pragma once
// The menu bar along the top edge: when it shows, its eight menus and the
// tab strip with the status label, and the menu actions as plain functions
// over the App (the keys and tests call them too). The menus' bodies are
// declared with the other bodies (windows.hpp), one file each.
//
// [SECTION] The bar
// [SECTION] Actions of the menus
#include <string>

#include "corvane/ui/ui_pass.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] The bar
// ---------------------------------------------------------------------------

// The band at the top edge where the pointer brings the bar back, points.
inline constexpr float kMenuBarBandPt = 38.0f;
inline constexpr float kMenuBarMinHeightPt = 20.0f;

// Whether the bar is drawn this pass: the pointer is known and less than
// kMenuBarBandPt below the top edge; or the profile's `auto_hide_menubar`
// is off; or the pointer is over any window, panel or open menu (as the
// toolkit saw them at the start of the pass). The launcher's own rule (no
// bar while it is open) is the pass's.
bool menu_bar_shown(const App& app);

// The bar's body: the toolkit's menu-bar row of the top edge bar (the
// window table opens and styles the panel) with the eight menus (File,
// Aircraft, Location, Environment, Plugins, Settings, View, Sound) and the
// tab strip at its right end.
void ui_menu_bar(App& app, UiPass& pass);
// The eight menu buttons in order, then the tab strip.
void ui_menu_buttons(App& app, UiPass& pass);
// Right-aligned, from the right edge: "⚙ Settings", "Flight Config", "Map",
// "ATC", a separator and the status label.
void ui_menu_tabs(App& app, UiPass& pass);
// "{aircraft} | {ICAO} | {speed} kt | {altitude} ft | {fps} FPS": the speed
// is the snapshot's indicated airspeed above 0.5 kt, else its velocity's
// length in knots (not below 0).
std::string menu_status_label(const App& app, const UiPass& pass);

// ---------------------------------------------------------------------------
// [SECTION] Actions of the menus
// ---------------------------------------------------------------------------

// File: "Corvane Launcher": the launcher opens and the view becomes orbit.
void open_launcher(App& app);
// File: "Reset to Runway (R)": 35 m down the first runway on its heading
// (the origin, heading 0, without a runway; its start without a length),
// throttle 0, parking brake 0.5, replay mode off.
void reset_to_runway(App& app);
// File: "Toggle Flight Replay (Shift+P)": replay mode flips, playing stops,
// the cursor goes to the newest recorded frame (0 when none); leaving, the
// flight goes on from the frame shown (leave_replay, flight_actions.hpp).
void toggle_replay(App& app);
// The files next to the profile: its path with the extension "fdr" or "sit".
std::filesystem::path recorder_export_path(const App& app);
std::filesystem::path situation_path(const App& app);
// File: "Export Flight Data Recorder (.fdr)", its ACFT line the profile's
// last aircraft (the aircraft flown); the status text says
// "Exported {} frames to {}" or "FDR export failed: {}".
void export_flight_recorder(App& app);
// File: "Save Situation (.sit)", with whether the aircraft stands on the
// ground or the water; "Saved Situation to {}" or "Save .sit failed: {}".
void save_situation(App& app);
// File: "Load Situation (.sit)": position, unit orientation, velocity, fuel,
// time of day, wind, gear and flap handles; "Loaded Situation ({})". The
// snapshot may come from another aircraft: written on the ground (or where
// the current aircraft would stand in the ground) it sets the current one
// on its own gear at the snapshot's place and heading, moving as the
// snapshot moved along the ground; in the air the state is taken as
// written. The fuel is held to the aircraft's tanks, which take it. A file
// that can't be read, a snapshot of another airport and one with a number
// that is not finite or an orientation of length zero change nothing but the
// status text, "Load .sit failed: {}" saying why.
void load_situation(App& app);
// View: "Reset Cockpit Head Look": yaw 0°, pitch −10°, and the head's
// easing target with it.
void reset_head_look(App& app);

}  // namespace corvane
