// What the pass carries out right after the launcher: the airborne start
// that the launcher's location section chose, then the livery that its
// livery list picked (windows.hpp).
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "corvane/app/camera.hpp"
#include "corvane/app/flight_actions.hpp"
#include "corvane/app/presentation.hpp"
#include "corvane/config/aircraft_files.hpp"
#include "corvane/fdm/trim.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

// One airborne start: where, how high and how fast, and the controls.
// The speeds are the least the start flies at; the aircraft flies its own
// approach or cruise speed above them, trimmed. The throttle, N1, flaps and
// gear are those of an aircraft the trim cannot fly (a fixed gear's handle
// stays down). The message gives the indicated airspeed, as the airspeed
// indicator shows it; the status adds why a start is not the trimmed one.
struct AirStart {
    float back_m;            // before the runway start point, against the runway heading
    float height_m;          // above the field
    float path_deg;          // flight path: 0 level, negative descending
    bool approach;           // an approach (gear down, approach flaps), else cruise (clean)
    float speed_mps;         // along the runway heading, other engines
    float jet_speed_mps;     // the same for a jet
    float n1_pct;
    float throttle;
    float flap_handle;
    bool gear_down;
    bool autopilot_off;
    std::string (*message)(std::string_view icao, float ias_kt);
};

// A glide that stands in for a cruise flies this much above the stall speed.
constexpr float kGlideOverStall = 1.3f;

// 3 NM out on a 3° glide path (5556 m × tan 3°), and 5,000 ft over the field.
constexpr AirStart kFinalApproach{
    5556.0f, 291.17764f, -3.0f, true, 36.0f, 72.0f, 58.0f, 0.45f, 0.5f, true, true,
    [](std::string_view icao, float kt) { return fmt::format("Final Approach 3 NM to {} ({:.0f} kt, 3° GS)", icao, kt); }};
constexpr AirStart kCruise{
    0.0f, 1524.0f, 0.0f, false, 58.0f, 128.0f, 78.0f, 0.72f, 0.0f, false, false,
    [](std::string_view icao, float kt) { return fmt::format("Airborne Cruise 5,000 ft over {} ({:.0f} kt)", icao, kt); }};

// The unit vector of flight along `heading_rad` (local x east, z south);
// zero when it can't be normalised.
Vec3 along_heading(float heading_rad) {
    const float x = std::sin(heading_rad);
    const float z = -std::cos(heading_rad);
    const float length = std::sqrt(x * x + z * z);
    if (!(length > 0.0f) || !std::isfinite(length)) return Vec3{};
    return Vec3{x / length, 0.0f, z / length};
}

// The glide at idle that stands in for a cruise the throttle cannot hold
// (an aircraft too heavy for level flight at any speed): flaps and a
// retractable gear up, at 1.3 × the clean stall speed, at least `floor_mps`.
Result<Trim> idle_glide(const FlightModel& fm, float floor_mps, float elevation_m, float mixture) {
    const Result<float> stall = stall_speed_mps(fm, 0.0f, false, elevation_m);
    if (!stall) return tl::unexpected(stall.error());
    TrimRequest r;
    r.airspeed_mps = std::max(kGlideOverStall * *stall, floor_mps);
    r.glide = true;
    r.mixture = mixture;
    return trim_flight(fm, r, elevation_m);
}

void start_in_the_air(App& app, const AirStart& s) {
    const StartPoint start = runway_start_point(app.scene.runways);
    const Vec3 u = along_heading(start.heading_rad);
    const float floor = app.aircraft.engine_kind == EngineKind::Jet ? s.jet_speed_mps : s.speed_mps;
    const Vec3 q{start.x - s.back_m * u.x, 0.0f, start.z - s.back_m * u.z};

    FlightModel& fm = app.flight_model;
    ControlInputs& c = app.controls;
    fm.place_on_ground(q, start.heading_rad, s.height_m);
    fm.position.y = s.height_m;
    // The ground under the start, for the trim's ground effect until the
    // frame takes it from the terrain.
    fm.ground_height = app.scene.terrain_height(q.x, q.z);
    const float elevation = app.scene.field_elevation_m;
    Result<Trim> trim = s.approach ? approach_trim(fm, floor, s.path_deg, elevation, c.mixture)
                                   : cruise_trim(fm, floor, elevation, c.mixture);
    // What the status adds when the start is not the trimmed one it asked
    // for: why, and what flies instead.
    std::string unlike;
    if (!trim && !s.approach) {
        if (Result<Trim> glide = idle_glide(fm, floor, elevation, c.mixture)) {
            unlike = fmt::format("; gliding at idle ({})", trim.error().text);
            trim = std::move(glide);
        }
    }
    if (trim) {
        apply_trim(fm, c, *trim, start.heading_rad, elevation);
    } else {
        unlike = fmt::format("; not trimmed ({})", trim.error().text);
        fm.orientation = quat_about_y(-start.heading_rad);  // in the air wings and nose level, not as parked
        fm.velocity = Vec3{u.x * floor, 0.0f, u.z * floor};
        fm.on_ground = false;
        fm.n1_avg_pct = s.n1_pct;
        c.throttle = s.throttle;
        c.flap_request = s.flap_handle;
        c.gear_down = s.gear_down || !fm.gear_retractable;  // a fixed gear's handle stays down
        c.parking_brake = 0.0f;
    }
    if (s.autopilot_off) fm.ap_master = false;
    show_placed_flight(app);

    app.view_mode = ViewMode::Cockpit;
    app.show_launcher = false;
    app.status_text = s.message(app.scene.icao, fm.ias_kt) + unlike;
}

}  // namespace

void apply_start_choice(App& app, UiPass&) {
    switch (app.pending_start) {
    case PendingStart::None: return;
    case PendingStart::FinalApproach: start_in_the_air(app, kFinalApproach); return;
    case PendingStart::Cruise: start_in_the_air(app, kCruise); return;
    }
}

void apply_livery_change(App& app, UiPass&) {
    if (app.renderer) load_aircraft_model(app, *app.renderer);
    app.status_text = fmt::format("Applied livery: {}", livery_name_at(app.liveries, app.livery_index));
}

}  // namespace corvane
