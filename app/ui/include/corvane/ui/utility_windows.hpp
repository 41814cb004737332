#pragma once
// What the joystick, weather, airfoil polar, dataref inspector, plug-in
// admin, keyboard reference and logbook windows show and do, apart from
// drawing: their fixed tables, the texts they format from the App and the
// actions of their buttons. Each window's body (app/ui/src/<window>.cpp)
// draws these; tests and captures read them here.
//
// [SECTION] Saving the profile from a window
// [SECTION] Joystick & Equipment
// [SECTION] Weather & Atmosphere
// [SECTION] Airfoil polar inspector
// [SECTION] DataRef inspector
// [SECTION] Plugin Admin
// [SECTION] Keyboard reference
// [SECTION] Pilot logbook
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/app/app.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "corvane/ui/widgets.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] Saving the profile from a window
// ---------------------------------------------------------------------------

// Writes the whole profile to the App's profile path (UserProfile::save, the
// one saver of every window, with its rule for an unreadable or damaged
// old file). On success the status text becomes `saved_text`; on failure
// "Failed to save <what>: <error>", and the values stay in memory.
void save_profile_from_window(App& app, std::string_view saved_text, std::string_view what);

// ---------------------------------------------------------------------------
// [SECTION] Joystick & Equipment
// ---------------------------------------------------------------------------

// The tab row, by `App::joystick_selection`.
inline constexpr std::array<std::string_view, 5> kJoystickTabs = {"Axis", "Buttons: Basic", "Buttons: Adv", "Keys",
                                                                  "Nullzone"};
inline constexpr std::size_t kJoystickAxisTab = 0;
inline constexpr std::size_t kJoystickNullzoneTab = 4;
// The tabs that show the button assignments (the same rows in both).
inline constexpr bool joystick_tab_shows_buttons(std::size_t tab) { return tab == 1 || tab == 2; }
inline constexpr std::size_t kJoystickKeysTab = 3;

// The upper ends of the two calibration sliders (the profile reader takes
// more: 0.35 and 2.5).
inline constexpr float kJoystickDeadzoneMax = 0.25f;
inline constexpr float kJoystickResponseMax = 2.0f;
// Points of the response-curve plot: the requested count gives one more.
inline constexpr std::size_t kJoystickCurveCount = 44;
// The plot's size, points.
inline const ImVec2 kJoystickPlotSizePt(310.0f, 132.0f);

// The response curve of the profile's null zone and response on a plot
// whose top-left corner is `min`: kJoystickCurveCount + 1 points, input −1..1
// left to right, output −1..1 bottom to top.
std::vector<ImVec2> joystick_curve_plot(const UserProfile& profile, ImVec2 min);

// One axis bar: its role and its fill 0..1.
struct JoystickAxisBar {
    std::string_view role;
    float fraction = 0.0f;
};
// The six bars from the control inputs: Pitch, Roll, Yaw (stick −1..1 shown
// as 0..1), Throttle (the hardware axis when there is one), Prop /
// Collective, Mixture; each clamped to 0..1, a value that is not a number
// shown empty.
std::array<JoystickAxisBar, 6> joystick_axis_bars(const ControlInputs& controls, const JoystickHardware& hardware);
// The text on a bar: the fraction × 100 with no decimals, padded to three
// characters, and "%": "  0%", " 50%", "100%".
std::string joystick_bar_text(float fraction);
// A listed device: "• {name} (VID:{:04X} PID:{:04X})".
std::string joystick_device_line(const UsbJoystickDevice& device);
// `text` left-aligned and padded with spaces to `width` characters (the
// role, button and key columns).
std::string padded_column(std::string_view text, std::size_t width);

// One row of a fixed two-column table: a button or key, and the command
// or action it stands for.
struct KeyActionRow {
    std::string_view key;
    std::string_view action;
};

// "Save Calibration": the whole profile, then "Saved Joystick calibration to
// corvane.toml" or "Failed to save Joystick calibration: {}".
void save_joystick_calibration(App& app);

// ---------------------------------------------------------------------------
// [SECTION] Weather & Atmosphere
// ---------------------------------------------------------------------------
// The window's own settings are `App::weather_values`, indexed by these;
// they change only what the window draws and prints.

inline constexpr std::size_t kWeatherVisibilitySm = 0;   // statute miles
inline constexpr std::size_t kWeatherPrecipitation = 1;  // 0..1
inline constexpr std::size_t kWeatherQnhInhg = 2;        // inches of mercury
inline constexpr std::size_t kWeatherSeaLevelTempC = 3;  // °C
using WeatherValues = std::array<float, 4>;

// The profile's top edge, ft; its three flight-level lines.
inline constexpr float kWeatherProfileTopFt = 40000.0f;
inline constexpr std::array<float, 3> kWeatherFlightLevelsFt = {10000.0f, 20000.0f, 30000.0f};

// One fixed cloud layer of the profile.
struct WeatherCloudLayer {
    float bottom_ft = 0.0f;
    float top_ft = 0.0f;
    UiColor fill;
    std::string_view label;
};

// Height in the profile of an altitude: `bottom` − clamp(a / 40000, 0, 1) ×
// `height` (points; NaN counts as 0 ft).
float weather_profile_y(float altitude_ft, float bottom, float height);
// "FL100 (-5°C)": the flight level and its standard temperature for the
// sea-level temperature.
std::string weather_flight_level_label(float altitude_ft, float sea_level_temp_c);
// The freezing level: clamp(T0 / 1.98 × 1000, 0, 38000) ft.
float weather_freezing_level_ft(float sea_level_temp_c);
// "0°C FRZ 7576 ft".
std::string weather_freezing_label(float sea_level_temp_c);

// One preset button; a field left empty keeps its value.
struct AtmospherePreset {
    std::string_view label;
    float visibility_sm = 0.0f;
    float precipitation = 0.0f;
    float qnh_inhg = 0.0f;
    std::optional<float> sea_level_temp_c;
};
void apply_atmosphere_preset(WeatherValues& values, const AtmospherePreset& preset);

// The sliders' ranges.
inline constexpr float kWeatherVisibilityMinSm = 0.5f;
inline constexpr float kWeatherVisibilityMaxSm = 25.0f;
inline constexpr float kWeatherQnhMinInhg = 28.5f;
inline constexpr float kWeatherQnhMaxInhg = 31.0f;
inline constexpr float kWeatherTempMinC = -15.0f;
inline constexpr float kWeatherTempMaxC = 40.0f;

// "1013.2 hPa" of the QNH.
std::string weather_qnh_hpa_label(float qnh_inhg);
// "DRY" up to 0.15, "DAMP" up to 0.6, "WET (Standing Water)" above.
std::string_view weather_runway_condition(float precipitation);
// The winds-aloft line ending in the runway condition.
std::string weather_winds_line(const WeatherValues& values);
// "METAR KSEA 1653Z 21008KT 15.0SM SCT045 BKN140 15/08 A2992".
std::string weather_metar_line(const WeatherValues& values);

// ---------------------------------------------------------------------------
// [SECTION] Airfoil polar inspector
// ---------------------------------------------------------------------------

// The preview polar's requested count (61 samples).
inline constexpr std::size_t kAirfoilPolarCount = 60;
// The live marker's range, degrees.
inline constexpr float kAirfoilMarkerMinDeg = -10.0f;
inline constexpr float kAirfoilMarkerMaxDeg = 17.0f;

// The angle of attack the marker and legend show: clamped to −10..17°, a
// value that is not a number shown as 0.
float airfoil_marker_aoa_deg(float aoa_deg);
// "Cl(α) Green  |  6×Cd(α) Red  |  Live α = +4.2°" of the shown angle.
std::string airfoil_legend(float marker_aoa_deg);

// ---------------------------------------------------------------------------
// [SECTION] DataRef inspector
// ---------------------------------------------------------------------------

// One row: the dataref name shown and its value this pass.
struct DatarefInspectorRow {
    std::string_view name;
    float value = 0.0f;
};
inline constexpr std::size_t kDatarefInspectorRows = 10;

// The ten rows in order, from the pass's flight snapshot and altitude. The
// airspeed row is the flight model's indicated airspeed (kt), as its name
// says.
std::array<DatarefInspectorRow, kDatarefInspectorRows> dataref_inspector_rows(const UiPass& pass);
// Whether a row's name passes the filter: the filter trimmed of white space
// and with A–Z lower-cased is empty or a substring of the name lower-cased
// the same way. No pattern characters.
bool dataref_filter_passes(std::string_view name, std::string_view filter);
// "= {:8.3f}": "=    3.142"; wider values in full.
std::string dataref_value_text(float value);

// ---------------------------------------------------------------------------
// [SECTION] Plugin Admin
// ---------------------------------------------------------------------------

// Up to this many plug-in lines the window grows with the list; past it the
// lines go into a scroll area this many lines high, so that the window
// stays on the screen.
inline constexpr std::size_t kPluginAdminListedLines = 24;

// "Official Zephra 10 Registry: {} DataRefs, {} Commands".
std::string plugin_registry_line(const App& app);
// "Embedded ZephLua Engine: {} scripts, {} DataRefs, {} Commands".
std::string plugin_script_engine_line(const ZephLuaHost& scripts);
// "Discovered .zph Plugins ({}):".
std::string plugin_list_heading(std::size_t count);

// ---------------------------------------------------------------------------
// [SECTION] Keyboard reference
// ---------------------------------------------------------------------------

// The fourteen rows of key and action, in order (doubled spaces are part of
// the texts).
std::span<const KeyActionRow> keyboard_reference_rows();

// ---------------------------------------------------------------------------
// [SECTION] Pilot logbook
// ---------------------------------------------------------------------------

// "Pilot: {} ({})" of the profile's name and callsign.
std::string logbook_pilot_line(const UserProfile& profile);
// The four total lines, colons aligned for a monospaced font.
std::array<std::string, 4> logbook_total_lines(const UserProfile& profile);

// "Save Logbook to corvane.toml": the whole profile, then "Pilot Logbook
// saved to corvane.toml" or "Failed to save Pilot Logbook: {}".
void save_logbook(App& app);

}  // namespace corvane
