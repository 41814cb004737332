/*
 * Draws a frame to the window surface and carries out the pilot's requests to change airport or
 * aircraft. A frame passes from acquiring the surface through rendering to presenting, and is
 * skipped if an earlier step yields nothing. Both changes load their data first and touch the
 * App's flight state only once that has succeeded, so a failure leaves the current flight in place
 * with a message in the status line. The App is the shared state: the scene one change leaves
 * there is where the other places its aircraft.
 */
#include "corvane/app/presentation.hpp"

#include <utility>

#include <fmt/format.h>
#include <spdlog/logger.h>

#include "corvane/app/airport_surroundings.hpp"
#include "corvane/app/ui_textures.hpp"
#include "corvane/app/window.hpp"
#include "corvane/config/aircraft_files.hpp"
#include "corvane/formats/apt_dat.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/formats/units.hpp"
#include "airport_data_internal.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

// A bare file name such as "plane.acf" has no parent path, so the simulator's root serves as its
// folder.
fs::path aircraft_folder(const fs::path& path, const fs::path& sim_root) {
    return path.has_parent_path() ? path.parent_path() : sim_root;
}

// On the first runway of `scene` (the origin, heading 0, without one).
void place_at_start(FlightModel& model, const SceneWorld& scene) {
    const StartPoint start = runway_start_point(scene.runways);
    model.place_on_ground(Vec3{start.x, start.y, start.z}, start.heading_rad, 0.0f);
}

}  // namespace

// True only if a frame was acquired. On any error the caller skips this frame and may try again on
// the next one; running out of memory is the one case that also fails the event loop.
bool acquire_surface_frame(Surface& surface, const SurfaceConfig& config, EventLoopControl& loop) {
    auto acquired = surface.acquire();
    if (acquired) return true;
    const std::string text = fmt::format("Surface error: {}", surface_error_name(acquired.error()));
    switch (acquired.error()) {
    // Configuring again at the known size readies the surface for a later call; this frame is
    // still given up.
    case SurfaceError::Lost: surface.configure(config.width, config.height); break;
    case SurfaceError::OutOfMemory:
        logger_for("corvane").error("{}", text);
        loop.fail(text);
        break;
    case SurfaceError::Timeout:
    case SurfaceError::Outdated: logger_for("corvane").warn("{}", text); break;
    }
    return false;
}

void present_frame(App& app, const CameraPose& camera, std::span<const DebugLine> lines, EventLoopControl& loop) {
    // The app may run without a surface or a renderer, and then there is nothing to draw.
    if (!app.surface || !app.renderer) return;
    Renderer& renderer = *app.renderer;
    if (!acquire_surface_frame(*app.surface, renderer.surface_config, loop)) return;
    gl::FrameTarget* target = app.surface->frame_target(renderer.surface_config);
    if (!target) return;
    const FlightModel& fm = app.flight_model;
    renderer.render_frame(*target, camera.eye, camera.look_at, camera.up, fm.position, fm.orientation, app.datarefs,
                          fm.weather.time_of_day_hours, lines, ui_frame_of(app, renderer.ui_renderer));
    app.surface->present(*target);
}

// The model has to be loaded before its manipulators are collected, or the list would describe the
// previous aircraft.
void load_aircraft_model(App& app, Renderer& renderer) {
    renderer.load_aircraft(app.aircraft, aircraft_folder(app.aircraft_path, app.sim_root),
                           livery_name_at(app.liveries, app.livery_index));
    app.manipulators = renderer.collect_manipulators();
}

// The airport comes before the aircraft because switch_aircraft places the new model on a runway
// of the scene the App holds at that moment. A failed move does not stop the aircraft change.
void apply_ui_requests(App& app, const UiRequests& requests) {
    // A failed move has told the status line why.
    if (requests.airport_icao) static_cast<void>(move_to_airport(app, *requests.airport_icao));
    if (requests.aircraft_path) switch_aircraft(app, *requests.aircraft_path);
}

// On failure only the status line changes, and the error goes back to the caller.
Result<void> move_to_airport(App& app, std::string_view icao) {
    auto found = load_apt_dat(app.sim_root / kAptDatPath, icao);
    // A field without a land runway is refused as one apt.dat lacks.
    if (found) {
        // Turning the refusal into an error sends it down the same path as an airport that was not
        // found, the built-in field included.
        if (auto why = no_start_reason(*found)) found = fail(ErrorKind::NotFound, std::move(*why));
    }
    // The built-in field stands in for an airport file without it, as it
    // does at start.
    AptAirport built_in = fallback_airport();
    // Only an exact match of the identifier brings in the built-in field; another missing airport
    // stays an error.
    const bool use_built_in = !found && icao == built_in.icao;
    if (!found && !use_built_in) {
        app.status_text = fmt::format("Airport error: {}", found.error().text);
        return tl::unexpected(std::move(found.error()));
    }
    // `found` holds a value whenever it is read here: without one, and without the built-in field,
    // the function has already returned.
    const AptAirport& airport = use_built_in ? built_in : *found;
    AirportScene loaded =
        use_built_in ? AirportScene{SceneWorld(airport), false} : load_airport_scene(airport, app.sim_root);
    app.scene_is_fallback = use_built_in;
    // Only the scene is moved out, so `loaded.runway_tile` can still be read for the message.
    settle_at_airport(app, std::move(loaded.scene));
    app.status_text = fmt::format("Moved to {} — {} (elev {:.0f} ft, {} rwy, DSF={})", airport.icao, airport.name,
                                  airport.elevation_ft, airport.runways.size(), loaded.runway_tile ? "ON" : "FLAT");
    return {};
}

// A file that cannot be loaded returns early, before anything but the status line has changed.
void switch_aircraft(App& app, const fs::path& path) {
    const fs::path folder = aircraft_folder(path, app.sim_root);
    auto aircraft = load_acf(path);
    if (!aircraft) {
        app.status_text = fmt::format("Failed to load aircraft: {}", aircraft.error().text);
        return;
    }

    // Built apart from app.flight_model, whose weather is still needed below; it replaces the old
    // model once it has been placed.
    FlightModel model(*aircraft, app.sim_root, folder);
    // The weather and the hour are the world's, set by the pilot: the new
    // aircraft flies in them (and its placement reads its air data in them).
    model.weather = app.flight_model.weather;
    place_at_start(model, app.scene);
    app.liveries = list_liveries(folder);
    app.livery_index = 0;
    if (app.renderer) {
        app.renderer->load_aircraft(*aircraft, folder, std::nullopt);
        app.manipulators = app.renderer->collect_manipulators();
    }
    if (app.audio) app.audio->load_engine_sounds(folder);
    if (app.window) set_window_title(*app.window, aircraft->name);
    // Must come before `*aircraft` is moved into the App, since it reads the name and the counts
    // from it. The extent below needs it for the same reason.
    app.status_text = fmt::format("Loaded {} ({} wings, {} OBJ8 parts)", aircraft->name, aircraft->wings.size(),
                                  aircraft->attached_objects.size());

    app.aircraft_path = path;
    app.profile.last_aircraft = profile_aircraft_text(path, app.sim_root);
    app.aircraft_extent_m = load_aircraft_extent_m(*aircraft, folder);
    app.aircraft = std::move(*aircraft);
    app.flight_model = std::move(model);
    app.scripts = ZephLuaHost::load(folder, app.datarefs);
    // Inputs left from the old aircraft, such as its flap request, must not carry over to the new
    // one.
    app.controls = initial_controls();
    app.canopy_ratio = 0.0f;
    // Last, so that it works on the new model, scripts and controls.
    show_placed_flight(app);
}

}  // namespace corvane
