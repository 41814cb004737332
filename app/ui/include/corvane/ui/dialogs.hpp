#pragma once
// The browsers, the settings dialogs and the rendering options: what their
// bodies (windows.hpp) show, as plain functions the bodies, the tests and
// the captures share, and the two data output bodies the settings window
// draws on its Data Output page.
//
// [SECTION] Airport selection
// [SECTION] Aircraft browser
// [SECTION] Settings and the data output table
// [SECTION] QuickFlight
// [SECTION] Rendering options and direct-to
//
// None of the settings, data output switches, QuickFlight presets or
// Zephra 10 options is saved or read by the simulation: these windows show
// and edit them only.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/config/builtin_tables.hpp"
#include "corvane/fdm/route_guidance.hpp"
#include "corvane/formats/aircraft_list.hpp"
#include "corvane/formats/navaids.hpp"
#include "corvane/ui/widgets.hpp"

namespace corvane {

// The colours the settings windows share.
inline constexpr UiColor kDialogBlue = ui_rgb(28, 156, 232);    // settings headings and buttons
inline constexpr UiColor kDialogCyan = ui_rgb(102, 240, 255);   // QuickFlight and Zephra 10 headings
inline constexpr UiColor kDialogGreen = ui_rgb(63, 185, 73);    // their selection and GPU lines
inline constexpr UiColor kCommitFill = ui_rgb(45, 138, 66);     // "Go to this Airport", "Open Aircraft"

// ---------------------------------------------------------------------------
// [SECTION] Airport selection
// ---------------------------------------------------------------------------

// The airport the right column and the selection line show:
// min(selected, count − 1); none without airports.
std::optional<std::size_t> shown_airport(const AirportSelectState& state);
// A left-column row: "{ICAO}  {name} ({elevation:.0} ft)".
std::string airport_row_label(const BuiltinAirport& airport);
// The start choice's caption; a choice past the four is the last.
std::string_view start_position_name(std::uint8_t choice);
// "Selected: {ICAO} RWY {runway} | {start choice}" of the shown airport (the
// runway "16L" when the selected runway is not in its list); none without
// airports.
std::optional<std::string> airport_selection_line(const AirportSelectState& state);

// ---------------------------------------------------------------------------
// [SECTION] Aircraft browser
// ---------------------------------------------------------------------------

inline constexpr std::size_t kAircraftCategoryCount = 6;
// "All", "General Aviation", "Heavy Metal", "Fighters", "Helicopters",
// "Gliders": the category row's captions, also the keyword each filters on.
// A category past the table is the last.
std::string_view aircraft_category_name(std::size_t category);
// Whether the row of `entry` shows under the keyword: always for "All",
// else when the .acf path holds the keyword exactly (letter case counts).
bool aircraft_browser_shows(const AircraftEntry& entry, std::string_view keyword);
// "✈  {label}   [{folder}]".
std::string aircraft_row_label(const AircraftEntry& entry);
// The file name of an .acf path, or "aircraft.acf" when the path has none
// or the name is not valid UTF-8.
std::string aircraft_file_label(const std::filesystem::path& acf_path);

// ---------------------------------------------------------------------------
// [SECTION] Settings and the data output table
// ---------------------------------------------------------------------------

inline constexpr std::uint8_t kSettingsTabCount = 7;
inline constexpr std::uint8_t kSettingsGraphicsTab = 2;
inline constexpr std::uint8_t kSettingsDataOutputTab = 4;
// "General", "Sound", "Graphics", "Network", "Data Output", "Joystick",
// "Keyboard"; a tab past the seven is the last.
std::string_view settings_tab_name(std::uint8_t tab);

// The five level options of the Graphics page.
enum class GraphicsOption : std::uint8_t { VisualEffects, TextureQuality, Antialiasing, WorldObjects, ReflectionDetail };
inline constexpr std::uint8_t kGraphicsMaxLevel = 4;
// The name of level min(level, 4) of the option.
std::string_view graphics_level_name(GraphicsOption option, std::uint8_t level);
// The option's field of the settings.
std::uint8_t& graphics_level(SettingsState& settings, GraphicsOption option);

// Whether a data output row shows for the search text: the text trimmed of
// Unicode white space at both ends is empty, or the description holds it
// with the letters A–Z compared without case (every other byte exactly).
bool data_output_row_shown(std::string_view description, std::string_view search);
// The channel number right-aligned in three characters ("  0", " 17", "132").
std::string data_output_channel_text(std::uint16_t channel);

// The Data Output page of the settings window, in this order: the title
// and search row, then (8 points below) the grid of the rows the search
// shows with their four switches.
void ui_data_output_header(SettingsState& settings);
void ui_data_output_grid(SettingsState& settings);

// A grid of data output rows (striped, 18 points between columns, 6
// between rows): the header captions, then per row shown by `search` its
// channel number, description and four check boxes in `switches` order.
// Each check box is labelled "##{switch} {channel}" (switch: cockpit,
// disk, graph or udp). The settings' table and the Zephra 10 window's draw
// the same rows through it.
inline constexpr std::size_t kDataOutputColumns = 6;
enum class DataOutputSwitch : std::uint8_t { Cockpit, Disk, Graph, Udp };
void ui_data_output_switch_grid(const char* id, std::span<const char* const, kDataOutputColumns> header,
                                std::span<const DataOutputSwitch, 4> switches, std::vector<DataOutputChannel>& rows,
                                std::string_view search);

// ---------------------------------------------------------------------------
// [SECTION] QuickFlight
// ---------------------------------------------------------------------------

enum class QuickFlightRow : std::uint8_t { Weather, TimeOfDay };
inline constexpr std::size_t kQuickFlightCards = 4;

// The section title of a preset, chosen by its two low bits: weather
// "CAVOK (Clear)", "Scattered", "Overcast", "Stormy"; time of day
// "Morning (09:30)", "Sunset (17:30)", "Dusk (19:12)", "Night (22:00)".
std::string_view quickflight_preset_title(QuickFlightRow row, std::uint64_t preset);
// A card's name: "CAVOK", "Scattered", "Overcast", "Stormy"; "Morning",
// "Sunset", "Dusk", "Night" (a card past the four is the last).
std::string_view quickflight_card_name(QuickFlightRow row, std::size_t card);

// Texture coordinates (0..1 from the image's left and top) of a card's part
// of the tile image: column k = min(card, 3) spans k · 405/2048 + 0.004 to
// (k + 1) · 405/2048 − 0.004; weather cards take 0.11728125..0.40485415 of
// the height, time-of-day cards 0.70842707..0.996.
struct UiUvRect {
    float u0 = 0.0f, v0 = 0.0f;
    float u1 = 0.0f, v1 = 0.0f;
};
UiUvRect quickflight_tile_uv(QuickFlightRow row, std::size_t card);

// ---------------------------------------------------------------------------
// [SECTION] Rendering options and direct-to
// ---------------------------------------------------------------------------

// The altitude of a waypoint "Add Fix" appends, ft.
inline constexpr float kDirectToAltitudeFt = 3500.0f;

// The identifier "Add Fix" looks for: the text without white space at its
// ends, a–z made upper case.
std::string direct_to_needle(std::string_view text);
// The waypoint "Add Fix" appends for `text`: the first fix whose identifier
// equals the needle (A–Z without case, every other byte exactly, whole
// identifier), else the first such navaid; its identifier as stored, its
// position, kDirectToAltitudeFt. None when neither list has one.
std::optional<RouteWaypoint> direct_to_waypoint(std::string_view text, std::span<const Fix> fixes,
                                                std::span<const Navaid> navaids);

}  // namespace corvane
