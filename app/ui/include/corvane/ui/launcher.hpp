#pragma once
// The flight configuration launcher's logic apart from its drawing: the
// aircraft cards (filter, order, icon textures), the weather presets, the
// start positions on the ground and the actions of the footer and the mods
// section. The window's body is `ui_flight_config` (windows.hpp); the pass
// applies the launcher's start choice and livery change after it
// (apply_start_choice, apply_livery_change). Everything here works on the
// App alone, without the UI toolkit, except `ui_aircraft_list`.
//
// [SECTION] Aircraft cards
// [SECTION] Weather presets
// [SECTION] Start positions
// [SECTION] Footer and mods actions
// [SECTION] The HUD's aircraft list
#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "corvane/app/app.hpp"
#include "corvane/formats/aircraft_list.hpp"
#include "corvane/ui/ui_pass.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] Aircraft cards
// ---------------------------------------------------------------------------

// The launcher shows at most this many cards; the rest are reached by
// narrowing the filter.
inline constexpr std::size_t kLauncherMaxCards = 12;

// Whether `label` passes `filter`: the filter, trimmed of white space at both
// ends and with its ASCII letters lower-cased, is empty or occurs in the
// label lower-cased the same way.
bool case_insensitive_filter(std::string_view label, std::string_view filter);

// The indices of the entries whose label passes `filter`, in list order.
// Only the label is searched, never the path.
std::vector<std::size_t> filter_aircraft_entries(std::span<const AircraftEntry> entries, std::string_view filter);

// One card: an aircraft list index and the entry's icon picture, when
// find_aircraft_icon found one.
struct AircraftCard {
    std::size_t index = 0;
    std::optional<std::filesystem::path> icon;
};

// The cards' order: the selected aircraft before any other, then an
// aircraft with an icon picture before one without, then by index.
bool aircraft_order_less(const AircraftCard& a, const AircraftCard& b, std::size_t selected);

// The icon lookup of the cards: find_aircraft_icon, or a test's.
using AircraftIconLookup = std::optional<std::filesystem::path> (*)(const std::filesystem::path& acf_path);

// The cards of one pass: the entries passing `filter`, each entry's icon
// looked up once, ordered by aircraft_order_less (stable), the first
// kLauncherMaxCards of them.
std::vector<AircraftCard> launcher_aircraft_cards(std::span<const AircraftEntry> entries, std::string_view filter,
                                                  std::size_t selected, AircraftIconLookup lookup);

// The UI texture of the icon picture `icon`, from App::aircraft_icon_textures
// (keyed by the picture's path, so aircraft sharing a picture share its
// texture); a picture not in it yet is decoded and registered. None while
// the picture does not decode: nothing is kept, the next call tries again.
std::optional<UiTextureId> aircraft_icon_texture(App& app, const std::filesystem::path& icon);

// ---------------------------------------------------------------------------
// [SECTION] Weather presets
// ---------------------------------------------------------------------------

// A button of the weather row: the four values it sets at once.
struct WeatherPreset {
    std::string_view label;
    float precipitation = 0.0f;  // 0..1
    float turbulence = 0.0f;     // 0..1
    float visibility_m = 0.0f;
    float wind_speed_mps = 0.0f;
};

// "CAVOK", "Scattered", "Rain / IMC", "Storm", in the row's order.
std::span<const WeatherPreset> launcher_weather_presets();

// Sets the four values of `preset`; the hour and the wind direction stay.
void apply_weather_preset(WeatherState& weather, const WeatherPreset& preset);

// ---------------------------------------------------------------------------
// [SECTION] Start positions
// ---------------------------------------------------------------------------
// The airborne starts are the pass's (apply_start_choice, windows.hpp).

// The quick airport buttons beside the ICAO field, in order.
inline constexpr std::array<std::string_view, 4> kLauncherQuickAirports{"KSEA", "KJFK", "KSFO", "LOWI"};

// At most this many gate buttons, in the scene's order.
inline constexpr std::size_t kLauncherMaxGateButtons = 16;

// "Active RWY": on the ground 35 m along the first runway on its heading
// (the local origin, heading 0, without a runway), ground height 0, the
// parking brake released, status "Spawned on Active Runway (Ready for
// Takeoff)". Other controls keep their values.
void start_on_active_runway(App& app);

// A gate button: on the ground at the gate on its heading, over the
// terrain's height there, status "Spawned at {}" with the gate's name. The
// parking brake keeps its value.
void start_at_gate(App& app, const SceneStartLocation& gate);

// ---------------------------------------------------------------------------
// [SECTION] Footer and mods actions
// ---------------------------------------------------------------------------

// "Save Profile": the profile's last airport (the scene's ICAO; kept as it
// is while the scene is the fallback field, App::scene_is_fallback), last livery
// (livery_name_at the livery index) and hour of day (the flight model's
// weather) are set, then the whole profile is written to the profile path,
// its last aircraft the one flown (set at start and at every switch).
// Status "Saved {}" with the path, or "Save Profile failed: {}" with the
// reason; the profile in memory keeps the new values either way.
void save_launcher_profile(App& app);

// START FLIGHT: with the cold-and-dark option, the battery, generator, APU
// and engine-running switches off, average N1 0 and throttle and mixture 0
// (nothing else); then the launcher closes into the cockpit view. The
// aircraft is not moved.
void start_flight(App& app);

// After a scenery pack was switched: the whole pack list is written under
// the installation root. A failure sets the status "Scenery pack list not
// saved: {}"; the switches in memory keep their new state.
void write_launcher_pack_list(App& app);

// ---------------------------------------------------------------------------
// [SECTION] The HUD's aircraft list
// ---------------------------------------------------------------------------

// The drop-down body of the HUD's aircraft picker: one selectable per
// aircraft list entry, in list order, unfiltered, marked when it is the
// selected aircraft; a click selects it and asks the frame to load it.
// Call between the picker's ui_begin_combo and ui_end_combo.
void ui_aircraft_list(App& app, UiPass& pass);

}  // namespace corvane
