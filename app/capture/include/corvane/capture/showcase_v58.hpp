#pragma once
// Showcase v58 (`run_showcase_v58`, capture_scripts.hpp): four files, every
// aircraft posed:
//  1. "puget_sound_balloons_and_ferry.png": the Cessna banking 4 km west of
//     the airport with three hot-air balloons and a ferry at sea level;
//  2. "aerial_refueling_closeup.png": the F-4 behind the tanker's hose;
//  3. "aerial_refueling_rendezvous.gif", 90 ms: the F-4 closing in;
//  4. "cl415_wildfire_water_drop.gif", 90 ms: the CL-415 dropping water on
//     a ground fire.
// A missing or unreadable aircraft skips only its shots. The frame
// functions below are pure.
#include <array>
#include <optional>
#include <string_view>

#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v56_v64_terms.hpp"
#include "corvane/render/scene_types.hpp"
#include "corvane/render/world/showcase_props.hpp"

namespace corvane {


// The tanker's and the F-4's heading Ry(−0.28) and its axes.
Quat tanker_rotation();
Vec3 tanker_fwd();
Vec3 tanker_right();
// Where the tanker starts its run (m).
inline constexpr Vec3 kTankerStart{-600.0f, 1280.0f, -1800.0f};

// -- Shot 1 --------------------------------------------------------------------
// Heights are above sea level: the field elevation E (m) is taken off.
struct BalloonsFerryStill {
    Scene scene;
    std::array<PropPlacement, 4> props;  // three balloons, then the ferry
};
BalloonsFerryStill balloons_ferry_still(float field_elevation_m);

// -- Shots 2 and 3 -------------------------------------------------------------
struct RefuelingShot {
    Scene scene;               // with the hose behind the tanker
    TrafficPlacement tanker;
};
// The F-4 33.5 m behind and 6.2 m below the tanker at its start.
RefuelingShot refueling_closeup_still();
// The tanker 260 F m along its heading; the F-4 closes from 51.2 m behind
// and 8.4 m below it to 33.2 m and 6.2 m.
RefuelingShot refueling_rendezvous_frame(float f);

// -- Shot 4 --------------------------------------------------------------------
// The ground fire the CL-415 drops its water on, and the water's velocity (m/s).
inline constexpr Vec3 kWildfirePoint{380.0f, 2.0f, -320.0f};
inline constexpr Vec3 kWaterDropVelocity{0.0f, 0.0f, -55.0f};
struct WaterDropFrame {
    Scene scene;
    bool smoke;                      // emit_wildfire_smoke at the fire point first
    std::optional<Vec3> water_at;    // then emit_water_drop with kWaterDropVelocity
};
// North along x = 380 from z = −180 to −460, lowest over the fire; nose
// down on the run-in, up after the drop (from F > 0.55).
WaterDropFrame water_drop_frame(int i, float f);

// -- Poses ---------------------------------------------------------------------
// Yaw, roll and pitch in degrees (PoseDeg); each quaternion is its pose
// precomputed, checked against pose_rotation by the capture tests.
// The Cessna over the balloons, banking right.
inline constexpr PoseDeg kCessnaBankPose{20.05f, -8.02f, 0.00f};
inline constexpr Quat kCessnaBank{-0.01217762f, 0.1736818f, -0.06887458f, 0.982315f};

// The tanker's heading at the rendezvous.
inline constexpr PoseDeg kTankerHeadingPose{-16.04f, 0.00f, 0.00f};
inline constexpr Quat kTankerHeading{0.0f, -0.1395431f, 0.0f, 0.990216f};

}  // namespace corvane
