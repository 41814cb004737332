#pragma once
// Showcase v62 (`run_showcase_v62`, capture_scripts.hpp): four files, every
// aircraft posed:
//  1. "aurora_borealis_kingair_night.png": the King Air with its navigation
//     and beacon lights under the aurora (switched off again afterwards,
//     whether or not the still was made);
//  2. "b52_nasa_8engine_climb.gif", 85 ms: the B-52G climbing with smoke
//     from its eight engines;
//  3. "shuttle_sca_747_separation.gif", 85 ms: the orbiter lifting off the
//     carrier 747;
//  4. "ksea_bird_flock_rainbow_c130.png": the C-130 by a flock of birds in
//     rain with a rainbow (the rain stops afterwards, made or skipped).
// A missing or unreadable aircraft skips only its shot. The frame
// functions below are pure.
#include <array>
#include <string_view>

#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v56_v64_terms.hpp"
#include "corvane/capture/showcase_v104_v110.hpp"
#include "corvane/render/world/showcase_props.hpp"

namespace corvane {

inline constexpr std::string_view kShowcaseB52Path = "Aircraft/Mega-Planes!/B-52G NASA/B-52G NASA.acf";
inline constexpr std::string_view kShowcase747NasaPath = "Aircraft/Heavy Metal/B747-100 NASA/B747-100 NASA.acf";

// The aurora over the King Air and the rain over the flock of birds.
inline constexpr float kAuroraIntensity = 1.0f;
inline constexpr float kFlockRainPrecipitation = 0.78f;

// -- Shots 1 and 4 -------------------------------------------------------------
Scene aurora_king_air_still();
// The King Air's propellers at 45° and 135°, its navigation and beacon
// lights on (an outside store).
DatarefMap aurora_king_air_store();
struct BirdFlockStill {
    Scene scene;
    PropPlacement flock;
};
BirdFlockStill bird_flock_still();

// -- Shot 2 --------------------------------------------------------------------
inline constexpr int kB52Engines = 8;
struct B52ClimbFrame {
    Scene scene;
    std::array<Vec3, kB52Engines> smoke;  // emit_engine_smoke along `heading`, left to right
    Vec3 heading;
};
// Climbing from (−400, 520, −1400) to (−220, 710, −1820), rocking the right
// wing down by 0.08 sin(π F) rad.
B52ClimbFrame b52_climb_frame(float f);

// -- Shot 3 --------------------------------------------------------------------
// The orbiter rests on the carrier's mounts, 2.5 m behind its position,
// until frame 4; then it rises 32 m and drops 24 m further back by the end
// while the carrier sinks 22 m and lowers its nose 0.08 rad.
struct ShuttleSeparationFrame {
    Scene scene;
    PropPlacement orbiter;
    float separation;  // s = (max(F − 0.18, 0) / 0.82)^1.45
};
ShuttleSeparationFrame shuttle_separation_frame(float f);

// -- Poses ---------------------------------------------------------------------
// Yaw, roll and pitch in degrees (PoseDeg); each quaternion is its pose
// precomputed, checked against pose_rotation by the capture tests.
// The King Air under the aurora, banking right.
inline constexpr PoseDeg kAuroraKingAirBankPose{16.04f, -10.31f, 0.00f};
inline constexpr Quat kAuroraKingAirBank{-0.01254193f, 0.1389783f, -0.08899918f, 0.9862083f};

// The B-52 climbing out, wings level.
inline constexpr PoseDeg kB52ClimbPose{-18.33f, 0.00f, 6.30f};
inline constexpr Quat kB52ClimbRotation{0.05427013f, -0.1590773f, 0.008758085f, 0.9857345f};

// The C-130 facing south by the flock, nose a little down.
inline constexpr PoseDeg kC130SouthPose{-180.00f, 0.00f, -2.29f};
inline constexpr Quat kC130South{8.741695e-10f, 0.9998f, 0.01999867f, -4.370265e-08f};

}  // namespace corvane
