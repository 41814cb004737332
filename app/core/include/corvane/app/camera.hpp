#pragma once
// The camera: the four views, the cockpit head look, the runway start point
// and the dataref write that cockpit manipulators use.
//
// Local frame: metres, x east, y up, z south. Aircraft body axes: x right,
// y up, z aft (the nose points along −z). A positive head yaw turns the view
// to the left, a positive head pitch raises it. Vectors are turned by
// quaternions with `rotate` (corvane/fdm/vec.hpp).
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "corvane/fdm/scene_world.hpp"
#include "corvane/fdm/vec.hpp"

namespace corvane {

struct AcfAircraft;
struct App;

// The camera view; only ever 0 to 3.
enum class ViewMode : std::uint8_t { Chase = 0, Cockpit = 1, Orbit = 2, Tower = 3 };

// Eye, look-at point and the unit vector towards the top of the picture,
// local frame. Computed once per frame and on every cursor move that tests
// the cockpit for a manipulator. The cockpit's up banks with the aircraft;
// the other views keep the world's.
struct CameraPose {
    Vec3 eye;
    Vec3 look_at;
    Vec3 up{0.0f, 1.0f, 0.0f};
};

// Where the aircraft starts, local frame, heading in radians clockwise from north.
struct StartPoint {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float heading_rad = 0.0f;
};

// Head-look limits and rates.
inline constexpr float kMouseLookYawPerPixel = -0.18f;    // degrees per pixel of dx
inline constexpr float kMouseLookPitchPerPixel = -0.15f;  // degrees per pixel of dy
inline constexpr float kHeadYawLimitDeg = 135.0f;         // either side
inline constexpr float kHeadPitchMinDeg = -65.0f;
inline constexpr float kHeadPitchMaxDeg = 55.0f;
inline constexpr float kHeadEaseRate = 10.0f;             // per second
inline constexpr float kOrbitRateRadPerS = 0.35f;

// 35 m along the first runway from its first end (y 0, the runway's heading);
// a runway whose ends coincide gives its first end; no runway gives the
// origin with heading 0.
StartPoint runway_start_point(std::span<const SceneRunway> runways);

// The pose of the app's view mode for the flight model's current position
// and orientation:
//  - chase: behind and above the aircraft, looking a little above it;
//  - cockpit: from the pilot's eye with the aircraft's whole attitude, the
//    head's yaw and pitch on top (the panel stays put, the horizon banks);
//  - orbit: circling the aircraft;
//  - tower: from beside the first runway.
// Chase and orbit keep the trainer's framing for an aircraft whose extent
// fits it and move out with a larger one (chase_view_scale).
CameraPose camera_pose(const App& app);

// How far the chase and orbit views stand off, as a multiple of the
// trainer's: 1 up to an extent of chase offset − clearance, then growing so
// that the chase eye stays `kCameraClearanceM` outside a sphere of the
// aircraft's extent round its centre of gravity.
inline constexpr float kCameraClearanceM = 3.0f;
float chase_view_scale(float aircraft_extent_m);

// The extent from the centre of gravity of the aircraft in `aircraft_dir`
// as it is drawn (aircraft_extent_m of its planned model), for App's
// `aircraft_extent_m`.
float load_aircraft_extent_m(const AcfAircraft& aircraft, const std::filesystem::path& aircraft_dir);

// A pilot's dataref write (a cockpit manipulator, the radio stack's
// backlight slider): into the store, then into the controls; the two canopy
// names also set `canopy_ratio` (clamped to 0..1).
void set_dataref(App& app, std::string_view name, float value);

// Head look, applied by the event handler and the frame:
//  - mouse_look: one cursor move of (dx, dy) pixels while the right button
//    is held in the cockpit view turns the head, clamped to ±135° yaw and
//    −65..55° pitch. Returns false (and changes nothing) otherwise.
//  - ease_head_look: once per frame; the head eases toward its quick-look
//    target (the targets follow the head while the right button is held).
//  - advance_orbit: once per frame; the orbit camera turns while the orbit
//    view is active.
bool mouse_look(App& app, float dx_px, float dy_px);
void ease_head_look(App& app, float dt_s);
void advance_orbit(App& app, float dt_s);

}  // namespace corvane
