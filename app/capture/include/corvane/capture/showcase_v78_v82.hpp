#pragma once
// The showcases v78 to v82: the airfoil polar and dataref windows, the local
// map with its instructor station and the GNS 530 drawn over the Columbia
// 400, the King Air and the Stinson; ILS approach gates, blade-element force
// vectors, afterburner plumes and wingtip vortices drawn into the scene. The
// shots' values and each GIF frame's state as functions of the frame number
// i and its fraction F = i / 23 live here, so that tests read them without a
// GPU; the scripts (showcase_v78.cpp, showcase_v80.cpp, showcase_v82.cpp)
// render them.
//
// [SECTION] Shared terms: the jets' banked turn
// [SECTION] v78: inspectors and ILS gates
// [SECTION] v80: local map and blade-element vectors
// [SECTION] v82: GNS 530 and wake vortices
//
// Attitudes of v80 and v82 are yaw · roll · pitch (yaw_roll_pitch: the pitch
// turns a vector first). The stills hold their quaternions as constants.
// All arithmetic is 32-bit float.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "corvane/capture/capture_harness.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v66_v76.hpp"
#include "corvane/fdm/vec.hpp"
#include "corvane/render/particle.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] Shared terms: the jets' banked turn
// ---------------------------------------------------------------------------

// The nose axis q·(0, 0, −1) and the right axis q·(1, 0, 0), as rotated.
Vec3 nose_axis(const Quat& q);
Vec3 right_axis(const Quat& q);

// The jets' banked turn over a GIF, with s = sin(πF): position start +
// F·travel; attitude Ry(yaw + F·yaw gain) · Rz(roll − s·roll swing, in
// degrees) · the fixed pitch; velocity speed × nose axis. The shown heading,
// pitch and Mach ramp with F apart from the model's pose, the load factor
// swings with s; the camera rides along at fixed offsets.
struct JetTurnShape {
    Vec3 start;
    Vec3 travel;
    float yaw_rad;
    float yaw_gain_rad;
    float roll_deg;
    float roll_swing_deg;
    Quat pitch;
    float speed_mps;
    float heading_deg;
    float heading_gain_deg;
    float pitch_deg;
    float pitch_gain_deg;
    float mach;
    float mach_gain;
    float g_load;
    float g_swing;
    float n1_pct;
    Vec3 eye_offset;
    Vec3 target_offset;
};
struct JetTurnFrame {
    Vec3 position;
    Quat rotation;
    float roll_deg;
    Vec3 nose;
    Vec3 right;
    float g_load;
    ShownFlight flight;
    Vec3 eye;
    Vec3 target;
};
JetTurnFrame jet_turn_frame(const JetTurnShape& shape, float f);

// ---------------------------------------------------------------------------
// [SECTION] v78: inspectors and ILS gates
// ---------------------------------------------------------------------------

// The tunnel of gates on the approach of `runway` (the first runway, 16L
// at the demo's KSEA): eight gates every 220 m back from its threshold on
// the 3° glide path, along its course. The lines serve the gates still and
// every GIF frame.
inline constexpr std::size_t kIlsGateCount = 8;
std::vector<DebugLine> ils_gate_lines(const RunwayFrame& runway);

// The Columbia's pitch on the approach: −0.045 rad nose down in the GIF,
// −0.04 rad in the still (kGatesApproachRotation); the runway's yaw turns
// the nose down its course.
inline constexpr PoseDeg kGatesGifApproachPose{0.00f, 0.00f, -2.58f};  // precomputed below
inline constexpr Quat kGatesGifApproachRotation{-0.022498103f, 0.0f, 0.0f, 0.99974686f};

// The gates still: the Columbia on the glide path 920 m before the
// threshold, seen from 14 m right of it, 7.5 m up and 22 m back, looking
// at a point 12 m over the threshold.
struct GatesApproachStill {
    Vec3 position;
    Quat rotation;
    Vec3 eye;
    Vec3 target;
};
GatesApproachStill gates_approach_still(const RunwayFrame& runway);

// Frame i of the approach GIF: down the glide path from 1220 m to 300 m
// before the threshold at 52 m/s, chased from 10 m right, 5.5 m up and 18 m
// back, looking at a point 8 m over the threshold. The shown flight leaves
// the load factor as the inspectors' still wrote it, and the heading to
// the drawn attitude.
struct GatesApproachFrame {
    Vec3 position;
    Quat rotation;
    Vec3 eye;
    Vec3 target;
    ShownFlight flight;
};
GatesApproachFrame gates_approach_gif_frame(const RunwayFrame& runway, float f);

// ---------------------------------------------------------------------------
// [SECTION] v80: local map and blade-element vectors
// ---------------------------------------------------------------------------

// The King Air's blade-element still: pose qB (yaw 0.68, roll −0.26, pitch
// 0.06), span and scales of its vectors.
inline constexpr Vec3 kBladeElementsStillPosition{-1650.0f, 380.0f, -650.0f};
inline constexpr PoseDeg kBladeElementsStillPose{38.96f, -14.90f, 3.44f};  // precomputed below
inline constexpr Quat kBladeElementsStillRotation{-0.015172077f, 0.32685846f, -0.1320769f, 0.93567574f};
inline constexpr float kKingAirSpanM = 15.3f;
inline constexpr float kBladeElementsStillLiftScale = 1.35f;
inline constexpr float kBladeElementsStillDragScale = 1.15f;

// The F-4's afterburner still: pose qC (yaw 0.55, roll −0.38, pitch 0.10),
// its nose axis and the two nozzles (P − 7.2 × nose ∓ 0.65 × right).
inline constexpr Vec3 kF4AfterburnerStillPosition{-2100.0f, 420.0f, -900.0f};
inline constexpr PoseDeg kF4AfterburnerStillPose{31.51f, -21.77f, 5.73f};  // precomputed below
inline constexpr Quat kF4AfterburnerStillRotation{-0.0039843693f, 0.25724265f, -0.19486287f, 0.9464876f};
inline constexpr Vec3 kF4AfterburnerStillNose{-0.4885068f, 0.09271177f, -0.86762065f};
inline constexpr std::array<Vec3, 2> kF4AfterburnerStillNozzles{Vec3{-2096.9973f, 419.57358f, -893.4376f},
                                                                Vec3{-2095.968f, 419.0914f, -894.0686f}};

// The F-4's nozzles: 7.2 m behind the position, 0.65 m each side.
inline constexpr float kF4NozzleAftM = 7.2f;
inline constexpr float kF4NozzleSideM = 0.65f;
inline constexpr float kF4SpanM = 11.7f;

// Frame i of the F-4's turn: bank −18 − 38·s° and load factor
// 1.15 + 2.4·s; the vectors' lift scale follows the load factor, their drag
// scale grows from 0.95 to 1.35.
struct F4TurnFrame {
    JetTurnFrame turn;
    std::array<Vec3, 2> nozzles;  // left of the centre line first
    float lift_scale;
    float drag_scale;
};
F4TurnFrame f4_turn_gif_frame(float f);

// ---------------------------------------------------------------------------
// [SECTION] v82: GNS 530 and wake vortices
// ---------------------------------------------------------------------------

// The Viggen's vortex still: pose qC (yaw 0.58, roll −0.34, pitch 0.08),
// its nose axis and nozzle (P − 7.8 × nose).
inline constexpr Vec3 kViggenVortexStillPosition{-1850.0f, 410.0f, -760.0f};
inline constexpr PoseDeg kViggenVortexStillPose{33.23f, -19.48f, 4.58f};  // precomputed below
inline constexpr Quat kViggenVortexStillRotation{-0.010572214f, 0.27512175f, -0.17325848f, 0.9456098f};
inline constexpr Vec3 kViggenVortexStillNose{-0.5239791f, 0.07533997f, -0.84839267f};
inline constexpr Vec3 kViggenVortexStillNozzle{-1845.913f, 409.41235f, -753.3825f};
inline constexpr float kViggenVortexStillPhase = 0.4f;

inline constexpr float kViggenNozzleAftM = 7.8f;
inline constexpr float kViggenSpanM = 10.6f;
inline constexpr float kVortexTrailLengthM = 46.0f;

// Frame i of the Viggen's turn: bank −16 − 34·s° and load factor
// 1.2 + 2.1·s with s = sin(πF); the vortex phase grows as 2.4·F.
struct ViggenTurnFrame {
    JetTurnFrame turn;
    Vec3 nozzle;
    float vortex_phase;
};
ViggenTurnFrame viggen_turn_gif_frame(float f);

// -- Poses ---------------------------------------------------------------------
// Yaw, roll and pitch in degrees (PoseDeg); each quaternion is its pose
// precomputed, checked against pose_rotation by the capture tests.
// The Columbia under the inspectors, banking right, nose up as it climbs
// (its angle of attack against the climb the script gives it a few degrees).
inline constexpr PoseDeg kInspectorColumbiaPose{34.38f, -10.89f, 5.40f};
inline constexpr Quat kInspectorColumbiaRotation{0.016786301f, 0.28961088f, -0.1044099f, 0.95128457f};

// The Columbia on the ILS through the gates, nose a little down.
inline constexpr PoseDeg kGatesApproachPose{0.00f, 0.00f, -2.29f};
inline constexpr Quat kGatesApproachRotation{-0.019998666f, 0.0f, 0.0f, 0.9998f};

// The JetRanger over the Sound, nose down.
inline constexpr PoseDeg kBellPugetPose{37.24f, 0.00f, -4.01f};
inline constexpr Quat kBellPugetRotation{-0.033161003f, 0.31911322f, 0.011173526f, 0.94707036f};

// The King Air under the IFR map, banking right.
inline constexpr PoseDeg kIfrMapKingAirPose{24.06f, -13.75f, 0.00f};
inline constexpr Quat kIfrMapKingAirRotation{-0.024955194f, 0.20696078f, -0.11708224f, 0.9709976f};

// The Stinson under the GNS 530, banking right.
inline constexpr PoseDeg kGnsStinsonPose{31.51f, -10.31f, 0.00f};
inline constexpr Quat kGnsStinsonRotation{-0.024406245f, 0.2704479f, -0.08650138f, 0.95852995f};

// The Stinson low over the bush strip, banking right.
inline constexpr PoseDeg kBushStinsonPose{41.25f, -9.17f, 0.00f};
inline constexpr Quat kBushStinsonRotation{-0.028151887f, 0.35114756f, -0.0747919f, 0.9329036f};

}  // namespace corvane
