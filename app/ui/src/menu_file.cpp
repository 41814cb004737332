// The File menu and its actions: launcher, runway reset, replay, recorder
// export, situation snapshot save and load, logbook, quit.
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "corvane/app/data_series.hpp"
#include "corvane/app/flight_actions.hpp"
#include "corvane/app/presentation.hpp"
#include "corvane/config/fdr_export.hpp"
#include "corvane/config/situation.hpp"
#include "corvane/ui/menus.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

bool same_icao(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if (std::tolower(ca) != std::tolower(cb)) return false;
    }
    return true;
}

// The orientation as a unit quaternion; none for one of length zero.
std::optional<Quat> unit_orientation(const Situation& s) {
    const double x = s.quat_x, y = s.quat_y, z = s.quat_z, w = s.quat_w;
    const double length = std::sqrt(x * x + y * y + z * z + w * w);
    if (!(length > 0.0)) return std::nullopt;
    return Quat{static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length),
                static_cast<float>(w / length)};
}

// Why a snapshot can't be applied, or none: an orientation of length zero
// has no unit rotation (the reader has already refused numbers that are not
// finite).
std::optional<std::string> refusal(const Situation& s) {
    if (!unit_orientation(s)) return std::string("the orientation has length zero");
    return std::nullopt;
}

fs::path next_to_profile(const App& app, const char* extension) {
    fs::path path = app.profile_path;
    return path.replace_extension(extension);
}

}  // namespace

void open_launcher(App& app) {
    app.show_launcher = true;
    app.view_mode = ViewMode::Orbit;
}

fs::path recorder_export_path(const App& app) { return next_to_profile(app, "fdr"); }
fs::path situation_path(const App& app) { return next_to_profile(app, "sit"); }

void export_flight_recorder(App& app) {
    const fs::path path = recorder_export_path(app);
    const std::vector<FdrRow> rows = flight_track_series(app.flight_model.recorder, app.scene.field_elevation_m);
    if (auto written = export_fdr(path, app.profile.last_aircraft, rows); !written) {
        app.status_text = fmt::format("FDR export failed: {}", written.error().text);
        return;
    }
    app.status_text = fmt::format("Exported {} frames to {}", rows.size(), path.string());
}

void save_situation(App& app) {
    const FlightModel& fm = app.flight_model;
    Situation s;
    s.airport_icao = app.scene.icao;
    s.pos_x = fm.position.x;
    s.pos_y = fm.position.y;
    s.pos_z = fm.position.z;
    s.quat_x = fm.orientation.x;
    s.quat_y = fm.orientation.y;
    s.quat_z = fm.orientation.z;
    s.quat_w = fm.orientation.w;
    s.vel_x = fm.velocity.x;
    s.vel_y = fm.velocity.y;
    s.vel_z = fm.velocity.z;
    s.fuel_kg = fm.fuel_kg;
    s.time_of_day_hours = fm.weather.time_of_day_hours;
    s.wind_speed_mps = fm.weather.wind_speed_mps;
    s.wind_from_deg = fm.weather.wind_from_deg;
    s.gear_down = app.controls.gear_down;
    s.flaps = app.controls.flap_request;
    const fs::path path = situation_path(app);
    if (auto saved = s.save(path); !saved) {
        app.status_text = fmt::format("Save .sit failed: {}", saved.error().text);
        return;
    }
    app.status_text = fmt::format("Saved Situation to {}", path.string());
}

void load_situation(App& app) {
    auto loaded = Situation::load(situation_path(app));
    if (!loaded) {
        app.status_text = fmt::format("Load .sit failed: {}", loaded.error().text);
        return;
    }
    const Situation& s = *loaded;
    if (const auto why = refusal(s)) {
        app.status_text = fmt::format("Load .sit failed: {}", *why);
        return;
    }
    // The position is in its own airport's local frame: a snapshot of
    // another airport moves the flight there first, as any move does.
    if (!same_icao(s.airport_icao, app.scene.icao)) {
        if (auto moved = move_to_airport(app, s.airport_icao); !moved) {
            app.status_text = fmt::format("Load .sit failed: {}", moved.error().text);
            return;
        }
    }
    FlightModel& fm = app.flight_model;
    fm.position = Vec3{s.pos_x, s.pos_y, s.pos_z};
    fm.orientation = *unit_orientation(s);
    fm.velocity = Vec3{s.vel_x, s.vel_y, s.vel_z};
    fm.fuel_kg = s.fuel_kg;
    fm.weather.time_of_day_hours = s.time_of_day_hours;
    fm.weather.wind_speed_mps = s.wind_speed_mps;
    fm.weather.wind_from_deg = s.wind_from_deg;
    app.controls.gear_down = s.gear_down;
    app.controls.flap_request = s.flaps;
    app.status_text = fmt::format("Loaded Situation ({})", s.airport_icao);
}

void ui_menu_file(App& app, UiPass& pass) {
    if (ui_menu_button("Corvane Launcher")) open_launcher(app);
    if (ui_menu_button("Reset to Runway (R)")) reset_to_runway(app);
    if (ui_menu_button("Toggle Flight Replay (Shift+P)")) toggle_replay(app);
    if (ui_menu_button("Export Flight Data Recorder (.fdr)")) export_flight_recorder(app);
    if (ui_menu_button("Save Situation (.sit)")) save_situation(app);
    if (ui_menu_button("Load Situation (.sit)")) load_situation(app);
    ui_menu_checkbox("Pilot Logbook...", app.show_logbook);
    ImGui::Separator();
    if (ui_menu_button("Quit (Esc)")) pass.requests.quit = true;
}

}  // namespace corvane
