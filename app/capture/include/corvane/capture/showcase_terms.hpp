#pragma once
// Terms the showcases v46 to v54 share beyond the harness: their aircraft
// files, the poses they place aircraft at, the runway frame that aims shots
// at the first runway's threshold, the cockpit camera and the view kind of
// a store.
//
// Rotations: Rx, Ry and Rz are quat_about_x, quat_about_y and quat_about_z
// (corvane/app/camera.hpp), turning about the local axes (x right, y up,
// the nose along −z): a positive Rx raises the nose, a positive Ry turns it
// towards −x, a positive Rz raises the right wing. Products are written and
// evaluated left to right, so q * Rx(a) * Rz(b) pitches about the
// aircraft's own lateral axis, then rolls about its own longitudinal axis.
// Angles are radians; values the showcases give in degrees go through
// `deg_to_rad` first. All arithmetic is 32-bit float.
//
// A showcase's frame functions are pure functions of the frame index i and
// F = i / 23: each returns the Scene of its render call (pose, camera, hour
// and overlay lines, without a store) and what the script does before the
// render (particle emissions, ground services, weather values).
#include <array>
#include <filesystem>
#include <initializer_list>
#include <numbers>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "corvane/app/camera.hpp"
#include "corvane/capture/capture_harness.hpp"
#include "corvane/fdm/scene_world.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/error.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/render/particle.hpp"

namespace corvane {

// Aircraft files of the showcases, under the installation root.
inline constexpr std::string_view kShowcase737Path = "Aircraft/Heavy Metal/B737-800X/b738.acf";
inline constexpr std::string_view kShowcase747Path = "Aircraft/Heavy Metal/B747-400 United/747-400 United.acf";
inline constexpr std::string_view kShowcaseBell206Path = "Aircraft/Helicopters/Bell 206/Jetranger.acf";
inline constexpr std::string_view kShowcaseF4Path = "Aircraft/Fighters/F-4 Phantom/F-4.acf";
inline constexpr std::string_view kShowcaseCl415Path = "Aircraft/Seaplanes/Bombardier Canadair CL-415/CL415v8.acf";
inline constexpr std::string_view kShowcaseCessnaPath = "Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf";

// A GIF frame that uses particles runs its emitters, then advances the
// renderer's whole list by this much, then renders.
inline constexpr float kShowcaseParticleStepS = 0.08f;

// Empties `list` (the renderer's particles), then emits one afterburner
// plume behind each nozzle, in order, along the unit nose axis: each frame
// is drawn with exactly the particles emitted for it, never aged.
void fresh_afterburner_plumes(std::vector<Particle>& list, std::span<const Vec3> nozzles, const Vec3& nose);

// -- Aircraft loading --------------------------------------------------------------
// The file name of the GIF written as `base_name` ("<base_name>.gif").
std::string gif_file(std::string_view base_name);

// CaptureRun::load_aircraft with `how`, naming `outputs` (the file names
// of the outputs made for this aircraft, in the order they are written) in
// the warning of a miss, so that a capture that leaves shots out, or draws
// them without the aircraft, says which. The one way the scripts load an
// aircraft whose outputs carry its name.
Result<LoadedAircraft> load_aircraft_for(CaptureRun& run, const std::filesystem::path& relative_path,
                                         std::initializer_list<std::string_view> outputs, AircraftLoad how = {});
Result<LoadedAircraft> load_aircraft_for(CaptureRun& run, const std::filesystem::path& relative_path,
                                         std::span<const std::string> outputs, AircraftLoad how = {});

// The file names of `stills` (file names, or records with a `file`) in
// their order, then the GIF `gif_base` as "<gif_base>.gif" unless empty:
// the outputs of a script's table of shots, for load_aircraft_for.
template <class Stills>
std::vector<std::string> shot_files(const Stills& stills, std::string_view gif_base = {}) {
    std::vector<std::string> files;
    for (const auto& still : stills) {
        if constexpr (std::is_convertible_v<decltype(still), std::string_view>)
            files.emplace_back(still);
        else
            files.emplace_back(still.file);
    }
    if (!gif_base.empty()) files.push_back(gif_file(gif_base));
    return files;
}

constexpr float deg_to_rad(float deg) { return deg * kRadiansPerDegree; }

// -- Poses in degrees -----------------------------------------------------------
// A pose as the scripts give it: yaw, roll and pitch in degrees, turned as
// yaw_roll_pitch turns them (Ry(yaw) · Rz(roll) · Rx(pitch)). So a positive
// yaw turns the nose left (towards −x) and a positive roll raises the right
// wing: the flight model's displays (attitude_deg) show the heading as
// −yaw and the roll as −roll, right wing down positive.
struct PoseDeg {
    float yaw_deg = 0.0f;
    float roll_deg = 0.0f;
    float pitch_deg = 0.0f;
};
// The orientation of `pose`, body axes to local.
Quat pose_rotation(const PoseDeg& pose);

// -- Cockpit values -------------------------------------------------------------
// Names of the values the showcases set in their stores.
namespace showcase_ref {
inline constexpr std::string_view kAirspeed = "sim/flightmodel/position/indicated_airspeed";
inline constexpr std::string_view kTheta = "sim/flightmodel/position/theta";
inline constexpr std::string_view kPhi = "sim/flightmodel/position/phi";
inline constexpr std::string_view kPsi = "sim/flightmodel/position/psi";
inline constexpr std::string_view kAltitude = "sim/cockpit2/gauges/indicators/altitude_ft_pilot";
inline constexpr std::string_view kVerticalSpeed = "sim/cockpit2/gauges/indicators/vvi_fpm_pilot";
inline constexpr std::array<std::string_view, 2> kN1 = {"sim/cockpit2/engine/indicators/N1_percent[0]",
                                                        "sim/cockpit2/engine/indicators/N1_percent[1]"};
inline constexpr std::array<std::string_view, 2> kEgt = {"sim/cockpit2/engine/indicators/EGT_deg_C[0]",
                                                         "sim/cockpit2/engine/indicators/EGT_deg_C[1]"};
inline constexpr std::string_view kApAirspeed = "sim/cockpit2/autopilot/airspeed_dial_kts_mach";
inline constexpr std::string_view kApHeading = "sim/cockpit2/autopilot/heading_dial_deg_mag_pilot";
inline constexpr std::string_view kApAltitude = "sim/cockpit2/autopilot/altitude_dial_ft";
inline constexpr std::array<std::string_view, 2> kPropDisc = {"sim/flightmodel2/engines/prop_is_disc[0]",
                                                              "sim/flightmodel2/engines/prop_is_disc[1]"};
// Gear legs 0 … 5 of the airliners.
inline constexpr int kGearLegs = 6;
std::string gear_deploy(int leg);    // "sim/flightmodel2/gear/deploy_ratio[<leg>]"
std::string tire_rotation(int leg);  // "sim/flightmodel2/gear/tire_rotation_angle_deg[<leg>]"
std::string prop_disc(int engine);   // "sim/flightmodel2/engines/prop_is_disc[<engine>]"
}  // namespace showcase_ref

// A jet's glass cockpit in one state: attitude, air data and both engines.
struct JetInstruments {
    float airspeed_kt;
    float theta_deg;
    float phi_deg;
    float psi_deg;
    float altitude_ft;
    float vertical_speed_fpm;
    std::array<float, 2> n1_percent;
    std::array<float, 2> egt_c;
};
void set_jet_instruments(DatarefMap& store, const JetInstruments& values);
// The autopilot's speed, heading and altitude dials.
void set_autopilot_dials(DatarefMap& store, float airspeed_kt, float heading_deg, float altitude_ft);
// Sets the gear deploy ratio of legs 0 … count − 1 to `ratio`, in that order.
void set_gear_deploy(DatarefMap& store, int count, float ratio);

// -- Poses and cameras -----------------------------------------------------------
// A pose with its body vectors (body_vectors: fwd and right, unit or zero).
struct ShowcasePose {
    Vec3 position;
    Quat rotation;
    BodyVectors body;
};
ShowcasePose showcase_pose(const Vec3& position, const Quat& rotation);

// The placed pose: the flight model's position and orientation after the
// runway placement (place_on_first_runway). The model is never stepped.
ShowcasePose placed_pose(const FlightModel& model);

// The spot pose of an aircraft shown without a flight model: the runway
// placement's point (35 m down the first runway at height 0; the origin
// without a runway) and Ry(−heading) with that runway's heading (the
// identity without a runway).
ShowcasePose spot_pose(const SceneWorld& world);

// The frame of shots aimed at the first runway's threshold: its first end
// point T, the unit horizontal direction n towards its second end (zero for
// a runway whose ends share x and z) and the yaw Y = Ry(atan2(−n.x, −n.z))
// that turns the nose along n. Without a runway the placement's frame
// stands in: T the origin, n = (0, 0, −1), Y the identity, so that every
// shot is still made.
struct RunwayFrame {
    Vec3 threshold;
    Vec3 along;
    Quat yaw;
    // T + d · n, at the threshold's height.
    Vec3 at(float d_m) const { return threshold + d_m * along; }
    // d metres before the threshold and h above it.
    Vec3 before(float d_m, float h_m) const { return at(-d_m) + Vec3{0.0f, h_m, 0.0f}; }
};
RunwayFrame runway_frame(const SceneWorld& world);

// A cockpit camera: eye = P + R(eye offset + s), target = eye + k · R(u)
// with the unit direction u (the given direction normalised), for the pose
// (P, R) and the aircraft's pilot eye offset (body axes).
struct CockpitView {
    Vec3 offset;          // s, body axes, m
    Vec3 direction;       // u before normalising, body axes
    float distance_m;     // k
};
struct ShotCamera {
    Vec3 eye;
    Vec3 target;
};
ShotCamera cockpit_camera(const Vec3& position, const Quat& rotation, const Vec3& eye_offset,
                          const CockpitView& view);

// A Scene of this pose seen from this camera at `hour` (no store, no lines).
Scene showcase_scene(const ShotCamera& camera, const Vec3& position, const Quat& rotation, float hour);

// The airport world builds its set pieces on the sea (the carrier, the
// frigate, the oil rig) from the scene's sea level, −field_elevation_m. A
// shot of one gives its heights above that sea, as the pieces' own boxes and
// lights do, and is set on the sea with scene_on_the_sea: eye, target,
// aircraft and lines dropped by sea_drop (which the script adds to its
// particle sources there too).
Vec3 sea_drop(float field_elevation_m);
Scene scene_on_the_sea(Scene s, float field_elevation_m);

// The view kind a store shows the aircraft in ("view_is_external"): 0 from
// the cockpit (its inside-only objects), 1 from outside. A store is never
// cleared, so a shot sets the kind it needs.
void set_view_external(DatarefMap& store, bool outside);
// A fresh store for a shot from outside: the view kind and nothing else.
DatarefMap outside_view_store();

// The 737 with its house livery in the renderer, and its placed pose: a
// flight model built from it, placed on the first runway, never stepped.
struct Placed737 {
    LoadedAircraft loaded;
    ShowcasePose placed;
};
// The loading's error when it fails (NotFound for a missing file); the
// harness warns by `on_miss`, naming `outputs` (load_aircraft_for).
Result<Placed737> load_placed_737(CaptureRun& run, AircraftMiss on_miss,
                                  std::initializer_list<std::string_view> outputs);

}  // namespace corvane
