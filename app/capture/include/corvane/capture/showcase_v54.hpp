#pragma once
// Showcase v54 (`run_showcase_v54`, capture_scripts.hpp): four files at the
// airport world's aircraft carrier and over the airport, no flight model
// and no runway needed; every aircraft has a fresh store of its own.
//  1. "carrier_iflols_night_deck.png": the carrier's deck lights and its
//     optical landing aid at night from the approach, before any aircraft;
//  2. "moonlit_puget_sound_night.png": the 737 banking 380 m up at night
//     over the airport and road lights;
//  3. "b747_engine_fire_plume.gif", 90 ms: the 747 flying with its left
//     inner engine on fire;
//  4. "carrier_catapult_steam_launch.gif", 85 ms: the F-4 launched by the
//     catapult in a cloud of steam (the fire's particles are dropped first).
// A missing or unreadable aircraft skips only its shot. The frame
// functions below are pure.
#include <optional>
#include <span>

#include "corvane/capture/showcase_terms.hpp"
#include "corvane/render/scene_types.hpp"

namespace corvane {

// The 737's turn, M = Ry(0.45) · Rz(−0.12), and the 747's heading,
// G = Ry(−0.25) · Rz(0.1), with its nose vector g = G(0, 0, −1).
Quat moonlit_bank_rotation();
Quat engine_fire_rotation();
Vec3 engine_fire_heading();

// The carrier's shots (1 and 4) give heights above its waterline, as the
// carrier's own boxes and lights do; the script sets them on the scene's sea
// with scene_on_the_sea (showcase_terms.hpp).

// -- Shots 1 and 2 -------------------------------------------------------------
// From (−4406, 46, 520) at the deck; the carrier's lights by the eye's
// glide angle.
Scene carrier_deck_still();
// The 737 at (220, 380, −650) seen from just behind its right wing; PAPI
// and the car lights below (time 1 s).
Scene moonlit_sound_still(const SceneWorld& world, std::span<const RoadSegment> roads);

// -- Shot 3 --------------------------------------------------------------------
struct EngineFire {
    Vec3 at;        // the engine, 11.9 m out on the left wing, 2 m aft, 1.6 m down
    Vec3 velocity;  // the flame's drift: the aircraft's own 75 m/s
};
struct EngineFireFrame {
    Scene scene;
    EngineFire fire;  // emit_fire_plume first, every frame
};
// 420 m along g from (−180, 240, −400); the camera behind the left wing.
EngineFireFrame engine_fire_frame(float f);

// -- Shot 4 --------------------------------------------------------------------
struct CatapultLaunchFrame {
    Scene scene;
    std::optional<Vec3> steam_at;  // emit_catapult_steam first, while F < 0.72
};
// The catapult run u = 185 F² down the deck towards −z, leaving the deck
// from F = 0.68 and raising the nose from F = 0.65; the afterburner plumes
// at `nozzles` (the drawn F-4's; none: a fighter's two) and the carrier's
// lights; the camera abeam the deck at x −4379, y 34,
// z 250 − 0.35 u, west of the island, so its whole path stays clear of it.
CatapultLaunchFrame catapult_launch_frame(std::span<const Vec3> nozzles, float f);

}  // namespace corvane
