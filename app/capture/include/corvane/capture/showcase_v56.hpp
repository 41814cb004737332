#pragma once
// Showcase v56 (`run_showcase_v56`, capture_scripts.hpp): three files along
// the first runway, every aircraft posed:
//  1. "airport_beacon_sweep_night.gif", 85 ms: PAPI, approach lights with
//     their flashers, the beacon beams and the road lights at night, before
//     any aircraft is loaded;
//  2. "ask21_winch_tow_launch.gif", 90 ms: the ASK 21 on a winch launch;
//  3. "zph_v56_full_fleet_ksea.png": the 737 at the start of the runway with
//     its ground services and two traffic aircraft.
// A missing or unreadable aircraft skips only its shot. The frame functions
// below are pure.
#include <array>
#include <string_view>

#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v56_v64_terms.hpp"
#include "corvane/capture/showcase_v104_v110.hpp"
#include "corvane/render/scene_types.hpp"

namespace corvane {

// The first runway's frame: the start S (35 m from the first end towards
// the second, along the 3-D line between them; the first end itself when
// the ends coincide; the origin without a runway), R = Ry(−heading) and its
// forward and right axes f = R(0, 0, −1), r = R(1, 0, 0). Only S.x and S.z
// are used.
struct RunwayStartFrame {
    Vec3 start;
    Quat rotation;
    Vec3 fwd;
    Vec3 right;
};
RunwayStartFrame runway_start_frame(const SceneWorld& world);

// -- Shot 1 --------------------------------------------------------------------
// PAPI, approach lights (time 2 F s) and the beacon sweep (5 F s: one turn
// over the GIF) at 21.8 h from (640, 140, −480); the script appends the
// renderer's road lights at `road_time_s` (4 F s).
struct BeaconSweepFrame {
    Scene scene;
    float road_time_s;
};
BeaconSweepFrame beacon_sweep_frame(const SceneWorld& world, float f);

// -- Shot 2 --------------------------------------------------------------------
// The glider 210 F m down the runway and 145 F^1.35 m up, the nose
// min(0.12 + 0.42 F, 0.48) rad up, on a cable from its hook to the winch
// 420 m down the runway; the camera off the right wing on the runway axes.
struct WinchLaunchFrame {
    Scene scene;
    Vec3 hook;
    Vec3 winch;
};
WinchLaunchFrame winch_launch_frame(const RunwayStartFrame& rwy, float f);

// -- Shot 3 --------------------------------------------------------------------
struct FullFleetStill {
    Scene scene;
    GroundServiceState services;
    std::array<TrafficPlacement, 2> traffic;  // climbing out left, on the ground right
};
FullFleetStill full_fleet_still(const RunwayStartFrame& rwy);

// -- Poses ---------------------------------------------------------------------
// Yaw, roll and pitch in degrees (PoseDeg); each quaternion is its pose
// precomputed, checked against pose_rotation by the capture tests.
// The climbing traffic's nose up.
inline constexpr PoseDeg kClimbPitchPose{0.00f, 0.00f, 8.02f};
inline constexpr Quat kClimbPitch{0.06994285f, 0.0f, 0.0f, 0.997551f};

}  // namespace corvane
