// The File menu and its actions: launcher, runway reset, replay, recorder
// export, situation snapshot save and load, logbook, quit.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "corvane/app/data_series.hpp"
#include "corvane/app/flight_actions.hpp"
#include "corvane/app/frame.hpp"
#include "corvane/app/presentation.hpp"
#include "corvane/config/fdr_export.hpp"
#include "corvane/config/situation.hpp"
#include "corvane/fdm/attitude.hpp"
#include "corvane/formats/units.hpp"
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

// A snapshot without its ground line was written on the ground when it
// stands no higher over the terrain than an aircraft's CG on its gear and
// neither climbs nor sinks.
constexpr float kTallestStanceM = 8.0f;
constexpr float kStandingVsMaxMps = 0.5f;

// Every gear leg and airframe point of `fm` above the ground at `ground_y`
// with its CG at `position` and the attitude `orientation`: the aircraft
// fits there in the air.
bool clear_of_ground(const FlightModel& fm, const Vec3& position, const Quat& orientation, float ground_y) {
    const auto above = [&](const Vec3& point) { return position.y + rotate(orientation, point).y > ground_y; };
    return std::all_of(fm.gear_legs.begin(), fm.gear_legs.end(), [&](const GearLeg& g) { return above(g.contact); }) &&
           std::all_of(fm.airframe_contacts.begin(), fm.airframe_contacts.end(),
                       [&](const AirframeContact& a) { return above(a.point); });
}

// Whether the snapshot sets the current aircraft on its own gear rather
// than in the air as written: it was written on the ground (a file without
// that line: see above), or the current aircraft would stand in the ground
// there, as a taller one does at a smaller one's height.
bool sets_on_gear(const Situation& s, const FlightModel& fm, const Quat& orientation, float ground_y) {
    if (!clear_of_ground(fm, Vec3{s.pos_x, s.pos_y, s.pos_z}, orientation, ground_y)) return true;
    if (s.on_ground) return *s.on_ground;
    return s.pos_y - ground_y <= kTallestStanceM && std::fabs(s.vel_y) <= kStandingVsMaxMps;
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
    s.on_ground = fm.on_ground || fm.on_water;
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
    // The snapshot may come from another aircraft: on the ground the current
    // one stands on its own gear (its own height and attitude), or a
    // seaplane on the water floats, at the snapshot's place and heading,
    // moving as the snapshot moved; in the air it takes the written state.
    // Its tanks take the fuel they hold.
    FlightModel& fm = app.flight_model;
    // The weather first: the placement takes its air data in the wind.
    fm.weather.time_of_day_hours = s.time_of_day_hours;
    fm.weather.wind_speed_mps = s.wind_speed_mps;
    fm.weather.wind_from_deg = s.wind_from_deg;
    const Quat orientation = *unit_orientation(s);
    const float ground_y = ground_height_at(app.scene, s.pos_x, s.pos_z);
    if (sets_on_gear(s, fm, orientation, ground_y)) {
        const Vec3 spot{s.pos_x, s.pos_y, s.pos_z};
        const float heading_rad = attitude_deg(orientation).heading_deg * kRadiansPerDegree;
        if (fm.floats_on(ground_y, app.scene.field_elevation_m)) {
            fm.place_on_water(spot, heading_rad, ground_y);
        } else {
            fm.place_on_ground(spot, heading_rad, ground_y);
        }
        fm.velocity = Vec3{s.vel_x, 0.0f, s.vel_z};
    } else {
        // In the air as the airborne starts leave it: off the ground, no
        // contact or rotation left from before.
        fm.clear_for_placement();
        fm.on_ground = false;
        fm.position = Vec3{s.pos_x, s.pos_y, s.pos_z};
        fm.orientation = orientation;
        fm.velocity = Vec3{s.vel_x, s.vel_y, s.vel_z};
        fm.ground_height = ground_y;
    }
    load_fuel(fm, s.fuel_kg);
    app.controls.gear_down = s.gear_down;
    app.controls.flap_request = s.flaps;
    show_placed_flight(app);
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
