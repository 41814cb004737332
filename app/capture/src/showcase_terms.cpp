// The showcases' shared poses, runway frame, cockpit camera and 737 loading.
#include "corvane/capture/showcase_terms.hpp"

#include <cmath>
#include <cstddef>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "corvane/capture/showcase_aircraft.hpp"
#include "corvane/render/frame_render.hpp"

namespace corvane {

// Supplies the building blocks from which the showcases assemble their shots. A pose comes from a
// placed flight model or from the runway data, a camera function turns it into an eye and a
// target, and showcase_scene joins these into a Scene without a dataref store, which the caller
// attaches. The setters fill such a store with the values the cockpit panel shows. The loaders
// pass the output names along with the aircraft, and the 737 loader adds placement on the first
// runway.
std::string showcase_ref::gear_deploy(int leg) { return fmt::format("sim/flightmodel2/gear/deploy_ratio[{}]", leg); }

std::string showcase_ref::tire_rotation(int leg) {
    return fmt::format("sim/flightmodel2/gear/tire_rotation_angle_deg[{}]", leg);
}

std::string showcase_ref::prop_disc(int engine) {
    return fmt::format("sim/flightmodel2/engines/prop_is_disc[{}]", engine);
}

void set_jet_instruments(DatarefMap& store, const JetInstruments& values) {
    using namespace showcase_ref;
    store.set(kAirspeed, values.airspeed_kt);
    store.set(kTheta, values.theta_deg);
    store.set(kPhi, values.phi_deg);
    store.set(kPsi, values.psi_deg);
    store.set(kAltitude, values.altitude_ft);
    store.set(kVerticalSpeed, values.vertical_speed_fpm);
    for (std::size_t e = 0; e < 2; ++e) store.set(kN1[e], values.n1_percent[e]);
    for (std::size_t e = 0; e < 2; ++e) store.set(kEgt[e], values.egt_c[e]);
}

void set_autopilot_dials(DatarefMap& store, float airspeed_kt, float heading_deg, float altitude_ft) {
    store.set(showcase_ref::kApAirspeed, airspeed_kt);
    store.set(showcase_ref::kApHeading, heading_deg);
    store.set(showcase_ref::kApAltitude, altitude_ft);
}

void set_gear_deploy(DatarefMap& store, int count, float ratio) {
    for (int leg = 0; leg < count; ++leg) store.set(showcase_ref::gear_deploy(leg), ratio);
}

ShowcasePose showcase_pose(const Vec3& position, const Quat& rotation) {
    return ShowcasePose{position, rotation, body_vectors(rotation)};
}

ShowcasePose placed_pose(const FlightModel& model) { return showcase_pose(model.position, model.orientation); }

ShowcasePose spot_pose(const SceneWorld& world) {
    const StartPoint start = runway_start_point(world.runways);
    // The heading is negated because headings grow clockwise seen from above while a positive turn
    // about y goes the other way: heading 90° gives −π/2, which turns the nose from −Z to +X.
    return showcase_pose(Vec3{start.x, 0.0f, start.z}, quat_about_y(-start.heading_rad));
}

RunwayFrame runway_frame(const SceneWorld& world) {
    // With no runways the frame lies at the origin and points along −Z, so callers need no check
    // of their own.
    if (world.runways.empty()) return RunwayFrame{Vec3{}, Vec3{0.0f, 0.0f, -1.0f}, Quat{}};
    const SceneRunway& first = world.runways.front();
    // The height difference of the ends is dropped, so the direction stays horizontal on a sloping
    // runway.
    const Vec3 n = normalize_or_zero(Vec3{first.end_2.x - first.end_1.x, 0.0f, first.end_2.z - first.end_1.z});
    // Yaw 0 means facing −Z, hence both signs: a runway along +X has n = (1, 0, 0) and gets −π/2.
    return RunwayFrame{first.end_1, n, quat_about_y(std::atan2(-n.x, -n.z))};
}

ShotCamera cockpit_camera(const Vec3& position, const Quat& rotation, const Vec3& eye_offset,
                          const CockpitView& view) {
    const Vec3 eye = cockpit_point(position, rotation, eye_offset, view.offset);
    // Normalising first makes distance_m the true eye-to-target distance, whatever the length of
    // view.direction, which is in body axes.
    return ShotCamera{eye, eye + view.distance_m * rotate(rotation, normalize_or_zero(view.direction))};
}

Scene showcase_scene(const ShotCamera& camera, const Vec3& position, const Quat& rotation, float hour) {
    return Scene{.eye = camera.eye,
                 .target = camera.target,
                 .aircraft_position = position,
                 .aircraft_rotation = rotation,
                 .hour = hour};
}

Vec3 sea_drop(float field_elevation_m) { return Vec3{0.0f, -field_elevation_m, 0.0f}; }

// Works on its own copy. Eye, target, aircraft and debug lines move by one vector, so the picture
// keeps its geometry; a point at field elevation ends at y = 0.
Scene scene_on_the_sea(Scene s, float field_elevation_m) {
    const Vec3 drop = sea_drop(field_elevation_m);
    s.eye = s.eye + drop;
    s.target = s.target + drop;
    s.aircraft_position = s.aircraft_position + drop;
    for (DebugLine& line : s.lines) {
        line.start = line.start + drop;
        line.end = line.end + drop;
    }
    return s;
}

void set_view_external(DatarefMap& store, bool outside) {
    store.set(kViewIsExternalDataref, outside ? 1.0f : 0.0f);
}

DatarefMap outside_view_store() {
    DatarefMap store;
    set_view_external(store, true);
    return store;
}

Quat pose_rotation(const PoseDeg& pose) {
    // The order is yaw, roll, pitch; all are plain angles, so a swap would still compile.
    return yaw_roll_pitch(deg_to_rad(pose.yaw_deg), deg_to_rad(pose.roll_deg), deg_to_rad(pose.pitch_deg));
}

std::string gif_file(std::string_view base_name) { return fmt::format("{}.gif", base_name); }

namespace {

template <class Names>
Result<LoadedAircraft> load_naming(CaptureRun& run, const std::filesystem::path& relative_path, const Names& outputs,
                                   AircraftLoad how) {
    const std::string named = fmt::format("{}", fmt::join(outputs, ", "));
    // The joined text lives in a local until load_aircraft returns, so it stays valid even if
    // how.outputs only views it. It replaces any outputs the caller put in how.
    how.outputs = named;
    return run.load_aircraft(relative_path, how);
}

}  // namespace

Result<LoadedAircraft> load_aircraft_for(CaptureRun& run, const std::filesystem::path& relative_path,
                                         std::initializer_list<std::string_view> outputs, AircraftLoad how) {
    return load_naming(run, relative_path, outputs, how);
}

Result<LoadedAircraft> load_aircraft_for(CaptureRun& run, const std::filesystem::path& relative_path,
                                         std::span<const std::string> outputs, AircraftLoad how) {
    return load_naming(run, relative_path, outputs, how);
}

Result<Placed737> load_placed_737(CaptureRun& run, AircraftMiss on_miss,
                                  std::initializer_list<std::string_view> outputs) {
    auto loaded =
        load_aircraft_for(run, kShowcase737Path, outputs, {.livery = kShowcase737Livery, .on_miss = on_miss});
    if (!loaded) return tl::unexpected(std::move(loaded.error()));
    // The model is needed only to work out the pose. It must be created and placed before
    // placed_pose reads it, and before loaded is moved into the result.
    FlightModel model = FlightModel::create(loaded->aircraft, run.app.sim_root, loaded->folder);
    place_on_first_runway(model, run.app.scene);
    const ShowcasePose placed = placed_pose(model);
    return Placed737{std::move(*loaded), placed};
}

void fresh_afterburner_plumes(std::vector<Particle>& list, std::span<const Vec3> nozzles, const Vec3& nose) {
    // Without the clear, plumes of earlier frames would pile up; with no nozzles the list ends
    // empty.
    list.clear();
    for (const Vec3& nozzle : nozzles) emit_afterburner_plume(list, nozzle, nose);
}

}  // namespace corvane
