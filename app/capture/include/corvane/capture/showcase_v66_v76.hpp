#pragma once
// The showcases v66 to v76: the launcher, the tool windows, the on-screen
// data output and the replay bar drawn over the scene, with the Cessna's
// fly-overs and the UI GIFs of the 737, the 747, the Baron and the P.180.
// The shots' values and each GIF frame's state as functions of the frame
// number i and its fraction F = i / 23 live here, so that tests read them
// without a GPU; the scripts (showcase_v66.cpp … showcase_v76.cpp) render
// them.
//
// [SECTION] Aircraft, windows and shown flight values
// [SECTION] Cessna fly-overs and the 737 cockpit (v66, v68)
// [SECTION] Launcher and dialogs (v70, v72)
// [SECTION] Baron and P.180 (v74, v76)
//
// The 737, 747 and Baron files, the 737's livery and the outside store are
// the older showcases' (showcase_terms.hpp, showcase_v104_v110.hpp,
// showcase_aircraft.hpp).
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "corvane/app/app.hpp"
#include "corvane/capture/capture_harness.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/fdm/vec.hpp"
#include "corvane/formats/aircraft_list.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/error.hpp"
#include "corvane/capture/showcase_lines.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] Aircraft, windows and shown flight values
// ---------------------------------------------------------------------------

inline constexpr std::string_view kShowcaseSr71Path = "Aircraft/Mega-Planes!/SR-71 Blackbird-D21a/SR-71.ACF";
inline constexpr std::string_view kShowcaseX15Path = "Aircraft/Zephras/X-15/X-15.ACF";
inline constexpr std::string_view kShowcaseP180Path = "Aircraft/General Aviation/P180 Avanti Ferrari Team/avanti.acf";
inline constexpr std::string_view kShowcaseCirrusJetPath = "Aircraft/General Aviation/Cirrus TheJet/c4.acf";

// The Cessna of the launcher shots: loaded without the existence test; a
// missing one leaves the renderer's model (or none) in the shots.
inline constexpr AircraftLoad kCessnaLoad{.existence_test = false, .on_miss = AircraftMiss::KeepsModel};

// Window titles as the UI pass's window table writes them.
namespace showcase_window {
inline constexpr std::string_view kLauncher = "Corvane — Flight Configuration";
inline constexpr std::string_view kHud = "Corvane HUD";
inline constexpr std::string_view kLocalMap = "Local Map (IFR Low Enroute / IOS) — {}";
inline constexpr std::string_view kRendering = "Rendering Options";
inline constexpr std::string_view kFailures = "Equipment Failures";
inline constexpr std::string_view kWeightBalance = "Weight & Balance and Fuel";
inline constexpr std::string_view kRadios = "Radio Stack / ATC / Coupled ILS";
inline constexpr std::string_view kGroundServices = "Airport Ground Services";
inline constexpr std::string_view kChecklists = "Interactive Flight Checklists";
inline constexpr std::string_view kPluginAdmin = "Plugin Admin (ZPHM 2.10)";
inline constexpr std::string_view kJoystick = "Joystick & Equipment";
inline constexpr std::string_view kLogbook = "Pilot Logbook";
inline constexpr std::string_view kVatsim = "VATSIM / FSD Online Network";
inline constexpr std::string_view kAircraftSystems = "Aircraft Systems (Electrical / APU / Fuel)";
inline constexpr std::string_view kWeather = "Weather & Atmosphere (1:1 ZP11)";
inline constexpr std::string_view kKeyReference = "Keyboard & Controls Reference (1:1 Zephra)";
}  // namespace showcase_window

// Shows or hides the window of `title` (the UI pass's table). False for a
// title the table does not hold; nothing changes then.
bool set_window_shown(App& app, std::string_view title, bool shown);
// The same for each of `titles`.
void set_windows_shown(App& app, std::initializer_list<std::string_view> titles, bool shown);

// The flying UI of the captures past the launcher: the launcher, the HUD
// and the local map closed, the data output rows on (the map starts closed,
// so only the captures that opened it see a change).
void show_flight_ui(App& app);

// The flight values the UI shows (data output rows, gauge row, flight
// strip); a value not given keeps the model's.
struct ShownFlight {
    std::optional<Vec3> position{};
    std::optional<Vec3> velocity_mps{};
    std::optional<float> heading_deg{};
    std::optional<float> pitch_deg{};
    std::optional<float> roll_deg{};
    std::optional<float> mach{};
    std::optional<float> g_load{};
    std::optional<float> n1_pct{};
};
void write_shown_flight(FlightModel& model, const ShownFlight& values);

// The launcher's selection for the captures that show the 737 first: the
// index of the first entry whose path, as text (invalid UTF-8 becomes
// U+FFFD), holds "b738.acf" (case-sensitive); none without one.
std::optional<std::size_t> find_737_entry(std::span<const AircraftEntry> entries);
// Sets `app.aircraft_index` to that entry; without one it keeps its value.
void select_737_in_launcher(App& app);

// The 737 glass cockpit's values of the UI captures.
struct Cockpit737 {
    float airspeed_kt;
    float altitude_ft;
    float heading_deg;
    float pitch_deg;
    float roll_deg;
    std::array<float, 2> n1_pct;
    float ap_heading_deg;
};
// A new store with the ten cockpit values under the names the glass
// cockpit reads, in their order: indicated airspeed, altitude, heading,
// pitch, roll, both engines' N1, then the autopilot's speed (250 kt),
// heading and altitude (10000 ft) dials. Without "view_is_external": the
// cockpit seen from inside, so the harness replaces the attitude, heading
// and altitude by the pose drawn (write_drawn_flight).
DatarefMap cockpit_737_store(const Cockpit737& values);

// The 737 pilot's eye point and the point it looks at, in body axes (m).
inline constexpr Vec3 k737EyeOffset{-0.48f, 0.96f, -15.42f};
inline constexpr Vec3 k737LookOffset{-0.12f, 0.56f, -24.0f};
// The 737's cockpit camera at pose (P, q): P + q·offsets.
Scene cockpit_737_scene(const Vec3& position, const Quat& rotation, float hour);

// A ribbon point at P with attitude q: side = 7.2 · q·(1, 0, 0).
inline constexpr float kRibbonHalfWidthM = 7.2f;
RibbonPoint ribbon_point(const Vec3& position, const Quat& rotation);

// A store with the outside view and the three gear legs down.
DatarefMap gear_down_store();

// ---------------------------------------------------------------------------
// [SECTION] Cessna fly-overs and the 737 cockpit (v66, v68)
// ---------------------------------------------------------------------------

// The 737 cockpit still of v66 and v68: its pose and values.
inline constexpr Vec3 kCockpit737Position{-400.0f, 920.0f, -1400.0f};
Quat cockpit_737_rotation();  // yaw −0.35, then pitch 0.06
inline constexpr Cockpit737 kCockpit737Still{248.5f, 5420.0f, 162.0f, 4.5f, -1.5f, {88.4f, 88.6f}, 162.0f};
inline constexpr float kCockpit737Hour = 15.8f;

// The launcher still of v66/v68/v70/v72: the Cessna parked by the airport,
// the launcher open over it, seen from `eye` towards `target` at `hour`.
inline constexpr Vec3 kLauncherAircraftPosition{0.0f, 2.0f, -400.0f};
struct LauncherShot {
    std::string_view file;
    Vec3 eye;
    Vec3 target;
    float hour;
};
// Opens the launcher, writes the still and closes the launcher again.
Result<void> launcher_still(CaptureRun& run, const LauncherShot& shot, const DatarefMap& store);

// The 737 cockpit still of v66/v68: loads the 737 with its livery (its
// outputs skipped when that fails) and writes the still with the UI as it
// stands.
Result<void> cockpit_737_still(CaptureRun& run, std::string_view file);

// The cruise values the 737 cockpit's data rows show (v66 step 4, v68 step 6).
ShownFlight cruise_737_flight();

// v66's local map still: the trainer banking over the water, and the
// trainer's own cruise the rows, the map's station and the strip show
// (about 109 kt along its nose, climbing at 2 m/s), not the 737's before it.
inline constexpr Vec3 kLocalMapCessnaPosition{-1650.0f, 460.0f, -700.0f};
Quat local_map_cessna_rotation();  // yaw 0.85, then roll −0.16
ShownFlight local_map_cessna_flight();

// A Cessna fly-over GIF frame: a 380 m × 340 m leg towards −x and −z with a
// rise and fall of `rise_m`, yaw 0.72 rolling −0.22·sin(πF), chased from
// behind and above.
struct FlybyLeg {
    Vec3 start;
    float rise_m;
    Vec3 look_offset;  // target − aircraft position
};
inline constexpr FlybyLeg kWaterTerrainFlyby{{-2600.0f, 290.0f, -400.0f}, 25.0f, {-20.0f, -4.0f, -14.0f}};
inline constexpr FlybyLeg kOceanConiferFlyby{{-2650.0f, 260.0f, -420.0f}, 22.0f, {-22.0f, -5.0f, -14.0f}};
inline constexpr float kFlybyHour = 16.0f;
Scene flyby_frame(const FlybyLeg& leg, float f);
// The fly-over GIF of plain frames with `store`.
Result<void> flyby_gif(CaptureRun& run, std::string_view base_name, const FlybyLeg& leg, const DatarefMap& store);

// ---------------------------------------------------------------------------
// [SECTION] Launcher and dialogs (v70, v72)
// ---------------------------------------------------------------------------

// v70's dialogs still: the App state before its UI frame (HUD and local map
// closed, the data rows on, weight and balance, failures and rendering
// options open, the Cessna's flight values) and its scene with `store`.
void show_dialogs_grid(App& app);
Scene dialogs_grid_scene(const DatarefMap& store);
// Closes the three windows again.
void hide_dialogs_grid(App& app);

// Frame i of v70's cockpit GIF: the flight values, the cockpit store's
// values and the pose.
struct LiveCockpitFrame {
    ShownFlight flight;
    Cockpit737 cockpit;
    Vec3 position;
    Quat rotation;
};
LiveCockpitFrame live_cockpit_gif_frame(float f);

// The replay bar's position in v72's replay still (s of 60).
inline constexpr float kReplayScrubberTimeS = 24.6f;

// Frame i of v72's landing GIF: the 747 flies down `runway`'s centreline,
// from 180 m before the threshold over 620 m, flaring from 30.2 m to touch
// down on the runway (its position 4.2 m up) at F = 1 / 1.65, nose along the
// runway.
struct ReplayLandingFrame {
    float replay_time_s;
    Vec3 position;
    float pitch_rad;
    Quat rotation;        // the runway's heading, pitched by pitch_rad
    bool smoke;           // a smoke ring at the contact point this frame
    Vec3 contact_point;   // 3.8 m below the position
    ShownFlight flight;
    Vec3 eye;             // 56 m to the right, 16 m up and 44 m behind
};
ReplayLandingFrame replay_landing_gif_frame(const RunwayFrame& runway, float f);
// A landing frame's scene: the frame's pose, the camera to the right and
// behind looking at the aircraft, `store` for the gear.
Scene replay_landing_gif_scene(const ReplayLandingFrame& frame, const DatarefMap& store);

// ---------------------------------------------------------------------------
// [SECTION] Baron and P.180 (v74, v76)
// ---------------------------------------------------------------------------

struct BaronGaugesFrame {
    Vec3 position;
    float pitch_deg;
    float roll_deg;
    ShownFlight flight;
    Quat rotation;
};
BaronGaugesFrame baron_gauges_gif_frame(float f);

// The 32 points of v76's path still.
inline constexpr std::size_t kFlightPathRibbonPoints = 32;
std::array<RibbonPoint, kFlightPathRibbonPoints> flight_path_ribbon();

struct P180PathFrame {
    Vec3 position;
    float roll_deg;
    Quat rotation;
    ShownFlight flight;
};
P180PathFrame p180_path_gif_frame(float f);

// -- Poses ---------------------------------------------------------------------
// Yaw, roll and pitch in degrees (PoseDeg); each quaternion is its pose
// precomputed, checked against pose_rotation by the capture tests.
// The Baron under the joystick and network windows, banking right.
inline constexpr PoseDeg kBaronPose{35.52f, -11.46f, 0.00f};
inline constexpr Quat kBaronRotation{-0.030455047f, 0.3035346f, -0.09507472f, 0.94757587f};

// The X-15 climbing steeply, right wing down.
inline constexpr PoseDeg kX15Pose{-19.23f, -7.61f, 18.50f};
inline constexpr Quat kX15Rotation{0.16910863f, -0.17504741f, -0.037791908f, 0.9691916f};

// The Cessna under the dialogs, banking right.
inline constexpr PoseDeg kDialogsGridCessnaPose{42.97f, -8.02f, 0.00f};
inline constexpr Quat kDialogsGridCessnaRotation{-0.025618143f, 0.36537555f, -0.06508235f, 0.9282288f};

// The 747 along the coast at dusk, climbing in a right turn.
inline constexpr PoseDeg kCoastJumboPose{36.55f, -12.56f, 4.70f};
inline constexpr Quat kCoastJumboRotation{0.004390985f, 0.30715305f, -0.116587296f, 0.94448143f};

// The P.180 under the weather window, banking right.
inline constexpr PoseDeg kWeatherP180Pose{37.82f, -16.04f, 0.00f};
inline constexpr Quat kWeatherP180Rotation{-0.045217976f, 0.3208726f, -0.1320137f, 0.9367863f};

// The P.180 at the end of its path ribbon, banking right.
inline constexpr PoseDeg kRibbonEndPose{5.73f, -12.61f, 0.00f};
inline constexpr Quat kRibbonEndRotation{-0.005486628f, 0.0496771f, -0.109641105f, 0.9927139f};

// The Cirrus jet on final, gear down, nose a little down.
inline constexpr PoseDeg kCirrusFinalPose{6.88f, 0.00f, -2.29f};
inline constexpr Quat kCirrusFinalRotation{-0.01996268f, 0.059952013f, 0.0011992f, 0.9980009f};

}  // namespace corvane
