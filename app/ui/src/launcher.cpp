// The launcher's logic: aircraft cards, weather presets, ground starts and
// the footer's and mods section's actions (launcher.hpp).
#include "corvane/ui/launcher.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "corvane/app/camera.hpp"
#include "corvane/app/flight_actions.hpp"
#include "corvane/app/ui_textures.hpp"
#include "corvane/config/aircraft_files.hpp"
#include "corvane/config/scenery_packs.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/gpu/image.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

// CAVOK, Scattered, Rain / IMC and Storm: precipitation, turbulence,
// visibility (m), wind speed (m/s).
constexpr std::array<WeatherPreset, 4> kWeatherPresets{{
    {"CAVOK", 0.0f, 0.0f, 25000.0f, 2.5f},
    {"Scattered", 0.0f, 0.15f, 16000.0f, 6.0f},
    {"Rain / IMC", 0.6f, 0.35f, 3200.0f, 9.0f},
    {"Storm", 0.95f, 0.75f, 1600.0f, 15.0f},
}};

}  // namespace

// ---------------------------------------------------------------------------
// Aircraft cards
// ---------------------------------------------------------------------------

bool case_insensitive_filter(std::string_view label, std::string_view filter) {
    // Trimming makes a filter of blanks count as empty, which lets every label through, and lets "
    // 737 " match a label containing "737". Case is ignored for ASCII letters only.
    const std::string_view wanted = trim_unicode(filter);
    return wanted.empty() || icontains_ascii(label, wanted);
}

// Returns positions in entries, in ascending order, instead of copies, so a result can be compared
// with the selected index. The positions hold only as long as the list is unchanged.
std::vector<std::size_t> filter_aircraft_entries(std::span<const AircraftEntry> entries, std::string_view filter) {
    std::vector<std::size_t> passing;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (case_insensitive_filter(entries[i].label, filter)) passing.push_back(i);
    return passing;
}

// Sorts by three keys: the selected card, then cards with an icon, then list order. With card 5
// selected and only card 3 having an icon, cards 2, 3 and 5 come out as 5, 3, 2. Differing indices
// never tie, which keeps the order the same from pass to pass.
bool aircraft_order_less(const AircraftCard& a, const AircraftCard& b, std::size_t selected) {
    const bool a_selected = a.index == selected;
    const bool b_selected = b.index == selected;
    if (a_selected != b_selected) return a_selected;
    if (a.icon.has_value() != b.icon.has_value()) return a.icon.has_value();
    return a.index < b.index;
}

// The icon is looked up once per entry and pass, then every comparison
// reads it: the same order as looking it up in each comparison, without a
// file-system walk per comparison.
std::vector<AircraftCard> launcher_aircraft_cards(std::span<const AircraftEntry> entries, std::string_view filter,
                                                  std::size_t selected, AircraftIconLookup lookup) {
    // An empty lookup is allowed and leaves every card without an icon, so the order then depends
    // on the selection and the index alone.
    std::vector<AircraftCard> cards;
    for (const std::size_t i : filter_aircraft_entries(entries, filter))
        cards.push_back(AircraftCard{i, lookup ? lookup(entries[i].path) : std::nullopt});
    std::stable_sort(cards.begin(), cards.end(), [selected](const AircraftCard& a, const AircraftCard& b) {
        return aircraft_order_less(a, b, selected);
    });
    // The cut must follow the sort: the selected card is then at the front if it passed the
    // filter, however far down the list it stands.
    if (cards.size() > kLauncherMaxCards) cards.resize(kLauncherMaxCards);
    return cards;
}

// Textures are kept by icon path, so a picture is loaded and registered once and later passes
// reuse its id. A picture replaced on disk under the same path is therefore not read again while
// its entry remains.
std::optional<UiTextureId> aircraft_icon_texture(App& app, const fs::path& icon) {
    if (const auto known = app.aircraft_icon_textures.find(icon); known != app.aircraft_icon_textures.end())
        return known->second;
    auto image = load_image_rgba8(icon);
    // A failed load is not remembered, so the next call for this path tries the file again.
    if (!image) return std::nullopt;
    const UiTextureId id = register_ui_texture(app, std::move(*image));
    // The id is stored only after registration, so the map holds no entry for a picture that
    // failed to load.
    app.aircraft_icon_textures.emplace(icon, id);
    return id;
}

// ---------------------------------------------------------------------------
// Weather presets
// ---------------------------------------------------------------------------

std::span<const WeatherPreset> launcher_weather_presets() { return kWeatherPresets; }

// Only these four values are replaced; the rest of the weather, such as the time of day, carries
// over. Storm, for example, sets visibility to 1600 m and wind to 15 m/s.
void apply_weather_preset(WeatherState& weather, const WeatherPreset& preset) {
    weather.precipitation = preset.precipitation;
    weather.turbulence = preset.turbulence;
    weather.visibility_m = preset.visibility_m;
    weather.wind_speed_mps = preset.wind_speed_mps;
}

// ---------------------------------------------------------------------------
// Start positions
// ---------------------------------------------------------------------------

void start_on_active_runway(App& app) {
    const StartPoint start = runway_start_point(app.scene.runways);
    // The start point supplies only x and z, so height and ground level are both given as 0 here,
    // unlike the gate start, which asks the terrain.
    app.flight_model.place_on_ground(Vec3{start.x, 0.0f, start.z}, start.heading_rad, 0.0f);
    // Released so that the brake does not hold the aircraft on the runway; a gate start leaves the
    // brake as it was.
    app.controls.parking_brake = 0.0f;
    show_placed_flight(app);
    app.status_text = "Spawned on Active Runway (Ready for Takeoff)";
}

void start_at_gate(App& app, const SceneStartLocation& gate) {
    // The terrain is sampled under the gate itself and passed as the ground level, separately from
    // the gate's own position.
    const float ground_m = app.scene.terrain_height(gate.position.x, gate.position.z);
    app.flight_model.place_on_ground(gate.position, gate.heading_rad, ground_m);
    show_placed_flight(app);
    app.status_text = fmt::format("Spawned at {}", gate.name);
}

// ---------------------------------------------------------------------------
// Footer and mods actions
// ---------------------------------------------------------------------------

void save_launcher_profile(App& app) {
    // Live state is copied into the profile before it is saved, because the save writes the
    // profile and not the running flight. If the save fails, the copied values stay in memory.
    UserProfile& profile = app.profile;
    // On the fallback field the profile keeps the airport the user had.
    if (!app.scene_is_fallback) profile.last_airport = app.scene.icao;
    profile.last_livery = std::string(livery_name_at(app.liveries, app.livery_index));
    profile.time_of_day_hours = app.flight_model.weather.time_of_day_hours;
    if (auto saved = profile.save(app.profile_path); saved)
        app.status_text = fmt::format("Saved {}", app.profile_path.string());
    else
        app.status_text = fmt::format("Save Profile failed: {}", saved.error().text);
}

void start_flight(App& app) {
    // Without this option nothing is switched on either: the aircraft keeps the state it already
    // has.
    if (app.cold_and_dark_start) {
        FlightModel& fm = app.flight_model;
        fm.battery_on = false;
        fm.generator_on = false;
        fm.apu_running = false;
        fm.engine_running = false;
        // Clearing the running flag does not touch the stored engine speed, so it is zeroed as
        // well.
        fm.n1_avg_pct = 0.0f;
        app.controls.throttle = 0.0f;
        app.controls.mixture = 0.0f;
    }
    app.show_launcher = false;
    app.view_mode = ViewMode::Cockpit;
}

// Success leaves the status line alone; only a failure replaces its text.
void write_launcher_pack_list(App& app) {
    if (auto written = write_scenery_packs(app.sim_root, app.scenery_packs); !written)
        app.status_text = fmt::format("Scenery pack list not saved: {}", written.error().text);
}

}  // namespace corvane
