#pragma once
// The HUD window ("Corvane HUD", `ui_hud` in windows.hpp): the pilot's
// compact readout and control panel. Its rows are bodies of their own, drawn
// top to bottom by `ui_hud`; its texts are plain functions of the App and
// the pass, and its buttons call the flight actions the keys use
// (corvane/app/flight_actions.hpp), so both are tested without the toolkit.
//
// [SECTION] Texts
// [SECTION] Rows
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "corvane/ui/ui_pass.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] Texts
// ---------------------------------------------------------------------------

// The camera's name: "Chase", "Cockpit", "Orbit", "Tower".
std::string_view hud_camera_name(ViewMode mode);

// The second line: "{ICAO} — {airport name} | {fps} FPS | Cam: {camera}".
std::string hud_scene_line(const App& app);

// One row of the flight-data grid: the label and its formatted value.
struct HudDataRow {
    std::string_view label;
    std::string value;
};
inline constexpr std::size_t kHudDataRowCount = 8;

// The grid's eight rows from the pass's snapshot and altitudes and the
// controls (throttle, flap handle, parking brake): airspeed, altitudes,
// vertical speed, attitude, AoA and beta, engine and throttle, flaps, brake
// and ground, fuel and flow (kg/s shown per hour). The brake reads "ON"
// only above 0.1.
std::array<HudDataRow, kHudDataRowCount> hud_flight_data_rows(const UiPass& pass, const ControlInputs& controls);

// The aircraft picker's closed text: the label of the entry at the selected
// index, or "Select Aircraft" when the index lies outside the list.
std::string_view hud_picker_text(const App& app);

// ---------------------------------------------------------------------------
// [SECTION] Rows
// ---------------------------------------------------------------------------
// Each is one horizontal row that does not wrap, drawn by `ui_hud` in this
// order; the picker row only when the aircraft list is not empty.

void ui_hud_flight_data_grid(App& app, UiPass& pass);  // two columns, eight rows
void ui_hud_throttle(App& app, UiPass& pass);          // "Throttle:" slider 0..1
void ui_hud_trim(App& app, UiPass& pass);              // "Pitch Trim:" slider −0.35..0.35
void ui_hud_buttons(App& app, UiPass& pass);           // brakes, reset, camera, doors, mute
void ui_hud_aircraft_picker(App& app, UiPass& pass);   // "Aircraft:" combo box
void ui_hud_airport_field(App& app, UiPass& pass);     // "Airport ICAO:" field and "Go"
void ui_hud_toggles(App& app, UiPass& pass);           // force vectors, airfoil polar

}  // namespace corvane
