#pragma once
// Showcase v64 (`run_showcase_v64`, capture_scripts.hpp): four files, every
// aircraft posed:
//  1. "harrier_frigate_vtol_landing.gif", 85 ms: the Harrier settling onto
//     the frigate west of the airport in the spray of its jets;
//  2. "c130_jato_rocket_takeoff.gif", 85 ms: the C-130 climbing out on two
//     rocket bottles;
//  3. "viggen_mach_vapor_cone.png": the Viggen in its vapour cone with its
//     exhaust plume;
//  4. "bell206_sling_load_cargo.png": the JetRanger carrying a slung box.
// A missing or unreadable aircraft skips only its shot. The frame
// functions below are pure.
#include <array>
#include <span>
#include <string_view>

#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v56_v64_terms.hpp"
#include "corvane/capture/showcase_v104_v110.hpp"
#include "corvane/render/world/showcase_props.hpp"

namespace corvane {

inline constexpr std::string_view kShowcaseHarrierPath = "Aircraft/VTOL/Marines Sea Harrier/AV8B.acf";

// -- Shot 1 --------------------------------------------------------------------
inline constexpr Vec3 kVtolSprayDirection{0.0f, -1.0f, 0.0f};
struct HarrierLandingFrame {
    Scene scene;
    Vec3 spray_at;  // emit_vtol_spray along kVtolSprayDirection, 1.1 m under the aircraft
};
// u = 1 − i / 23: from (−4317, 27.0, −908) down to the frigate's pad
// (−4320, 9.0, −914: 1.8 m over its top, kFrigatePadTopM), the nose 0.06
// rad up, the yaw unwinding from 0.05 rad; heights above the sea the frigate
// floats on, which the script sets the frames on (scene_on_the_sea).
HarrierLandingFrame harrier_landing_frame(int i);

// -- Shot 2 --------------------------------------------------------------------
struct JatoTakeoffFrame {
    Scene scene;
    std::array<Vec3, 2> bottles;  // emit_jato_exhaust along `thrust`, left then right
    Vec3 thrust;
};
// North from (0, 14, −300), climbing 145 F² m, the nose 0.14 + 0.44 F up.
JatoTakeoffFrame jato_takeoff_frame(float f);

// -- Shots 3 and 4 -------------------------------------------------------------
struct PropStill {
    Scene scene;  // with the plume (shot 3) or the sling (shot 4)
    PropPlacement prop;
};
// The Viggen's plume stands at `nozzles` (the drawn Viggen's; none: a
// fighter's one).
PropStill vapour_cone_still(std::span<const Vec3> nozzles);
PropStill sling_load_still();

// -- Poses ---------------------------------------------------------------------
// Yaw, roll and pitch in degrees (PoseDeg); each quaternion is its pose
// precomputed, checked against pose_rotation by the capture tests.
// The Harrier's nose over the frigate.
inline constexpr PoseDeg kHarrierPitchPose{0.00f, 0.00f, 3.44f};
inline constexpr Quat kHarrierPitch{0.0299955f, 0.0f, 0.0f, 0.99955f};

// The Viggen through its vapour cone.
inline constexpr PoseDeg kViggenHeadingPose{-20.05f, 0.00f, 0.00f};
inline constexpr Quat kViggenHeading{0.0f, -0.1741081f, 0.0f, 0.9847265f};

// The JetRanger holding its sling load, nose a little down.
inline constexpr PoseDeg kJetRangerHoverPose{25.78f, 0.00f, -4.58f};
inline constexpr Quat kJetRangerHover{-0.03898137f, 0.2229279f, 0.008921875f, 0.9740143f};

}  // namespace corvane
