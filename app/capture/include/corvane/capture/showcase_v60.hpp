#pragma once
// Showcase v60 (`run_showcase_v60`, capture_scripts.hpp): four files, every
// aircraft posed:
//  1. "oil_rig_puget_sound_dusk.png": the JetRanger by the oil rig's
//     helideck at dusk, with the rig's lights and its gas flare;
//  2. "bell206_oil_rig_landing.gif", 90 ms: the JetRanger settling onto
//     the helideck (the rig lights of shot 1, not rebuilt);
//  3. "shuttle_reentry_plasma.gif", 85 ms: the orbiter 42 km up with plasma
//     at the drawn model's nose;
//  4. "fa22_supersonic_contrails_clouds.png": the F-22 in a banked turn with
//     wingtip vapour and two exhaust plumes.
// A missing or unreadable aircraft skips only its shots. The frame
// functions below are pure. The rig's shots (1 and 2), its flare and the
// helideck's downwash give heights above the sea the rig stands on, as its
// boxes and lights do; the script sets them on the scene's sea
// (scene_on_the_sea, sea_drop).
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v56_v64_terms.hpp"

namespace corvane {

inline constexpr std::string_view kShowcaseOrbiterPath = "Aircraft/Space Ships/Space Shuttle/Orbiter.acf";
inline constexpr std::string_view kShowcaseF22Path = "Aircraft/Fighters/FA-22 Raptor/FA-22A.acf";

// The oil rig's gas flare: where it burns (m) and the flame's drift (m/s); the
// dusk hour of both rig shots.
inline constexpr Vec3 kRigFlarePoint{-4692.0f, 41.0f, -462.0f};
inline constexpr Vec3 kRigFlareVelocity{-8.0f, 12.0f, 0.0f};
inline constexpr float kRigDuskHour = 18.6f;

// The orbiter's attitude Ry(−0.45) · Rx(0.42) · Rz(−0.22) and the F-22's
// Ry(−0.55) · Rx(0.14) · Rz(−0.42), held as constants.
Quat orbiter_reentry_rotation();
Quat raptor_contrails_rotation();

// -- Shots 1 and 2 -------------------------------------------------------------
// The hover by the helideck; no lines (the script adds the rig lights).
Scene oil_rig_still();
struct RigLandingFrame {
    Scene scene;           // no lines: the rig lights of shot 1 go in
    float rotor_deg;       // 58 i
    bool downwash;         // emit_rotor_downwash at kHelideckDownwashPoint after the flare, from F > 0.55
};
inline constexpr Vec3 kHelideckDownwashPoint{-4628.0f, 27.6f, -450.0f};
// u = (1 − F)^1.3 from (−4610, 44.6, −426) down to the deck (−4628, 28.6,
// −450), the nose 0.08 u rad down.
RigLandingFrame rig_landing_frame(int i, float f);

// -- Shot 3 --------------------------------------------------------------------
struct ReentryPlasmaFrame {
    Scene scene;
    Vec3 nose;  // emit_reentry_plasma here along `heading`
    Vec3 heading;
};
// The plasma 1.5 m below the orbiter's nose: the drawn model's `nose`
// (aircraft axes, Renderer::aircraft_nose) as the pose turns it; without a
// model, 14 m along the nose axis.
ReentryPlasmaFrame reentry_plasma_frame(float f, std::optional<Vec3> nose);

// -- Shot 4 --------------------------------------------------------------------
inline constexpr int kVapourTrailPoints = 16;
struct RaptorContrailsStill {
    Scene scene;                                  // with an exhaust plume at each nozzle
    std::array<Vec3, 2 * kVapourTrailPoints> vapour;  // left, right wingtip per trail point, in order
};
// The plumes stand at `nozzles` (the drawn Raptor's; none: a fighter's two).
RaptorContrailsStill raptor_contrails_still(std::span<const Vec3> nozzles);

// -- Poses ---------------------------------------------------------------------
// Yaw, roll and pitch in degrees (PoseDeg); each quaternion is its pose
// precomputed, checked against pose_rotation by the capture tests.
// The orbiter in re-entry: nose high, right wing down.
inline constexpr PoseDeg kOrbiterReentryPose{-20.57f, -11.49f, 24.59f};
inline constexpr Quat kOrbiterReentryRotation{0.2259315f, -0.1945786f, -0.05843266f, 0.9527223f};

// The F-22 pulling its vapour: banked hard right, nose up.
inline constexpr PoseDeg kRaptorContrailsPose{-27.95f, -23.81f, 8.77f};
inline constexpr Quat kRaptorContrailsRotation{0.1223039f, -0.2508985f, -0.1815602f, 0.9429356f};

// The JetRanger hovering by the oil rig.
inline constexpr PoseDeg kRigHoverHeadingPose{34.38f, 0.00f, 0.00f};
inline constexpr Quat kRigHoverHeading{0.0f, 0.2955202f, 0.0f, 0.9553365f};

// The JetRanger landing on the helideck.
inline constexpr PoseDeg kRigLandingHeadingPose{31.51f, 0.00f, 0.00f};
inline constexpr Quat kRigLandingHeading{0.0f, 0.2715469f, 0.0f, 0.9624252f};

}  // namespace corvane
