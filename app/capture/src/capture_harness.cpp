// The capture harness: a row's set-up, the three output procedures, the
// aircraft loading and the pose helpers.
#include "corvane/capture/capture_harness.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <spdlog/logger.h>

#include "corvane/app/camera.hpp"
#include "corvane/app/scene_assembly.hpp"
#include "corvane/capture/offscreen_ui_frame.hpp"
#include "corvane/fdm/air_data.hpp"
#include "corvane/fdm/atmosphere.hpp"
#include "corvane/fdm/attitude.hpp"
#include "corvane/fdm/dataref_slots.hpp"
#include "corvane/fdm/engine_gauges.hpp"
#include "corvane/fdm/fuel_gauges.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/gpu/image.hpp"
#include "corvane/render/frame_render.hpp"
#include "corvane/render/world/scenery.hpp"
#include "corvane/ui/ui_pass.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

spdlog::logger& capture_log() { return logger_for("corvane"); }

// "<what>: \"<error>\"": writer and render errors are quoted in stop texts.
tl::unexpected<Error> quoted_stop(std::string_view what, const Error& error) {
    return tl::unexpected(Error{error.kind, fmt::format("{}: \"{}\"", what, error.text), error.os_code});
}

// The dialog captures' UI state of the App.
void apply_dialog_ui_state(App& app) {
    app.dark_palette = true;
    app.show_launcher = false;
    app.show_hud = false;
    app.show_gauge_row = false;
    app.show_data_output_rows = false;
    app.show_flight_strip = false;
}

// A size of the full-frame layout scaled to the frame width, at least 1.
std::uint32_t scaled_to_width(std::uint32_t full, std::uint32_t width) {
    const std::uint64_t v = std::uint64_t{full} * width / kCaptureWidth;
    return static_cast<std::uint32_t>(std::clamp<std::uint64_t>(v, 1, UINT32_MAX));
}

// Whether a file can be made in the existing folder `dir`: one is created
// (never over another) and removed again.
std::error_code probe_write(const fs::path& dir) {
    const fs::path probe = dir / fmt::format(".corvane-write-check-{}", ::getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return std::error_code(errno, std::generic_category());
    ::close(fd);
    std::error_code ec;
    fs::remove(probe, ec);
    return {};
}

// A folder as a refusal names it: between double quotes, control bytes
// escaped (the text goes to the terminal).
std::string shown_folder(const fs::path& folder) {
    return fmt::format("\"{}\"", escape_control_bytes(folder.native()));
}

// The folders of an output path: the deepest one that exists, the path
// walked from its root part by part, symbolic links followed (every part
// that exists must be a folder or a link to one), and below it those still
// to be made, outermost first.
struct FolderPath {
    fs::path existing;
    std::vector<fs::path> missing;
};

// `folder`'s FolderPath. Error: why it can't be used (a dangling link, a
// file, the system's reason).
tl::expected<FolderPath, std::string> walk_folder_path(const fs::path& folder) {
    std::error_code ec;
    const fs::path whole = fs::absolute(folder, ec);
    if (ec) return tl::unexpected(ec.message());
    FolderPath out{whole.root_path(), {}};
    fs::path at = out.existing;
    for (const fs::path& part : whole.relative_path()) {
        if (part.empty()) continue;  // after a trailing separator
        at /= part;
        if (!out.missing.empty()) {
            out.missing.push_back(at);
            continue;
        }
        const fs::file_status link = fs::symlink_status(at, ec);
        if (link.type() == fs::file_type::not_found) {
            out.missing.push_back(at);
            continue;
        }
        if (ec) return tl::unexpected(ec.message());
        const fs::file_status target = fs::status(at, ec);
        if (target.type() == fs::file_type::not_found && fs::is_symlink(link)) {
            const fs::path to = fs::read_symlink(at, ec);
            return tl::unexpected(fmt::format("{} is a symbolic link to {}, which does not exist", shown_folder(at),
                                              shown_folder(to)));
        }
        if (ec) return tl::unexpected(ec.message());
        if (!fs::is_directory(target)) return tl::unexpected(std::make_error_code(std::errc::not_a_directory).message());
        out.existing = at;
    }
    return out;
}

// The flight's airport where the cockpit panel's pages (nearest airports,
// the EFIS label, the plan's start) see it from the pose drawn; the route a
// script gives holds only what lies ahead.
void place_panel_airport(Renderer& renderer, const SceneWorld& world, const Scene& shot) {
    if (!renderer.cockpit_panel) return;
    PanelRoute route = renderer.cockpit_panel->composite().route;
    const Quat& q = shot.aircraft_rotation;
    route.airport = panel_airport_fix(world, shot.aircraft_position, aircraft_right(q), aircraft_forward(q));
    renderer.set_panel_route(std::move(route));
}

}  // namespace

Result<void> prepare_output_folder(const CaptureRow& row, const fs::path& folder) {
    const auto refuse = [&](std::string_view reason, int os_code = 0) {
        const std::string named = fmt::format("--{}: output folder {}: {}", row.option(), shown_folder(folder), reason);
        const std::string what = row.folder_failure();
        return fail(ErrorKind::Io, what.empty() ? named : fmt::format("{}: {}", what, named), os_code);
    };
    // An empty name would put the outputs in the working folder.
    if (folder.empty()) return refuse("the folder name is empty");
    const auto path = walk_folder_path(folder);
    if (!path) return refuse(path.error());
    // The folder is made and must take a file. A row that leaves the folder
    // to its writers has it made on trial only, so that a path the system
    // cannot hold (a name or a path too long, a read-only disk) is refused
    // before any render; the writers make it again when they write. What a
    // refused or trial run made is taken away.
    std::vector<fs::path> made;
    const auto take_away_made = [&made] {
        std::error_code ignored;
        for (auto it = made.rbegin(); it != made.rend(); ++it) fs::remove(*it, ignored);
    };
    std::error_code ec;
    for (const fs::path& dir : path->missing) {
        if (fs::create_directory(dir, ec)) made.push_back(dir);
        if (ec) {
            take_away_made();
            return refuse(ec.message(), ec.value());
        }
    }
    std::error_code written = probe_write(folder);
    if (!written && !fs::is_directory(folder, ec)) written = std::make_error_code(std::errc::not_a_directory);
    if (written || row.folder == FolderPolicy::None) take_away_made();
    if (written) return refuse(written.message(), written.value());
    return {};
}

// ---------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------

Result<CaptureRun> CaptureRun::start(App app, const CaptureRow& row, fs::path folder, CaptureSettings settings) {
    // Output folder, before the GPU is asked: a folder that can't take the
    // outputs stops the mode at once instead of after its renders.
    if (auto ready = prepare_output_folder(row, folder); !ready) return tl::unexpected(ready.error());

    auto device = settings.device_factory(row.adapter_failure(), row.device_label());
    if (!device) return tl::unexpected(device.error());
    auto renderer = Renderer::new_offscreen(std::move(*device), settings.width, settings.height);
    if (!renderer) return fail(fmt::format("Failed to create the offscreen renderer: {}", renderer.error().text));

    // The scene, set up once for all the mode's outputs.
    renderer->build_airport_world(app.scene, app.sim_root);
    app.scenery_object_count =
        renderer->load_scenery(app.scene, app.sim_root, app.scenery_library, kSceneryRadiusM, kSceneryInstanceLimit);
    if (row.visibility_m) renderer->visibility = *row.visibility_m;
    if (row.menu_bar_always) app.profile.auto_hide_menubar = false;
    if (row.dialog_ui_state) apply_dialog_ui_state(app);
    if (!app.ui_pass) app.ui_pass = ui_pass;

    return CaptureRun(std::move(app), std::move(*renderer), row, std::move(folder), std::move(settings));
}

CaptureRun::CaptureRun(App&& moved_app, Renderer&& moved_renderer, const CaptureRow& capture_row,
                       fs::path output_folder, CaptureSettings capture_settings)
    : app(std::move(moved_app)),
      renderer(std::move(moved_renderer)),
      row(capture_row),
      folder(std::move(output_folder)),
      settings(std::move(capture_settings)) {
    // A capture has no view mode: its own store looks from outside, so an
    // aircraft's outside-only objects show and its cabin does not. Scripts
    // that shoot from the pilot's seat hand in a store that says so.
    datarefs.set(kViewIsExternalDataref, 1.0f);
    drawn_aircraft_ = drawn_aircraft(app.flight_model, app.aircraft.name);
}

CaptureRun::CaptureRun(CaptureRun&&) noexcept = default;
CaptureRun& CaptureRun::operator=(CaptureRun&&) noexcept = default;
CaptureRun::~CaptureRun() = default;

std::uint32_t CaptureRun::gif_width() const { return scaled_to_width(row.gif_width, settings.width); }
std::uint32_t CaptureRun::gif_height() const { return scaled_to_width(row.gif_height, settings.width); }

// ---------------------------------------------------------------------------
// Outputs
// ---------------------------------------------------------------------------

const DatarefMap& CaptureRun::store_of(const Scene& scene) const {
    return scene.datarefs ? *scene.datarefs : datarefs;
}

CaptureRun::PreparedFrame CaptureRun::prepare_frame(const Scene& scene, bool with_ui) {
    const DatarefMap& given = store_of(scene);
    const DrawnFlight flight = drawn_flight(app, scene, given, drawn_aircraft_);
    if (with_ui) show_drawn_flight(app, flight);
    const DatarefMap* store = &given;
    if (store_shows_cockpit(given)) {
        cockpit_store_ = given;
        write_drawn_flight(cockpit_store_, flight, with_ui);
        store = &cockpit_store_;
        place_panel_airport(renderer, app.scene, scene);
    }
    PreparedFrame frame{*store,
                        FrameRecord{.eye = scene.eye,
                                    .target = scene.target,
                                    .aircraft_position = scene.aircraft_position,
                                    .aircraft_rotation = scene.aircraft_rotation,
                                    .datarefs = *store,
                                    .flight = flight,
                                    .aircraft = aircraft_,
                                    .hour = scene.hour,
                                    .line_count = scene.lines.size(),
                                    .particle_count = renderer.particles.size(),
                                    .weather_fx = renderer.weather_fx,
                                    .with_ui = with_ui}};
    if (with_ui && settings.ui_frame_tap) settings.ui_frame_tap(app, frame.record);
    return frame;
}

void CaptureRun::saved(CaptureRecord record, std::string_view log_note) {
    if (log_note.empty())
        capture_log().info("Saved {}", record.file);
    else
        capture_log().info("Saved {} ({})", record.file, log_note);
    records.push_back(std::move(record));
}

Result<void> CaptureRun::still(std::string_view file, const Scene& scene, std::string_view log_note) {
    PreparedFrame frame = prepare_frame(scene, false);
    if (settings.record_only) {
        records.push_back(CaptureRecord{std::string(file), 0, {std::move(frame.record)}});
        return {};
    }
    auto written = renderer.render_to_file(scene.eye, scene.target, scene.aircraft_position, scene.aircraft_rotation,
                                           frame.store, scene.hour, scene.lines, folder / file);
    if (!written) return quoted_stop(fmt::format("save {}", file), written.error());
    saved(CaptureRecord{std::string(file), 0, {std::move(frame.record)}}, log_note);
    return {};
}

Result<void> CaptureRun::ui_still(std::string_view file, const Scene& scene) {
    PreparedFrame frame = prepare_frame(scene, true);
    if (settings.record_only) {
        records.push_back(CaptureRecord{std::string(file), 0, {std::move(frame.record)}});
        return {};
    }
    const OffscreenUiFrame ui = render_ui_offscreen(app, renderer);
    auto written = renderer.render_with_ui_to_file(scene.eye, scene.target, scene.aircraft_position,
                                                   scene.aircraft_rotation, frame.store, scene.hour, scene.lines, ui,
                                                   folder / file);
    if (!written) return quoted_stop(fmt::format("save {}", file), written.error());
    saved(CaptureRecord{std::string(file), 0, {std::move(frame.record)}}, {});
    return {};
}

Result<std::vector<std::uint8_t>> CaptureRun::render_gif_frame(const GifFrame& frame, const DatarefMap& store) {
    const Scene& s = frame.scene;
    if (frame.kind == GifFrameKind::Plain)
        return renderer.render_to_rgba(s.eye, s.target, s.aircraft_position, s.aircraft_rotation, store, s.hour,
                                       s.lines);
    const OffscreenUiFrame ui = render_ui_offscreen(app, renderer);
    return capture_frame_rgba(renderer, s.eye, s.target, s.aircraft_position, s.aircraft_rotation, store, s.hour,
                              s.lines, ui.primitives, ui.textures);
}

Result<void> CaptureRun::gif(std::string_view base_name, std::uint32_t delay_ms, const GifFrameFn& frame_fn,
                             std::string_view render_stop) {
    const std::string file = fmt::format("{}.gif", base_name);
    CaptureRecord record{file, delay_ms, {}};
    record.frames.reserve(kGifFrames);
    // The frames stay whole until the file is written; the writer scales them.
    std::vector<std::vector<std::uint8_t>> frames;
    frames.reserve(kGifFrames);
    for (int i = 0; i < kGifFrames; ++i) {
        const GifFrame frame = frame_fn(i, gif_fraction(i));
        PreparedFrame prepared = prepare_frame(frame.scene, frame.kind == GifFrameKind::WithUi);
        record.frames.push_back(std::move(prepared.record));
        if (settings.record_only) continue;
        auto rgba = render_gif_frame(frame, prepared.store);
        if (!rgba) {
            if (!render_stop.empty()) return quoted_stop(render_stop, rgba.error());
            return quoted_stop(fmt::format("render {} frame", base_name), rgba.error());
        }
        if (settings.gif_frame_tap) settings.gif_frame_tap(file, i, *rgba);
        frames.push_back(std::move(*rgba));
        capture_log().debug("{}: frame {} of {}", file, i + 1, kGifFrames);
    }
    if (settings.record_only) {
        records.push_back(std::move(record));
        return {};
    }
    auto written =
        save_gif(folder / file, frames, settings.width, settings.height, gif_width(), gif_height(), delay_ms);
    if (!written) return quoted_stop(fmt::format("save {}", file), written.error());
    saved(std::move(record), fmt::format("{} frames", kGifFrames));
    return {};
}

// ---------------------------------------------------------------------------
// Aircraft
// ---------------------------------------------------------------------------

namespace {

std::string_view miss_consequence(AircraftMiss miss, bool model_loaded) {
    switch (miss) {
    case AircraftMiss::SkipsOutputs: return "its outputs are skipped";
    case AircraftMiss::KeepsModel:
        return model_loaded ? "its outputs are drawn with the aircraft loaded before"
                            : "its outputs are drawn without an aircraft";
    case AircraftMiss::EndsMode: return "the capture ends without its outputs";
    }
    return "its outputs are skipped";
}

}  // namespace

Result<LoadedAircraft> CaptureRun::load_aircraft(const fs::path& relative_path, const AircraftLoad& how) {
    const fs::path path = app.sim_root / relative_path;
    const auto skipped = [&](Error error, std::string_view why) -> Result<LoadedAircraft> {
        const std::string_view consequence = miss_consequence(how.on_miss, renderer.aircraft_parts.has_value());
        if (how.outputs.empty())
            capture_log().warn("Aircraft {} {}: {}", relative_path.string(), why, consequence);
        else
            capture_log().warn("Aircraft {} {}: {} ({})", relative_path.string(), why, consequence, how.outputs);
        return tl::unexpected(std::move(error));
    };
    const auto missing = [&] {
        return skipped(Error{ErrorKind::NotFound, fmt::format("no aircraft file {}", path.string())}, "is missing");
    };

    std::error_code ec;
    if (how.existence_test && !fs::is_regular_file(path, ec)) return missing();
    auto acf = load_acf(path);
    if (!acf) {
        if (!fs::exists(path, ec)) return missing();
        return skipped(acf.error(), fmt::format("cannot be read ({})", acf.error().text));
    }

    LoadedAircraft loaded{std::move(*acf), path, path.parent_path(), {}};
    const auto& eye = loaded.aircraft.pilot_eye;
    const auto& cg = loaded.aircraft.cg;
    loaded.eye_offset = Vec3{eye[0] - cg[0], eye[1] - cg[1], eye[2] - cg[2]};
    if (how.livery)
        renderer.load_aircraft(loaded.aircraft, loaded.folder, how.livery);
    else
        renderer.load_aircraft_no_livery(loaded.aircraft, loaded.folder);
    aircraft_ = path;
    // The flight model the aircraft flies with: what the pictures show of
    // it (engines, gear, stance, fuel), and with `into_app` the App's.
    FlightModel model(loaded.aircraft, app.sim_root, loaded.folder);
    const std::string_view shown_name = how.shown_name.empty() ? loaded.aircraft.name : how.shown_name;
    drawn_aircraft_ = drawn_aircraft(model, std::string(shown_name));
    drawn_aircraft_.file = std::make_shared<const DrawnAircraftFile>(DrawnAircraftFile{path, loaded.aircraft, model});
    if (how.into_app) {
        model.position = app.flight_model.position;
        model.orientation = app.flight_model.orientation;
        model.velocity = app.flight_model.velocity;
        app.flight_model = std::move(model);
        app.aircraft = loaded.aircraft;
        app.aircraft_path = path;
    }
    return loaded;
}

// ---------------------------------------------------------------------------
// Display values
// ---------------------------------------------------------------------------

namespace {

// The names the cockpit panel reads its attitude, heading and air data from.
constexpr std::string_view kPanelPhi = "sim/flightmodel/position/phi";
constexpr std::string_view kPanelTheta = "sim/flightmodel/position/theta";
constexpr std::string_view kPanelPsi = "sim/flightmodel/position/psi";
constexpr std::string_view kPanelAltitude = "sim/cockpit2/gauges/indicators/altitude_ft_pilot";
constexpr std::string_view kPanelAirspeed = "sim/flightmodel/position/indicated_airspeed";
constexpr std::string_view kPanelVerticalSpeed = "sim/cockpit2/gauges/indicators/vvi_fpm_pilot";
// The first gear leg's deploy ratio, which the aircraft models fold their
// legs by: the gear shows down from half way.
constexpr std::string_view kFirstGearDeploy = "sim/flightmodel2/gear/deploy_ratio[0]";
constexpr float kGearShownDownFrom = 0.5f;
// A drawn aircraft moves when the App's velocity is faster than this.
constexpr float kMovingAboveMps = 0.5f;
// Below this share of its length the nose's horizontal part gives no
// heading to turn a velocity onto (a nose straight up or down).
constexpr float kLevelNoseMinShare = 1e-3f;
// How far over its stance on its gear a drawn aircraft still stands on the
// ground (m): the captures set their aircraft on their wheels by the model
// drawn, which may stand this much off its flight model's rest height (the
// 747 touching down in v72 is drawn 0.8 m above it).
constexpr float kOnTheGroundWithinM = 1.0f;

// `velocity_mps` turned about the vertical onto the horizontal heading of
// the nose of `rotation`: the same speed over the ground and the same climb.
Vec3 along_drawn_heading(const Quat& rotation, const Vec3& velocity_mps) {
    const Vec3 nose = rotate(rotation, Vec3{0.0f, 0.0f, -1.0f});
    const float level_nose = std::hypot(nose.x, nose.z);
    if (!(level_nose > kLevelNoseMinShare)) return velocity_mps;
    const float ground_speed_mps = std::hypot(velocity_mps.x, velocity_mps.z);
    return Vec3{nose.x / level_nose * ground_speed_mps, velocity_mps.y, nose.z / level_nose * ground_speed_mps};
}

}  // namespace

DrawnAircraft drawn_aircraft(const FlightModel& model, std::string name) {
    DrawnAircraft a{.engine_kind = model.engine_kind,
                    .prop_max_rpm = model.prop_max_rpm,
                    .gear_retractable = model.gear_retractable,
                    .engine_count = model.engines.size(),
                    .stance_m = model.rest_height_m,
                    .fuel_kg = model.fuel_kg,
                    .fuel_capacity_kg = model.fuel_capacity_kg,
                    .tanks = model.tanks,
                    .name = std::move(name)};
    if (!a.tanks.empty()) a.fuel_kg = bring_tanks_to_fuel(a.tanks, a.fuel_kg);
    return a;
}

DrawnFlight drawn_flight(const App& app, const Scene& scene, const DatarefMap& store, const DrawnAircraft& aircraft) {
    const FlightModel& fm = app.flight_model;
    const AttitudeDeg attitude = attitude_deg(scene.aircraft_rotation);
    DrawnFlight d;
    d.aircraft = aircraft;
    d.position = scene.aircraft_position;
    d.heading_deg = attitude.heading_deg;
    d.pitch_deg = attitude.pitch_deg;
    d.roll_deg = attitude.roll_deg;
    FlightSnapshot at_pose;
    at_pose.position = scene.aircraft_position;
    d.alt_msl_ft = altitude_msl_ft(app.scene.field_elevation_m, at_pose);
    const Atmosphere air = isa_atmosphere(app.scene.field_elevation_m + scene.aircraft_position.y);
    d.velocity_mps = along_drawn_heading(scene.aircraft_rotation, fm.velocity);
    d.air = air_data(scene.aircraft_rotation, d.velocity_mps, steady_wind_mps(fm.weather), air);
    const Vec3& p = scene.aircraft_position;
    d.on_ground = p.y - app.scene.terrain_height(p.x, p.z) <= aircraft.stance_m + kOnTheGroundWithinM;
    d.vs_fpm = d.on_ground ? 0.0f : d.velocity_mps.y * kFpmPerMps;

    d.n1_pct = fm.n1_avg_pct;
    d.engine_rpm = engine_rpm_for_n1(aircraft.engine_kind, aircraft.prop_max_rpm, d.n1_pct);
    d.throttle = power_setting_for_n1(aircraft.engine_kind, aircraft.prop_max_rpm, d.n1_pct);

    d.gear_down = !aircraft.gear_retractable || store.get(kFirstGearDeploy) >= kGearShownDownFrom;
    const bool moving = length(d.velocity_mps) > kMovingAboveMps;
    d.parking_brake = d.on_ground && !moving ? app.controls.parking_brake : 0.0f;

    d.fuel_pressure_psi = engine_fuel_pressure_psi(aircraft.tanks, aircraft.fuel_kg, fm.tank_selector, fm.engine_running,
                                                   false);
    return d;
}

namespace {

// The App takes the drawn aircraft's file and what its flight model builds
// from the file (FlightModel::take_airframe; the fuel aboard is the drawn
// flight's); the flight state stays the App's.
void take_drawn_aircraft(App& app, const DrawnAircraftFile& drawn, float fuel_kg) {
    app.aircraft = drawn.aircraft;
    app.aircraft_path = drawn.path;
    FlightModel& fm = app.flight_model;
    fm.take_airframe(drawn.model);
    fm.mass_kg = std::max(fm.dry_mass_kg + fm.payload_kg + fuel_kg, FlightModel::kMinMassKg);
}

}  // namespace

void show_drawn_flight(App& app, const DrawnFlight& flight) {
    const DrawnAircraft& aircraft = flight.aircraft;
    if (aircraft.file && app.aircraft_path != aircraft.file->path)
        take_drawn_aircraft(app, *aircraft.file, aircraft.fuel_kg);
    app.aircraft.name = aircraft.name;
    FlightModel& fm = app.flight_model;
    fm.position = flight.position;
    fm.velocity = flight.velocity_mps;
    fm.heading_deg = flight.heading_deg;
    fm.pitch_deg = flight.pitch_deg;
    fm.roll_deg = flight.roll_deg;
    fm.tas_mps = flight.air.tas_mps;
    fm.ias_kt = flight.air.ias_kt;
    fm.mach = flight.air.mach;
    fm.aoa_deg = flight.air.aoa_deg;
    fm.slip_deg = flight.air.slip_deg;
    fm.vs_fpm = flight.vs_fpm;
    fm.vs_mps = flight.on_ground ? 0.0f : fm.velocity.y;
    fm.on_ground = flight.on_ground;
    if (!flight.on_ground) fm.on_water = false;
    fm.n1_avg_pct = flight.n1_pct;
    fm.engine_rpm = flight.engine_rpm;
    for (EngineState& engine : fm.engines) {
        engine.n1_pct = flight.n1_pct;
        engine.rpm = flight.engine_rpm;
    }
    fm.fuel_kg = aircraft.fuel_kg;
    fm.fuel_capacity_kg = aircraft.fuel_capacity_kg;
    fm.tanks = aircraft.tanks;
    ControlInputs& controls = app.controls;
    controls.throttle = flight.throttle;
    controls.gear_down = flight.gear_down;
    controls.parking_brake = flight.parking_brake;
}

void write_drawn_flight(DatarefMap& store, const DrawnFlight& flight, bool with_ui) {
    store.set(kPanelPsi, flight.heading_deg);
    store.set(kPanelTheta, flight.pitch_deg);
    store.set(kPanelPhi, flight.roll_deg);
    store.set(kPanelAltitude, flight.alt_msl_ft);
    DirectDatarefWriter fuel(store);
    const DrawnAircraft& aircraft = flight.aircraft;
    publish_fuel_gauges(fuel, aircraft.tanks, aircraft.fuel_kg, aircraft.engine_kind, aircraft.engine_count,
                        [&](std::size_t) { return flight.fuel_pressure_psi; });
    if (!with_ui) return;
    store.set(kPanelAirspeed, flight.air.ias_kt);
    store.set(kPanelVerticalSpeed, flight.vs_fpm);
}

bool store_shows_cockpit(const DatarefMap& store) { return !(store.get(kViewIsExternalDataref) >= 0.5f); }

// ---------------------------------------------------------------------------
// Poses
// ---------------------------------------------------------------------------

namespace {

// `v` times its reciprocal length; zero when that is not a finite positive number.
Vec3 unit_or_zero(const Vec3& v) {
    const float inverse = 1.0f / length(v);
    if (!(inverse > 0.0f) || !std::isfinite(inverse)) return {};
    return v * inverse;
}

}  // namespace

BodyVectors body_vectors(const Quat& q) {
    return BodyVectors{unit_or_zero(rotate(q, Vec3{0.0f, 0.0f, -1.0f})),
                       unit_or_zero(rotate(q, Vec3{1.0f, 0.0f, 0.0f}))};
}

Quat yaw_roll_pitch(float yaw_rad, float roll_rad, float pitch_rad) {
    return quat_about_y(yaw_rad) * quat_about_z(roll_rad) * quat_about_x(pitch_rad);
}

void place_on_first_runway(FlightModel& model, const SceneWorld& scene) {
    const StartPoint start = runway_start_point(scene.runways);
    model.place_on_ground(Vec3{start.x, 0.0f, start.z}, start.heading_rad, 0.0f);
}

Vec3 cockpit_point(const Vec3& position, const Quat& q, const Vec3& eye_offset, const Vec3& offset) {
    return position + rotate(q, eye_offset + offset);
}

}  // namespace corvane
